// The component's console lines reach a host only through a sink it sets: a
// host that sets none finds nothing of the component on its standard output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/net/RequestOutcome.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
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

}  // namespace
}  // namespace zidedova
