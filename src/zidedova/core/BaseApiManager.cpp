#include "zidedova/core/BaseApiManager.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/core/ReplyRoute.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/dispatch/MainThreadCheck.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/net/ParameterEncoding.h"
#include "zidedova/platform/net/Session.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/platform/web/WebRequestSettings.h"

namespace zidedova {

namespace {

std::atomic<double>& timeoutSetting() {
    static std::atomic<double> seconds{net::defaultTimeoutInterval};
    static const bool registered =
        SharedStateRegistry::add("BaseApiManager.requestTimeout", [] { seconds = net::defaultTimeoutInterval; });
    (void)registered;
    return seconds;
}

// The web view's pages and scripts (3-D Secure) go out with the connection
// settings of the API's own requests.
const bool webRequestSettingsInstalled = [] {
    ui::setWebRequestSettings([](net::Request& request) {
        const auto& configuration = RazuzSDKConfigurationManager::shared();
        request.timeoutInterval = BaseApiManager::requestTimeout();
        request.maximumReplySize = configuration.maximumReplySize;
        request.certificateAuthorityFile = configuration.certificateAuthorityFile;
    });
    return true;
}();

// The GETs going, by number (main thread only): a launch's reads hold one
// of the session's few connections each, for as long as the server takes.
std::unordered_map<uint64_t, net::RequestHandle>& readsGoing() {
    static std::unordered_map<uint64_t, net::RequestHandle> reads;
    return reads;
}

std::string seconds(double value) { return foundation::generalText(value); }

}  // namespace

double BaseApiManager::requestTimeout() { return timeoutSetting().load(); }

void BaseApiManager::setRequestTimeout(double value) {
    // 0, negative and NaN once meant "never time out", and values under a
    // millisecond or beyond a long's milliseconds turned into no limit or
    // undefined conversions: only a finite positive duration is taken.
    if (!std::isfinite(value) || value <= 0) {
        console::print("Request timeout " + seconds(value) + " s refused: not a positive number of seconds; keeping " +
                       seconds(requestTimeout()) + " s.");
        return;
    }
    if (value > net::maximumTimeoutInterval) {
        console::print("Request timeout " + seconds(value) + " s capped at " + seconds(net::maximumTimeoutInterval) +
                       " s.");
        value = net::maximumTimeoutInterval;
    }
    timeoutSetting().store(std::max(value, 0.001));
}

bool containsNonFiniteNumber(const json::Json& value) {
    if (value.is_number_float()) return !std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const auto& element : value)
            if (containsNonFiniteNumber(element)) return true;
    }
    return false;
}

std::optional<json::Json> asDictionary(json::Json value) {
    if (!value.is_object() || containsNonFiniteNumber(value)) return std::nullopt;
    return value;
}

void BaseApiManager::request(const std::string& url, net::HTTPMethod method, std::optional<json::Json> parameters,
                             net::HTTPHeaders headers, bool isStringResponse, ApiCompletion completion,
                             bool sentAtMostOnce, std::optional<double> timeout) {
    ZIDEDOVA_ASSERT_MAIN_THREAD();
    const auto& configuration = RazuzSDKConfigurationManager::shared();
    net::Request request;
    request.url = url;
    request.method = method;
    request.headers = std::move(headers);
    request.timeoutInterval = timeout ? std::min(*timeout, requestTimeout()) : requestTimeout();
    request.maximumReplySize = configuration.maximumReplySize;
    request.certificateAuthorityFile = configuration.certificateAuthorityFile;
    request.sentAtMostOnce = sentAtMostOnce;

    std::optional<net::Error> failure;
    if (!net::URL::fromString(url)) {
        failure = net::Error{std::string(net::SessionErrorDomain), net::SessionError::invalidURL, "URL is not valid."};
    } else if (method == net::HTTPMethod::get) {
        failure = net::encodeInURL(request, parameters);
    } else {
        failure = net::encodeAsJSON(request, parameters);
    }

    ReplyRoute route = ReplyRoute::json;
    if (method == net::HTTPMethod::delete_) {
        route = ReplyRoute::deletion;
    } else if (method != net::HTTPMethod::get && method != net::HTTPMethod::put && isStringResponse) {
        route = ReplyRoute::text;
    }

    // Runs on the main queue when the transfer is over, as the HTTP layer's
    // reply callback. The reply's handlers read the method and the address
    // only: the headers and the body go to the session alone.
    net::Request answered;
    answered.url = request.url;
    answered.method = method;
    auto onReply = [route, answered = std::move(answered), completion = std::move(completion)](net::Response response) {
        handOverReply(route, answered, std::move(response), completion);
    };

    if (failure) {
        dispatch::MainQueue::main().async([onReply = std::move(onReply), failure = std::move(*failure)] {
            onReply(net::Response{std::nullopt, std::nullopt, failure});
        });
        return;
    }
    // A request that may change the server's state runs to its end (a charge
    // once sent is always answered): a screen that no longer wants the reply
    // ignores it. A read is held until its reply, for cancelReads to stop.
    if (method != net::HTTPMethod::get) {
        net::Session::shared().start(std::move(request), std::move(onReply)).detach();
        return;
    }
    static uint64_t lastRead = 0;
    const uint64_t read = ++lastRead;
    readsGoing().emplace(read, net::Session::shared().start(
                                   std::move(request), [read, onReply = std::move(onReply)](net::Response response) {
                                       readsGoing().erase(read);
                                       onReply(std::move(response));
                                   }));
}

void BaseApiManager::cancelReads() {
    ZIDEDOVA_ASSERT_MAIN_THREAD();
    // Each handle cancels its request as it goes.
    std::unordered_map<uint64_t, net::RequestHandle> reads;
    reads.swap(readsGoing());
}

}  // namespace zidedova
