// The component's console lines reach a host only through a sink it sets: a
// host that sets none finds nothing of the component on its standard output.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/net/RequestOutcome.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/Console.h"

namespace zidedova {
namespace {

TEST(ConsoleTest, AFailedRequestPrintsNothingUntilTheHostSetsASink) {
    test::MainQueuePump pump;
    const int closedPort = [] {
        test::FakePlatformServer gone;
        return gone.port();
    }();
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort) + "/zidedova-api/api/payments/init";
    auto fail = [&] {
        auto outcome = test::sendRequest(pump, url, net::HTTPMethod::get, std::nullopt, {}, false);
        EXPECT_TRUE(outcome.error);
    };

    testing::internal::CaptureStdout();
    fail();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    std::vector<std::string> heard;
    console::setSink([&](std::string_view line) { heard.emplace_back(line); });
    testing::internal::CaptureStdout();
    fail();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    console::setSink(nullptr);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].rfind("RESPONSE ERROR: ", 0), 0u) << heard[0];

    testing::internal::CaptureStdout();
    fail();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(heard.size(), 1u);
}

struct ThrownBySink : std::runtime_error {
    ThrownBySink() : std::runtime_error("the host's sink failed") {}
};

// The sink is called as every host callback is: outside the sink's lock, so
// that it may change the sink or run the queue, and what it throws reaches
// the host's loop on the queue's next turn, once, while print returns.
TEST(ConsoleTest, TheSinkMayThrowChangeTheSinkOrRunTheQueue) {
    struct Case {
        const char* sink;
        // Heard by the host's sinks, first and second, and thrown into its loop.
        std::vector<std::string> first, second;
        int thrown;
    };
    const std::vector<Case> cases{
        {"throws", {"one", "two"}, {}, 2},
        {"clears the sink", {"one"}, {}, 0},
        {"sets another sink", {"one"}, {"two"}, 0},
        {"runs the queue, which prints", {"one", "from the queue", "two"}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sink);
        test::MainQueuePump pump;
        std::vector<std::string> first, second;
        const std::string sink = c.sink;
        console::setSink([&](std::string_view line) {
            first.emplace_back(line);
            if (sink == "throws") throw ThrownBySink();
            if (sink == "clears the sink") console::setSink(nullptr);
            if (sink == "sets another sink")
                console::setSink([&](std::string_view next) { second.emplace_back(next); });
            if (sink == "runs the queue, which prints" && line == "one") {
                runOnMainQueue([] { console::print("from the queue"); });
                dispatch::MainQueue::main().runUntilIdle();
            }
        });
        int thrown = 0;
        for (const char* line : {"one", "two"}) {
            EXPECT_NO_THROW(console::print(line));
            for (;;) {
                try {
                    pump.drain();
                    break;
                } catch (const ThrownBySink&) {
                    ++thrown;
                }
            }
        }
        console::setSink(nullptr);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(thrown, c.thrown);
    }
}

}  // namespace
}  // namespace zidedova
