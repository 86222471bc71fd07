#include "zidedova/core/BaseApiManager.h"

#include "zidedova/platform/foundation/SharedState.h"

#include <atomic>
#include <cmath>

#include "zidedova/core/ApiManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/net/ParameterEncoding.h"
#include "zidedova/platform/net/ResponseSerialization.h"
#include "zidedova/platform/net/Session.h"
#include "zidedova/platform/net/URL.h"

namespace zidedova {

namespace {

std::atomic<double>& timeoutSetting() {
    static std::atomic<double> seconds{300};
    static const bool registered = SharedStateRegistry::add("BaseApiManager.requestTimeout", [] { seconds = 300; });
    (void)registered;
    return seconds;
}

enum class Route { json, text, deletion };

}  // namespace

double BaseApiManager::requestTimeout() { return timeoutSetting().load(); }

void BaseApiManager::setRequestTimeout(double seconds) { timeoutSetting().store(seconds); }

bool containsNonFiniteNumber(const json::Json& value) {
    if (value.is_number_float()) return !std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const auto& element : value)
            if (containsNonFiniteNumber(element)) return true;
    }
    return false;
}

void BaseApiManager::request(const std::string& url, net::HTTPMethod method, std::optional<json::Json> parameters,
                             net::HTTPHeaders headers, bool isStringResponse, ApiCompletion completion) {
    net::Request request;
    request.url = url;
    request.method = method;
    request.headers = std::move(headers);
    request.timeoutInterval = requestTimeout();

    std::optional<net::Error> failure;
    if (!net::URL::fromString(url)) {
        failure = net::Error{std::string(net::SessionErrorDomain), net::SessionError::invalidURL, "URL is not valid."};
    } else if (method == net::HTTPMethod::get) {
        failure = net::encodeInURL(request, parameters);
    } else {
        failure = net::encodeAsJSON(request, parameters);
    }

    Route route = Route::json;
    bool contentTypeChecked = true;
    if (method == net::HTTPMethod::delete_) {
        route = Route::deletion;
        contentTypeChecked = false;
    } else if (method != net::HTTPMethod::get && method != net::HTTPMethod::put && isStringResponse) {
        route = Route::text;
        contentTypeChecked = false;
    }

    // Runs on the main queue when the transfer is over, as the HTTP layer's reply callback.
    auto onReply = [route, contentTypeChecked, request, completion = std::move(completion)](net::Response response) {
        std::optional<net::Error> validation;
        if (route == Route::deletion) {
            validation = net::validateStatusCode(response, 200, 299);
        } else if (contentTypeChecked) {
            validation = net::validateContentType(response, {"application/json"});
        }
        switch (route) {
            case Route::deletion:
                ApiManager::handleDeleteResponse(net::serializeJSON(request, std::move(response), validation),
                                                 completion);
                break;
            case Route::json: {
                auto reply = net::serializeJSON(request, std::move(response), validation);
                dispatch::MainQueue::main().async([reply = std::move(reply), completion] {
                    ApiManager::handleJSONResponse(reply, completion);
                });
                break;
            }
            case Route::text: {
                auto reply = net::serializeString(request, std::move(response), validation);
                dispatch::MainQueue::main().async([reply = std::move(reply), completion] {
                    ApiManager::handleStringResponse(reply, completion);
                });
                break;
            }
        }
    };

    if (failure) {
        dispatch::MainQueue::main().async([onReply = std::move(onReply), failure = std::move(*failure)] {
            onReply(net::Response{std::nullopt, std::nullopt, failure});
        });
        return;
    }
    net::Session::shared().start(std::move(request), std::move(onReply));
}

}  // namespace zidedova
