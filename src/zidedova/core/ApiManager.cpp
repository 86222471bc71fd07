/*
 * Turns each raw server reply into a single ApiCompletion call carrying a dictionary, the raw data
 * and an error. handOverReply picks the route. DELETE replies are checked for a 2xx status and
 * handled at once. JSON and text replies are serialised and then handled on the main queue.
 * Transport failures, non-200 statuses and bodies whose "statusCode" reports a failure end in
 * transportError or completeWithErrorBody, which build the RazuzError.
 */
#include "zidedova/core/ApiManager.h"

#include <cmath>

#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/ReplyRoute.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/net/ResponseSerialization.h"

namespace zidedova {

namespace {

std::optional<json::Json> textKeyedDictionary(std::optional<json::Json>&& value) {
    // Only a JSON object passes; an array or a scalar body counts as no dictionary.
    if (value && value->is_object()) return std::move(value);
    return std::nullopt;
}

// A "statusCode" member that is an integer other than 200 marks a failure.
bool reportsFailure(const json::Json& dictionary) {
    auto it = dictionary.find("statusCode");
    if (it == dictionary.end()) return false;
    if (it->is_number_integer() || it->is_number_unsigned()) return *it != 200;
    if (it->is_number_float()) {
        double number = it->get<double>();
        // 404.0 marks a failure, while 200.0 and 404.5 do not. A "statusCode" held as text, such
        // as "404", never does.
        return std::trunc(number) == number && number != 200;
    }
    return false;
}

}  // namespace

std::shared_ptr<RazuzError> ApiManager::transportError(const net::Error& failure) {
    auto kind = makeNetworkError(failure);
    // A server that could not be talked to is no reply that could not be
    // parsed: the person reads what happened.
    std::string message =
        isConnectionFailure(kind) ? description(kind) : std::string(rawValue(ErrorMessages::responseCouldNotBeParsed));
    return std::make_shared<RazuzError>(rawValue(ErrorCode::responseCouldNotBeParsed), std::move(message), kind);
}

std::shared_ptr<RazuzError> ApiManager::unreadableReplyError() {
    return std::make_shared<RazuzError>(rawValue(ErrorCode::responseCouldNotBeParsed),
                                        rawValue(ErrorMessages::responseCouldNotBeParsed), std::nullopt);
}

void ApiManager::completeWithErrorBody(const std::optional<std::string>& data, std::optional<int> httpStatus,
                                      const ApiCompletion& completion) {
    // Every unreadable case still carries the HTTP status, so a caller can tell a 500 from a 404.
    auto unreadable = [&] {
        auto error = unreadableReplyError();
        error->httpStatus = httpStatus;
        return error;
    };
    if (!data) {
        // With no body, neither a dictionary nor data reaches the completion.
        completion(std::nullopt, std::nullopt, unreadable());
        return;
    }
    json::DecodeError decodeError;
    auto body = ErrorObject::decode(*data, &decodeError);
    if (!body) {
        console::print("*** ERROR *** " + decodeError.description());
        // The undecodable body is still passed on as data.
        completion(std::nullopt, data, unreadable());
        return;
    }
    auto error = std::make_shared<RazuzError>(body->errorCode(), body->errorMessage(), std::nullopt);
    error->httpStatus = httpStatus;
    // Only the platform's own words are its description: a gateway's or a
    // proxy's body ({"message": …}) describes nothing of the payment.
    error->describedByPlatform = body->statusDescription.has_value() || body->errorDescription.has_value();
    // platformCode is set only when the body's code is a non-empty string. A code in any other
    // form leaves it unset.
    if (const auto* code = std::get_if<std::string>(&body->code); code && !code->empty()) error->platformCode = *code;
    completion(std::nullopt, data, std::move(error));
}

void ApiManager::handleJSONResponse(net::DataResponse<json::Json> reply, const ApiCompletion& completion) {
    if (reply.error) {
        console::print("RESPONSE ERROR: " + reply.error->description);
        completion(std::nullopt, reply.data, transportError(*reply.error));
        return;
    }
    // A reply without a response has a nullopt status. That is not 200, so it goes to
    // completeWithErrorBody.
    std::optional<int> status = reply.response ? std::optional<int>(reply.response->statusCode) : std::nullopt;
    if (status != 200) {
        completeWithErrorBody(reply.data, status, completion);
        return;
    }
    auto dictionary = textKeyedDictionary(std::move(reply.value));
    if (!dictionary) {
        // A 200 reply whose body is not a JSON object completes with neither a dictionary nor an
        // error.
        completion(std::nullopt, reply.data, nullptr);
        return;
    }
    // A 200 reply can still report a failure through its "statusCode" member. Its body is then
    // read as an error body.
    if (reportsFailure(*dictionary)) {
        completeWithErrorBody(reply.data, status, completion);
        return;
    }
    completion(std::move(dictionary), std::move(reply.data), nullptr);
}

void ApiManager::handleStringResponse(const net::DataResponse<std::string>& reply, const ApiCompletion& completion) {
    if (reply.error) {
        console::print("RESPONSE ERROR: " + reply.error->description);
        completion(std::nullopt, reply.data, transportError(*reply.error));
        return;
    }
    if (reply.response && reply.response->statusCode == 200) {
        // A 200 text reply is wrapped as {"value": text}, with an empty string when there was no
        // body.
        completion(json::Json{{"value", reply.value.value_or(std::string())}}, reply.data, nullptr);
        return;
    }
    // A failed status without a body is not a success either.
    completeWithErrorBody(reply.data, reply.response ? std::optional<int>(reply.response->statusCode) : std::nullopt,
                          completion);
}

void ApiManager::handleDeleteResponse(const net::DataResponse<json::Json>& reply, const ApiCompletion& completion) {
    console::print("Delete Response: " + net::debugDescription(reply));
    // A transfer that failed after its status line (dropped mid-reply, timed
    // out after the headers, over the size limit) is a failure whatever the status said.
    bool transferFailed = reply.error && reply.error->domain == net::URLErrorDomain;
    if (!reply.response || transferFailed) {
        auto failure =
            reply.error.value_or(net::Error{std::string(net::URLErrorDomain), net::URLError::unknown, "No response."});
        completion(std::nullopt, reply.data, transportError(failure));
        return;
    }
    int status = reply.response->statusCode;
    // Every status that passed the 200..<299 validation is a success (a 204 included).
    if (status >= 200 && status < 299) {
        completion(std::nullopt, reply.data, nullptr);
        return;
    }
    // Statuses outside 200 through 298 land here, including replies that came with an error from
    // another domain. Their body is read as an error.
    completeWithErrorBody(reply.data, status, completion);
}

void handOverReply(ReplyRoute route, const net::Request& request, net::Response response,
                   const ApiCompletion& completion) {
    std::optional<net::Error> validation;
    switch (route) {
    case ReplyRoute::deletion:
        // DELETE replies are validated on status only, not on content type.
        validation = net::validateStatusCode(response, 200, 299);
        // The DELETE handler runs directly in the reply callback.
        ApiManager::handleDeleteResponse(net::serializeJSON(request, std::move(response), validation), completion);
        break;
    case ReplyRoute::json: {
        // JSON replies are validated on content type only; their status is left for
        // handleJSONResponse to check.
        validation = net::validateContentType(response, {"application/json"});
        auto reply = net::serializeJSON(request, std::move(response), validation);
        // The serialised reply is moved into the main-queue task and the completion is copied into
        // it.
        dispatch::MainQueue::main().async([reply = std::move(reply), completion]() mutable {
            ApiManager::handleJSONResponse(std::move(reply), completion);
        });
        break;
    }
    case ReplyRoute::text: {
        // Text replies get no validation, so validation stays nullopt.
        auto reply = net::serializeString(request, std::move(response), validation);
        dispatch::MainQueue::main().async(
            [reply = std::move(reply), completion] { ApiManager::handleStringResponse(reply, completion); });
        break;
    }
    }
}

}  // namespace zidedova
