/*
 * Tests the main queue and the types built on it. Besides in-process dispatch, it covers how a
 * host drives the queue itself: a wake-up hook called on every post, plus runDue and
 * timeUntilNextDue for a poll loop. It also covers which thread owns the queue. Ownership tests
 * run in a fresh process because the owning thread is fixed for the process. A second thread that
 * tries any run loop or adoption must get WrongThread. Debug builds also check that main-only
 * operations abort off that thread.
 */
#include <gtest/gtest.h>
#include <sys/eventfd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/net/Session.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/platform/ui/View.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/Observable.h"

using namespace zidedova;

// FIFO order, and no item runs inside runOnMainQueue itself.
TEST(MainQueue, AsyncNeverRunsInlineAndKeepsOrder) {
    test::MainQueuePump pump;
    std::vector<int> order;
    runOnMainQueue([&] {
        order.push_back(1);
        runOnMainQueue([&] { order.push_back(3); });
    });
    runOnMainQueue([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    pump.drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Delayed work and timers fire by the manual clock, in due order; an invalidated timer never
// fires.
TEST(MainQueue, DelayedWorkAndTimersFollowTheManualClock) {
    test::MainQueuePump pump;
    auto& queue = dispatch::MainQueue::main();
    std::vector<std::string> fired;
    queue.asyncAfter(2.0, [&] {
        fired.push_back("two");
        queue.asyncAfter(1.0, [&] { fired.push_back("three"); });
    });
    queue.asyncAfter(1.0, [&] { fired.push_back("one"); });
    auto cancelled = dispatch::Timer::scheduledTimer(1.5, [&] { fired.push_back("cancelled"); });
    auto timer = dispatch::Timer::scheduledTimer(2.5, [&] { fired.push_back("timer"); });
    cancelled->invalidate();

    pump.advance(0.999);
    EXPECT_TRUE(fired.empty());
    pump.advance(5);
    EXPECT_EQ(fired, (std::vector<std::string>{"one", "two", "timer", "three"}));
    EXPECT_FALSE(timer->isValid());
}

// An unrelated post wakes runUntil without ending it; with no success, runUntil returns false at
// its timeout.
TEST(MainQueue, RunUntilWakesWhenAnotherThreadPosts) {
    test::MainQueuePump pump;
    bool done = false;
    std::thread worker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        runOnMainQueue([] {});
    });
    std::thread poster([&done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        runOnMainQueue([&done] { done = true; });
    });
    EXPECT_TRUE(pump.runUntil([&] { return done; }, 5));
    EXPECT_TRUE(dispatch::MainQueue::main().isMainThread());
    worker.join();
    poster.join();
    EXPECT_FALSE(pump.runUntil([] { return false; }, 0.05));
}

// runUntil and drain must both return even though the queue never empties.
TEST(MainQueue, LoopsReturnWhileWorkKeepsComing) {
    test::MainQueuePump pump;
    // Work that re-posts itself for ever, as a page re-arming a zero timer does.
    auto stop = std::make_shared<bool>(false);
    // Re-posts itself while the flag is false; after the flag is set, the last drain runs one
    // final copy that posts nothing.
    std::function<void()> again = [stop, &again] {
        if (!*stop) runOnMainQueue(again);
    };
    runOnMainQueue(again);
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(pump.runUntil([] { return false; }, 0.2));
    EXPECT_GT(pump.drain(), 0u);
    // Neither waits for the work to end; the bounds themselves are benchmarked, not timed here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    *stop = true;
    pump.drain();
}

// An empty optional means nothing is queued at all, unlike 0.0, which means something is due now.
TEST(MainQueue, HostLoopRunsWhatIsDueWithoutWaiting) {
    test::MainQueuePump pump;
    auto& queue = dispatch::MainQueue::main();
    std::atomic<int> wakeUps{0};
    queue.setWakeUpHandler([&] { ++wakeUps; });
    EXPECT_FALSE(queue.timeUntilNextDue());

    std::vector<std::string> ran;
    std::thread([&] { runOnMainQueue([&] { ran.push_back("posted by a worker"); }); }).join();
    EXPECT_EQ(wakeUps, 1) << "the hook runs on the posting thread";
    queue.asyncAfter(2, [&] { ran.push_back("after two seconds"); });
    runOnMainQueue([&] {
        ran.push_back("reposting");
        runOnMainQueue([&] { ran.push_back("posted while running"); });
    });
    // Three wake-ups: the worker's post, asyncAfter, and this post.
    EXPECT_EQ(wakeUps, 3);
    EXPECT_EQ(queue.timeUntilNextDue(), 0.0);

    // One call runs what was due when it started; work posted meanwhile waits
    // for the next call, which the hook announces.
    EXPECT_EQ(queue.runDue(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"posted by a worker", "reposting"}));
    EXPECT_EQ(wakeUps, 4);
    EXPECT_EQ(queue.runDue(), 1u);
    EXPECT_EQ(queue.timeUntilNextDue(), 2.0);
    EXPECT_EQ(queue.runDue(), 0u);
    pump.clock().advance(2);
    EXPECT_EQ(queue.timeUntilNextDue(), 0.0);
    EXPECT_EQ(queue.runDue(), 1u);
    EXPECT_EQ(ran.back(), "after two seconds");
    EXPECT_FALSE(queue.timeUntilNextDue());

    // With the hook cleared, posting calls nothing more.
    queue.setWakeUpHandler(nullptr);
    runOnMainQueue([] {});
    EXPECT_EQ(wakeUps, 4);
}

