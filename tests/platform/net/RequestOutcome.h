#pragma once
// One request through the API client on a loopback server, and what its
// completion reported.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/support/MainQueuePump.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"

namespace zidedova::test {

inline constexpr auto unparsable = "Response could not be parsed";

struct RequestOutcome {
    int calls = 0;
    bool onMainThread = true;
    std::optional<json::Json> dictionary;
    std::optional<std::string> data;
    std::shared_ptr<RazuzError> error;
};

// Sends the request and pumps the main queue until it completes, then `settle`
// seconds more (none: only what is already queued) so that a second completion shows.
inline RequestOutcome sendRequest(MainQueuePump& pump, const std::string& url, net::HTTPMethod method,
                                  std::optional<json::Json> parameters, net::HTTPHeaders headers, bool isStringResponse,
                                  double settle = 0) {
    auto outcome = std::make_shared<RequestOutcome>();
    BaseApiManager::request(url, method, std::move(parameters), std::move(headers), isStringResponse,
                            [outcome](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                      std::shared_ptr<RazuzError> error) {
                                ++outcome->calls;
                                outcome->onMainThread =
                                    outcome->onMainThread && dispatch::MainQueue::main().isMainThread();
                                outcome->dictionary = std::move(dictionary);
                                outcome->data = std::move(data);
                                outcome->error = std::move(error);
                            });
    EXPECT_TRUE(pump.runUntil([&] { return outcome->calls > 0; }, 20));
    if (settle > 0) {
        pump.runUntil([] { return false; }, settle);
    } else {
        pump.drain();
    }
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->onMainThread);
    return *outcome;
}

}  // namespace zidedova::test
