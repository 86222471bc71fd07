// The places where the session's worker thread meets the main queue: many
// requests in flight while their owners go away, the shared session's
// transfers passing between the main thread and the worker, cancels from another thread,
// a session shut down with requests pending, and work posted to the main
// queue from several threads. Meant for the ThreadSanitizer build
// (scripts/test-tsan); in the ordinary build they check the outcomes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/net/Session.h"

namespace zidedova {
namespace {

using namespace std::chrono_literals;
using test::FakeReply;

class Threads : public ::testing::Test {
protected:
    test::MainQueuePump pump;
    test::FakePlatformServer server;

    void SetUp() override {
        // Replies come after a short, varying wait, so that they land while owners are being destroyed.
        server.route("GET", "/slow", [](const test::RecordedRequest& request) {
            auto reply = FakeReply::json(200, R"({"statusCode":200})");
            reply.delaySeconds = static_cast<double>(std::hash<std::string>{}(request.query) % 40) / 1000.0;
            return reply;
        });
    }

    net::Request slow(int i) {
        net::Request request;
        request.url = server.baseURL() + "slow?i=" + std::to_string(i);
        return request;
    }
};

// What a screen's view model does: holds the handles of its requests.
struct Owner {
    std::vector<net::RequestHandle> handles;
    std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>>(false);
    ~Owner() {
        handles.clear();  // cancels
        gone->store(true);
    }
};

TEST_F(Threads, RequestsInFlightWhileTheirOwnersAreDestroyed) {
    net::Session session;
    std::atomic<int> afterOwnerGone{0};
    std::atomic<int> completions{0};
    std::vector<std::unique_ptr<Owner>> owners;
    std::mt19937 random(7);
    int started = 0;
    for (int round = 0; round < 30; ++round) {
        auto owner = std::make_unique<Owner>();
        for (int i = 0; i < 4; ++i) {
            auto gone = owner->gone;
            owner->handles.push_back(session.start(slow(started++), [&, gone](net::Response) {
                ++completions;
                if (gone->load()) ++afterOwnerGone;
            }));
        }
        owners.push_back(std::move(owner));
        // Let some replies arrive, then destroy a random owner while others are on their way.
        pump.runUntil([] { return false; }, static_cast<double>(random() % 15) / 1000.0);
        if (!owners.empty() && random() % 2 == 0) owners.erase(owners.begin() + random() % owners.size());
    }
    owners.clear();
    pump.runUntil([] { return false; }, 0.3);
    EXPECT_EQ(afterOwnerGone.load(), 0);
    EXPECT_LE(completions.load(), started);
}

TEST_F(Threads, DetachedRequestsCompleteOnceEachWhileOthersAreCancelled) {
    net::Session session;
    // The fake server serves 32 connections at a time and keeps each alive.
    constexpr int count = 14;
    std::vector<int> calls(count, 0);
    std::vector<net::RequestHandle> cancelled;
    for (int i = 0; i < count; ++i) {
        session.start(slow(i), [&calls, i](net::Response) { ++calls[i]; }).detach();
        cancelled.push_back(
            session.start(slow(1000 + i), [](net::Response) { ADD_FAILURE() << "cancelled, yet completed"; }));
        if (i % 3 == 0) cancelled.clear();
    }
    cancelled.clear();
    ASSERT_TRUE(pump.runUntil(
        [&] {
            for (int c : calls)
                if (c == 0) return false;
            return true;
        },
        20))
        << "served " << server.requests().size() << ", connections " << server.connectionCount();
    pump.runUntil([] { return false; }, 0.1);
    for (int i = 0; i < count; ++i) EXPECT_EQ(calls[i], 1) << i;
}

// The shared session's transfers pass between the main thread (while its
// loop waits) and the worker (when the loop returns with some still going,
// or when another thread starts one) as the main thread pumps in short turns.
TEST_F(Threads, SharedSessionHandsTransfersBetweenTheMainThreadAndTheWorker) {
    auto& session = net::Session::shared();
    // The fake server serves 32 connections at a time: at most 24 requests in flight.
    constexpr int perThread = 8;
    std::vector<std::atomic<int>> calls(3 * perThread);
    std::atomic<int> offMain{0};
    auto start = [&](int i) {
        session
            .start(slow(i),
                   [&, i](net::Response reply) {
                       if (!dispatch::MainQueue::main().isMainThread() || reply.error) ++offMain;
                       ++calls[i];
                   })
            .detach();
    };
    std::vector<std::thread> starters;
    for (int t = 1; t < 3; ++t)
        starters.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                start(t * perThread + i);
                std::this_thread::sleep_for(std::chrono::milliseconds(i % 4));
            }
        });
    int done = 0;
    for (int turn = 0; turn < 2000 && done < 3 * perThread; ++turn) {
        if (turn < perThread) start(turn);
        pump.runUntil([] { return false; }, static_cast<double>(turn % 5) / 1000.0);
        if (turn % 3 == 0) std::this_thread::sleep_for(1ms);  // the loop is away: the worker runs what is going
        done = 0;
        for (auto& c : calls) done += c.load() > 0 ? 1 : 0;
    }
    for (auto& starter : starters) starter.join();
    pump.runUntil([] { return false; }, 0.1);
    EXPECT_EQ(offMain.load(), 0);
    for (int i = 0; i < 3 * perThread; ++i) EXPECT_EQ(calls[i].load(), 1) << i;
}

