// The HTTP session on its own: request handles (cancel, detach, destroy), the
// reply size limit, the time limit's conversion and which thread runs the
// shared session's transfers, against the loopback server.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/net/Session.h"

namespace zidedova {
namespace {

using namespace std::chrono_literals;
using test::FakeReply;

class SessionTest : public ::testing::Test {
protected:
    test::MainQueuePump pump;
    test::FakePlatformServer server;
    net::Session session;

    net::Request get(const std::string& path) {
        net::Request request;
        request.url = server.baseURL() + path;
        return request;
    }

    // Real time passes without the main queue being pumped, then it is drained.
    void settle(std::chrono::milliseconds wait) {
        std::this_thread::sleep_for(wait);
        pump.drain();
    }
};

TEST_F(SessionTest, CancelledRequestStopsAndNeverCompletes) {
    server.route("GET", "/slow", FakeReply{200, {{"Content-Type", "application/json"}}, "{}", 0.3});
    server.route("GET", "/fast", FakeReply::json(200, "{}"));
    int calls = 0;
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watched = captured;
    auto handle = session.start(get("slow"), [&calls, captured](net::Response) { ++calls; });
    captured.reset();
    ASSERT_TRUE(pump.runUntil([&] { return server.requestCount("GET", "/slow") == 1; }, 5));
    EXPECT_TRUE(handle.isPending());

    handle.cancel();
    EXPECT_FALSE(handle.isPending());
    EXPECT_TRUE(watched.expired()) << "the completion is released when cancelled";
    settle(600ms);
    EXPECT_EQ(calls, 0);

    // Had the transfer gone on, its connection would have been read to the end
    // and reused; a cancelled transfer's connection is closed instead.
    bool fastDone = false;
    session
        .start(get("fast"),
               [&](net::Response reply) {
                   EXPECT_FALSE(reply.error);
                   fastDone = true;
               })
        .detach();
    ASSERT_TRUE(pump.runUntil([&] { return fastDone; }, 5));
    EXPECT_EQ(server.connectionCount(), 2u);
    handle.cancel();  // again: nothing
}

TEST_F(SessionTest, CancelSilencesAReplyAlreadyQueuedOnTheMainQueue) {
    server.route("GET", "/fast", FakeReply::json(200, "{}"));
    int calls = 0;
    auto handle = session.start(get("fast"), [&calls](net::Response) { ++calls; });
    auto& queue = dispatch::MainQueue::main();
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (queue.pendingCount() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(queue.pendingCount(), 1u) << "the reply is on its way";

    handle.cancel();
    pump.drain();
    EXPECT_EQ(calls, 0);
}

TEST_F(SessionTest, EveryRequestNotCancelledCompletesExactlyOnce) {
    server.route("GET", "/x", FakeReply{200, {{"Content-Type", "application/json"}}, "{}", 0.05});
    constexpr int count = 25;
    std::vector<int> calls(count, 0);
    std::vector<net::RequestHandle> handles;  // grows while requests run: moves must not cancel
    for (int i = 0; i < count; ++i)
        handles.push_back(session.start(get("x?i=" + std::to_string(i)), [&calls, i](net::Response reply) {
            EXPECT_TRUE(dispatch::MainQueue::main().isMainThread());
            EXPECT_FALSE(reply.error);
            ++calls[i];
        }));
    for (int i = 0; i < count; ++i) {
        switch (i % 5) {
        case 0:
            handles[i].cancel();
            break;
        case 1:
            handles[i] = net::RequestHandle();
            break;  // overwritten: cancels what it held
        case 2: {
            auto gone = std::move(handles[i]);
        } break;  // destroyed
        case 3:
            handles[i].detach();
            break;
        default:
            break;  // held to the end
        }
    }
    auto completed = [&] {
        for (int i = 0; i < count; ++i)
            if (i % 5 >= 3 && calls[i] == 0) return false;
        return true;
    };
    ASSERT_TRUE(pump.runUntil(completed, 10));
    settle(300ms);
    for (int i = 0; i < count; ++i) EXPECT_EQ(calls[i], i % 5 >= 3 ? 1 : 0) << "request " << i;
    for (int i = 0; i < count; ++i) EXPECT_FALSE(handles[i].isPending());
}

TEST_F(SessionTest, ManyRequestsAtOnceShareAFewConnections) {
    server.route("GET", "/x", FakeReply{200, {{"Content-Type", "application/json"}}, "{}", 0.2});
    server.route("GET", "/fast", FakeReply::json(200, "{}"));
    // One reply first: the session then knows the server serves one request
    // per connection, and opens more rather than waiting to share that one.
    bool warm = false;
    session.start(get("fast"), [&](net::Response) { warm = true; }).detach();
    ASSERT_TRUE(pump.runUntil([&] { return warm; }, 10));

    constexpr int count = 3 * net::maximumConnections;
    int answered = 0;
    size_t mostOpen = 0;
    for (int i = 0; i < count; ++i)
        session
            .start(get("x"),
                   [&](net::Response reply) {
                       EXPECT_FALSE(reply.error);
                       ++answered;
                       mostOpen = std::max(mostOpen, server.openClientConnections());
                   })
            .detach();
    ASSERT_TRUE(pump.runUntil([&] { return answered == count; }, 30));
    EXPECT_GT(mostOpen, size_t(net::maximumIdleConnections)) << "the requests did not overlap";
    EXPECT_LE(mostOpen, size_t(net::maximumConnections));
    // Of those, the few most recently used stay open to be reused.
    EXPECT_LE(server.openClientConnections(), size_t(net::maximumIdleConnections));
}

TEST_F(SessionTest, ARequestWaitingForAConnectionGoesOutOnceTheBusyOnesAreCancelled) {
    server.route("GET", "/stuck", FakeReply{200, {{"Content-Type", "application/json"}}, "{}", 60});
    server.route("GET", "/fast", FakeReply::json(200, "{}"));
    bool warm = false;
    session.start(get("fast"), [&](net::Response) { warm = true; }).detach();
    ASSERT_TRUE(pump.runUntil([&] { return warm; }, 10));

    std::vector<net::RequestHandle> stuck;
    for (int i = 0; i < net::maximumConnections; ++i)
        stuck.push_back(session.start(get("stuck"), [](net::Response) {}));
    ASSERT_TRUE(pump.runUntil([&] { return server.requestCount("GET", "/stuck") == stuck.size(); }, 10));
    // Every connection is taken: this one waits.
    bool answered = false;
    session.start(get("fast"), [&](net::Response reply) { answered = !reply.error; }).detach();

    stuck.clear();
    EXPECT_TRUE(pump.runUntil([&] { return answered; }, 10));
}

TEST_F(SessionTest, FailuresFoundBeforeSendingArriveLaterAndCanBeCancelled) {
    int calls = 0;
    std::optional<net::Error> error;
    net::Request local;
    local.url = "zidedova-api/api/payments/init";  // no server address: no scheme, no host
    session
        .start(local,
               [&](net::Response reply) {
                   ++calls;
                   error = reply.error;
               })
        .detach();
    EXPECT_EQ(calls, 0) << "never inline";
    auto cancelled = session.start(local, [&](net::Response) { ++calls; });
    cancelled.cancel();
    pump.drain();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, net::URLError::unsupportedURL);
}

TEST_F(SessionTest, RepliesOverTheLimitFailWithoutTheirBody) {
    const std::string body(1000, 'x');
    struct Case {
        const char* name;
        bool chunked;
        size_t limit;
        bool fails;
    };
    const Case cases[] = {
        {"declared length at the limit", false, 1000, false}, {"declared length over the limit", false, 999, true},
        {"chunked at the limit", true, 1000, false},          {"chunked over the limit", true, 999, true},
        {"chunked far over the limit", true, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeReply reply = FakeReply::text(200, body, "text/plain");
        reply.chunked = c.chunked;
        server.route("GET", "/body", reply);
        auto request = get("body");
        request.maximumReplySize = c.limit;
        std::optional<net::Response> outcome;
        session.start(request, [&](net::Response response) { outcome = std::move(response); }).detach();
        ASSERT_TRUE(pump.runUntil([&] { return outcome.has_value(); }, 10));
        if (c.fails) {
            ASSERT_TRUE(outcome->error);
            EXPECT_EQ(outcome->error->domain, net::URLErrorDomain);
            EXPECT_EQ(outcome->error->code, net::URLError::dataLengthExceedsMaximum);
            EXPECT_EQ(outcome->error->description,
                      "The reply is larger than the limit of " + std::to_string(c.limit) + " bytes.");
            EXPECT_FALSE(outcome->data);
        } else {
            EXPECT_FALSE(outcome->error);
            EXPECT_EQ(outcome->data, body);
        }
    }
}

// The shared session sends what the main thread starts once the main queue's
// loop waits, on that thread; what is still going when the loop returns goes
// on in the worker, and replies reach the queue while nobody pumps it.
TEST_F(SessionTest, SharedSessionRunsTransfersOnTheMainThreadWhileTheLoopWaits) {
    if (!(curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS))
        GTEST_SKIP() << "this libcurl resolves names on the calling thread: the worker runs every transfer";
    server.route("GET", "/fast", FakeReply::json(200, "{}"));
    server.route("GET", "/slow", FakeReply{200, {{"Content-Type", "application/json"}}, "{}", 0.2});
    auto& shared = net::Session::shared();
    auto& queue = dispatch::MainQueue::main();
    int fast = 0, slow = 0;
    shared.start(get("fast"), [&](net::Response reply) { fast += reply.error ? 100 : 1; }).detach();
    settle(150ms);
    EXPECT_EQ(server.requestCount("GET", "/fast"), 0u) << "sent from the loop's wait, not by another thread";
    ASSERT_TRUE(pump.runUntil([&] { return fast == 1; }, 5));

    shared.start(get("slow"), [&](net::Response reply) { slow += reply.error ? 100 : 1; }).detach();
    ASSERT_TRUE(pump.runUntil([&] { return server.requestCount("GET", "/slow") == 1; }, 5));
    // The loop has returned with the reply still to come.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (queue.pendingCount() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(queue.pendingCount(), 1u) << "the worker delivered it";
    pump.drain();
    EXPECT_EQ(slow, 1);

    // Started on another thread: the worker sends it at once; the loop takes it over when it waits.
    std::thread([&] {
        shared.start(get("slow"), [&](net::Response reply) { slow += reply.error ? 100 : 1; }).detach();
    }).join();
    ASSERT_TRUE(pump.runUntil([&] { return server.requestCount("GET", "/slow") == 2; }, 5));
    ASSERT_TRUE(pump.runUntil([&] { return slow == 2; }, 5));
    EXPECT_EQ(server.connectionCount(), 1u) << "one connection, whichever thread ran it";
}

// A request that moves money goes on the wire once: when the server takes it
// on a reused connection and the connection then dies without a reply, the
// transfer fails as a lost connection instead of being sent again on a fresh
// one (which libcurl does for any other request). Its body goes out whole,
// and on the happy path it reuses the connection like any other.
TEST_F(SessionTest, ARequestSentAtMostOnceIsNeverResentOnAFreshConnection) {
    const std::string body = R"({"amount":629.81,"merchantRefNum":"R1"})";
    server.route("GET", "/warm", FakeReply::json(200, "{}"));
    for (bool once : {true, false}) {
        SCOPED_TRACE(once ? "sent at most once" : "an ordinary request");
        server.clearRequests();
        FakeReply closed;
        closed.closeWithoutReply = true;
        server.route("POST", "/charge", closed);
        auto send = [&](const std::string& path) {
            net::Request request = get(path);
            request.method = net::HTTPMethod::post;
            request.headers.add("Content-Type", "application/json");
            request.body = body;
            request.sentAtMostOnce = once;
            std::optional<net::Response> outcome;
            session.start(request, [&](net::Response response) { outcome = std::move(response); }).detach();
            EXPECT_TRUE(pump.runUntil([&] { return outcome.has_value(); }, 10));
            return outcome.value_or(net::Response{});
        };
        // The connection is open and idle when the charge goes out on it.
        std::optional<net::Response> warm;
        session.start(get("warm"), [&](net::Response response) { warm = std::move(response); }).detach();
        ASSERT_TRUE(pump.runUntil([&] { return warm.has_value(); }, 10));

        auto lost = send("charge");
        if (once) {
            EXPECT_EQ(server.requestCount("POST", "/charge"), 1u);
            ASSERT_TRUE(lost.error);
            EXPECT_EQ(lost.error->domain, net::URLErrorDomain);
            EXPECT_EQ(lost.error->code, net::URLError::networkConnectionLost);
        } else {
            // What a money-moving request must not do.
            EXPECT_GE(server.requestCount("POST", "/charge"), 2u);
        }

        // Answered, the same request goes out once with its whole body, on a kept connection.
        server.route("POST", "/charge", FakeReply::json(200, R"({"statusCode":200})"));
        server.clearRequests();
        auto first = send("charge");
        const size_t connections = server.connectionCount();
        auto second = send("charge");
        EXPECT_FALSE(first.error);
        EXPECT_EQ(second.data, R"({"statusCode":200})");
        ASSERT_EQ(server.requestCount("POST", "/charge"), 2u);
        EXPECT_EQ(server.requests().back().body, body);
        EXPECT_EQ(server.requests().back().header("Content-Length"), std::to_string(body.size()));
        EXPECT_EQ(server.connectionCount(), connections);
    }
}

TEST(TimeoutConversion, AlwaysALimitBetweenOneMillisecondAndTenMinutes) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, long> cases[] = {
        {30, 30000},         {0.3, 300},    {0.0015, 2},    {1e-7, 1},       {1e-300, 1},
        {600, 600000},       {601, 600000}, {1e17, 600000}, {1e308, 600000}, {infinity, 300000},
        {-infinity, 300000}, {nan, 300000}, {0, 300000},    {-5, 300000},
    };
    for (auto [seconds, milliseconds] : cases) EXPECT_EQ(net::timeoutMilliseconds(seconds), milliseconds) << seconds;
}

TEST_F(SessionTest, ATimeoutUnderAMillisecondStillTimesOut) {
    server.route("GET", "/slow", FakeReply{200, {{"Content-Type", "application/json"}}, "{}", 5});
    auto request = get("slow");
    request.timeoutInterval = 1e-7;
    std::optional<net::Response> outcome;
    session.start(request, [&](net::Response response) { outcome = std::move(response); }).detach();
    ASSERT_TRUE(pump.runUntil([&] { return outcome.has_value(); }, 10));
    ASSERT_TRUE(outcome->error) << "a limit of 0 would have waited for the reply";
    EXPECT_EQ(outcome->error->code, net::URLError::timedOut);
}

}  // namespace
}  // namespace zidedova