namespace {
// The queue's thread is fixed for the life of a process: what a host does
// with its threads from the start is tried in a process of its own (gtest
// runs the statement in a freshly started copy of this program).
void inFreshProcess(const std::function<void()>& body) {
    // The threadsafe style re-runs the test binary for the statement, so the child starts with a
    // queue no thread has touched.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit: a name lookup libcurl's resolver thread still holds is no leak of ours.
    EXPECT_EXIT(
        {
            body();
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// True only for WrongThread; a call that returns counts as accepted, and any other exception
// propagates.
template <class Call>
bool refusedAsAnotherThreads(Call call) {
    try {
        call();
    } catch (const dispatch::WrongThread&) {
        return true;
    }
    return false;
}
}  // namespace

TEST(MainQueue, HostPollLoopGetsAnHTTPReplyOnTheThreadItAdopted) {
    inFreshProcess([] {
        auto& queue = dispatch::MainQueue::main();
        test::FakePlatformServer server;
        server.route("GET", "/hello", test::FakeReply::json(200, R"({"hello":1})"));

        // The README's loop: an eventfd the hook writes to, poll with the queue's deadline, runDue().
        int wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        ASSERT_GE(wake, 0);
        // Writes 1 to the eventfd so that a poll waiting on it wakes whenever work is posted.
        queue.setWakeUpHandler([wake] {
            uint64_t one = 1;
            (void)!write(wake, &one, sizeof one);
        });
        std::optional<int> status;
        bool onHostThread = false;
        std::thread host([&] {
            queue.adoptCurrentThread();  // a UI thread other than the process's main one
            net::Request request;
            request.url = server.baseURL() + "hello";
            net::Session::shared()
                .start(request,
                       [&](net::Response reply) {
                           // 0 stands for a reply that carried no HTTP response.
                           status = reply.response ? reply.response->statusCode : 0;
                           onHostThread = dispatch::MainQueue::main().isMainThread();
                       })
                .detach();
            queue.asyncAfter(0.05, [] {});  // a timer the loop must wake up for, too
            auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!status && std::chrono::steady_clock::now() < giveUp) {
                auto wait = queue.timeUntilNextDue();
                pollfd fds[] = {{wake, POLLIN, 0}};
                // The deadline in ms is rounded up so the loop never wakes just before it and
                // spins, e.g. 0.0501 s gives 51 ms; with nothing queued it waits 1000 ms.
                poll(fds, 1, wait ? static_cast<int>(std::ceil(*wait * 1000)) : 1000);
                uint64_t count;
                (void)!read(wake, &count, sizeof count);
                queue.runDue();
            }
        });
        host.join();
        queue.setWakeUpHandler(nullptr);
        close(wake);
        EXPECT_EQ(status, 200);
        EXPECT_TRUE(onHostThread);
        // The process's main thread gave the queue away: it may no longer run it.
        EXPECT_FALSE(queue.isMainThread());
        EXPECT_TRUE(refusedAsAnotherThreads([&] { queue.runUntilIdle(); }));
    });
}

// Whichever thread touches the component first, the queue stays the process's
// main thread's: a worker that asks, posts or tries to run it first changes nothing.
TEST(MainQueue, AWorkersFirstTouchDoesNotMakeItTheQueuesThread) {
    // Done in a fresh process so that the worker is the first thread ever to touch the queue.
    inFreshProcess([] {
        auto& queue = dispatch::MainQueue::main();
        bool workerIsMain = true, workerRefused = false;
        std::thread([&] {
            workerIsMain = dispatch::MainQueue::main().isMainThread();
            runOnMainQueue([] {});
            workerRefused = refusedAsAnotherThreads([&] { queue.runDue(); });
        }).join();
        EXPECT_FALSE(workerIsMain);
        EXPECT_TRUE(workerRefused);
        EXPECT_TRUE(queue.isMainThread());
        // 1 is the item the worker posted.
        EXPECT_EQ(queue.runUntilIdle(), 1u);
        bool adoptRefused = false;
        std::thread([&] { adoptRefused = refusedAsAnotherThreads([&] { queue.adoptCurrentThread(); }); }).join();
        EXPECT_TRUE(adoptRefused) << "the queue has run on the main thread: it stays there";
    });
}

// A second thread that runs the queue while the first does: refused, in
// release builds too, and it runs nothing, so no two items ever overlap.
TEST(MainQueue, AnotherThreadThatRunsTheQueueIsRefusedAndRunsNothing) {
    test::MainQueuePump pump;
    auto& queue = dispatch::MainQueue::main();
    std::atomic<int> running{0}, overlaps{0}, ran{0};
    // Each item yields while marked running, so a second thread running the queue at the same
    // moment would raise the overlap count.
    constexpr int items = 200;
    for (int i = 0; i < items; ++i) {
        runOnMainQueue([&] {
            if (running.fetch_add(1) != 0) ++overlaps;
            std::this_thread::yield();
            running.fetch_sub(1);
            ++ran;
        });
    }
    using Loop = std::function<void()>;
    std::vector<std::pair<const char*, Loop>> loops{
        {"run", [&] { queue.run(); }},
        {"runUntil", [&] { queue.runUntil([] { return false; }, 0.05); }},
        {"runUntilIdle", [&] { queue.runUntilIdle(); }},
        {"runDue", [&] { queue.runDue(); }},
        {"adoptCurrentThread", [&] { queue.adoptCurrentThread(); }},
    };
    std::atomic<int> refused{0};
    // Every loop and the adoption must throw WrongThread here, while the main thread keeps running
    // the queue.
    std::thread second([&] {
        for (auto& [name, loop] : loops) {
            if (refusedAsAnotherThreads(loop)) ++refused;
            else ADD_FAILURE() << name << " ran on a second thread";
        }
    });
    // The main thread runs all items meanwhile; the final drain catches any left after the
    // timeout.
    pump.runUntil([&] { return ran.load() == items; }, 10);
    second.join();
    pump.drain();
    EXPECT_EQ(refused.load(), static_cast<int>(loops.size()));
    EXPECT_EQ(ran.load(), items);
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_TRUE(queue.isMainThread());
}

#ifndef NDEBUG
// Only without NDEBUG do these main-only checks stop the process.
TEST(MainThreadCheckDeathTest, MainOnlyOperationsStopWhenCalledFromAnotherThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::MainQueuePump pump;
    auto view = std::make_shared<ui::View>();
    auto child = std::make_shared<ui::View>();
    // Runs the work on a new thread and joins it, so each call is made from off the queue's
    // thread.
    auto offMain = [](std::function<void()> work) { std::thread(std::move(work)).join(); };

    EXPECT_DEATH(offMain([&] { view->addSubview(child); }), "insertSubview must run on the main queue's thread");
    EXPECT_DEATH(offMain([] { dispatch::Timer::scheduledTimer(1, [] {}); }), "scheduledTimer must run on the main");
    EXPECT_DEATH(offMain([] {
                     // The call must die on the thread check, and the message is matched.
                     BaseApiManager::request("http://127.0.0.1:1/", net::HTTPMethod::get, std::nullopt, {}, false,
                                             [](auto, auto, auto) {});
                 }),
                 "request must run on the main");

    // The same on the main thread, and posting from anywhere, are fine.
    view->addSubview(child);
    offMain([] { runOnMainQueue([] {}); });
    EXPECT_EQ(child->superview(), view);
}
#endif

TEST(Observable, EveryWriteNotifiesLaterWithTheCurrentValue) {
    test::MainQueuePump pump;
    Observable<int> number(0);
    std::vector<int> seen;
    number.setValueChanged([&](int v) { seen.push_back(v); });
    number.setValue(1);
    number.setValue(2);
    EXPECT_TRUE(seen.empty());
    pump.drain();
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));