TEST_F(Threads, CancelledFromAnotherThreadWhileTheMainQueueDelivers) {
    net::Session session;
    std::atomic<int> completions{0};
    std::vector<net::RequestHandle> handles;
    for (int i = 0; i < 30; ++i) handles.push_back(session.start(slow(i), [&](net::Response) { ++completions; }));
    std::thread canceller([&] {
        for (auto& handle : handles) {
            handle.cancel();
            std::this_thread::sleep_for(1ms);
        }
    });
    pump.runUntil([] { return false; }, 0.1);
    canceller.join();
    pump.runUntil([] { return false; }, 0.1);
    EXPECT_LE(completions.load(), 30);
    for (auto& handle : handles) EXPECT_FALSE(handle.isPending());
}

TEST_F(Threads, SessionShutDownWithRequestsPending) {
    std::atomic<int> completions{0};
    std::vector<net::RequestHandle> handles;
    {
        net::Session session;
        for (int i = 0; i < 20; ++i) {
            auto handle = session.start(slow(i), [&](net::Response) { ++completions; });
            if (i % 2)
                handle.detach();
            else
                handles.push_back(std::move(handle));
        }
        std::this_thread::sleep_for(5ms);
    }
    // The handles outlive the session: cancelling them now is harmless.
    handles.clear();
    pump.runUntil([] { return false; }, 0.1);
    EXPECT_LE(completions.load(), 20);
}

// Held by a completion, as a view model or a screen would be: notes whether it
// died on the main thread.
struct MainThreadWitness {
    std::atomic<int>& offMain;
    std::atomic<int>& released;
    MainThreadWitness(std::atomic<int>& off, std::atomic<int>& count) : offMain(off), released(count) {}
    ~MainThreadWitness() {
        if (!dispatch::MainQueue::main().isMainThread()) ++offMain;
        ++released;
    }
};

TEST_F(Threads, CompletionsAreReleasedOnTheMainThreadWhoeverDropsThem) {
    std::atomic<int> offMain{0};
    std::atomic<int> released{0};
    std::atomic<int> completions{0};
    int made = 0;
    std::vector<net::RequestHandle> outliving;  // cancelled after their session is gone
    for (int round = 0; round < 8; ++round) {
        std::vector<net::RequestHandle> cancelledElsewhere;
        {
            net::Session session;
            for (int i = 0; i < 24; ++i) {
                auto witness = std::make_shared<MainThreadWitness>(offMain, released);
                ++made;
                auto handle =
                    session.start(slow(round * 100 + i), [witness, &completions](net::Response) { ++completions; });
                if (i % 3 == 0)
                    handle.detach();  // dropped by the session's end, or completed
                else if (i % 3 == 1)
                    cancelledElsewhere.push_back(std::move(handle));
                else
                    outliving.push_back(std::move(handle));
            }
            // A host's thread cancels while replies arrive and the session goes away.
            std::thread canceller([&cancelledElsewhere] {
                for (auto& handle : cancelledElsewhere) handle.cancel();
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(round * 3));
            canceller.join();
        }
        pump.runUntil([] { return false; }, 0.01);
    }
    outliving.clear();
    ASSERT_TRUE(pump.runUntil([&] { return released.load() == made; }, 10))
        << released.load() << " of " << made << " released";
    EXPECT_EQ(offMain.load(), 0) << "released off the main thread";
    EXPECT_LE(completions.load(), made);
}

TEST_F(Threads, WorkPostedFromSeveralThreadsRunsOnceEachOnTheMainThread) {
    constexpr int perThread = 500;
    std::atomic<int> ran{0};
    std::atomic<int> offMain{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < perThread; ++i)
                dispatch::MainQueue::main().async([&] {
                    if (!dispatch::MainQueue::main().isMainThread()) ++offMain;
                    ++ran;
                });
        });
    ASSERT_TRUE(pump.runUntil([&] { return ran.load() == 4 * perThread; }, 20));
    for (auto& poster : posters) poster.join();
    pump.drain();
    EXPECT_EQ(ran.load(), 4 * perThread);
    EXPECT_EQ(offMain.load(), 0);
}

}  // namespace
}  // namespace zidedova