    number.setValue(2);
    pump.drain();
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Observable, ListenerReplacedOrClearedBeforeTheRun) {
    test::MainQueuePump pump;
    Observable<std::string> text("a");
    Observable<std::string> shared = text;  // copies share value and listener
    std::vector<std::string> first, second;
    text.setValueChanged([&](const std::string& v) { first.push_back(v); });
    text.setValue("b");
    shared.setValueChanged([&](const std::string& v) { second.push_back(v); });
    pump.drain();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"b"}));

    text.setValue("c");
    text.setValueChanged(nullptr);
    pump.drain();
    EXPECT_EQ(second.size(), 1u);
}

TEST(Observable, BindCallsAtOnceAndConstructionNotifiesNobody) {
    test::MainQueuePump pump;
    Observable<bool> loading(false);
    EXPECT_EQ(pump.drain(), 0u);
    std::vector<bool> seen;
    loading.bind([&](bool v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    EXPECT_EQ(&Loader::shared(), &Loader::shared());
}

TEST(PublishSubject, MulticastWithoutReplay) {
    rx::PublishSubject<int> subject;
    subject.onNext(1);  // nobody listens: lost
    std::vector<int> a, b;
    auto first = subject.subscribe([&](int v) { a.push_back(v); });
    {
        rx::DisposeBag bag;
        rx::disposed(subject.subscribe([&](int v) { b.push_back(v); }), bag);
        subject.onNext(2);
    }
    subject.onNext(3);
    first.dispose();
    first.dispose();
    subject.onNext(4);
    EXPECT_EQ(a, (std::vector<int>{2, 3}));
    EXPECT_EQ(b, (std::vector<int>{2}));
    EXPECT_FALSE(subject.hasObservers());
}

TEST(PublishSubject, BagReplacementDisposesTheOldSubscriptions) {
    rx::PublishSubject<int> subject;
    int count = 0;
    rx::DisposeBag bag;
    bag.insert(subject.subscribe([&](int) { ++count; }));
    bag = rx::DisposeBag();
    subject.onNext(1);
    EXPECT_EQ(count, 0);
}

TEST(PublishSubject, MainSchedulerDeliveryIsInlineOnMainAndOrderedOtherwise) {
    test::MainQueuePump pump;
    rx::PublishSubject<int> subject;
    std::vector<int> seen;
    rx::DisposeBag bag;
    bag.insert(subject.observeOn(rx::MainScheduler::instance()).subscribe([&](int v) {
        seen.push_back(v);
        if (v == 1) subject.onNext(2);  // nested: queued behind the running delivery
        EXPECT_TRUE(dispatch::MainQueue::main().isMainThread());
    }));
    subject.onNext(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    pump.drain();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    std::thread([&] { subject.onNext(3); }).join();
    EXPECT_EQ(seen.size(), 2u);
    pump.drain();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

    // A value queued before disposal is dropped.
    std::thread([&] { subject.onNext(4); }).join();
    bag = rx::DisposeBag();
    pump.drain();
    EXPECT_EQ(seen.size(), 3u);
}

TEST(PublishSubject, DeliveryDroppedWithThePendingWorkDoesNotHoldBackLaterOnes) {
    test::MainQueuePump pump;
    rx::PublishSubject<int> subject;
    std::vector<int> seen;
    auto subscription = subject.observeOn(rx::MainScheduler::instance()).subscribe([&](int v) { seen.push_back(v); });
    std::thread([&] { subject.onNext(1); }).join();
    dispatch::MainQueue::main().discardPending();

    subject.onNext(2);  // nothing queued or running any more: delivered at once
    EXPECT_EQ(seen, (std::vector<int>{2}));
    subscription.dispose();
}
