/*
 * Implements the payment service's requests to the platform: each operation turns a request record
 * into a JSON dictionary, posts it to the configured server address plus a path, and hands the
 * decoded reply to a completion. For charges and status checks, prepare builds a PreparedRequest,
 * flagged to go on the wire at most once only when its path is the charge path. postCharge then
 * sends it once, or sendWithRetry resends the same object while isRetryable allows. Status replies
 * pass through decodingStatus, which turns the platform's waiting answer into a record before
 * ordinary charge decoding. In initPayment and checkPromoCode, a record with no dictionary form
 * completes on the main queue with the invalid-request error, without sending.
 */
#include "zidedova/services/PaymentInfo.h"

#include "zidedova/core/APIHeader.h"
#include "zidedova/core/ApiManager.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/PreparedRequest.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/ChargePaymentParamsModel.h"
#include "zidedova/records/requests/InitPaymentParams.h"
#include "zidedova/records/requests/PayWithSelectedCardParams.h"
#include "zidedova/records/requests/PromoCodeParams.h"
#include "zidedova/records/requests/VerifyR2PPaymentParams.h"
#include "zidedova/services/PaymentStatusAnswer.h"

namespace zidedova {

namespace {

// Attempts count from 1, so a request that starts at attempt 1 goes out at most three times:
// attempts 1 and 2 may resend, and attempt 3 hands whatever came back to the decoder.
constexpr int kLastAttempt = 3;

// Reads the address at each call, so a request uses the configuration as it is when prepared; the
// two parts are joined with no separator, and the paths here start without a slash.
std::string serverURL(const std::string& path) {
    return RazuzSDKConfigurationManager::shared().getServerAddress() + path;
}

// A charge moves money: it goes on the wire at most once, whatever happens to
// its connection.
bool sentAtMostOnce(const std::string& path) { return path == PaymentInfo::chargePath; }

// A reply that was sent; hands the decoded charge result on.
ApiCompletion decodingCharge(PaymentInfo::ChargeCompletion completion) {
    // Completes with exactly one of a record or an error: decodeReply's error wins; otherwise its
    // record is dereferenced and moved into a fresh shared PaymentChargeResponse, so decodeReply
    // is relied on to fill one or the other.
    return [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                                std::shared_ptr<RazuzError> error) {
        auto decoded = ApiManager::decodeReply<PaymentChargeResponse>(dictionary, data, std::move(error));
        if (decoded.error) {
            completion(nullptr, std::move(decoded.error));
        } else {
            completion(std::make_shared<PaymentChargeResponse>(std::move(*decoded.record)), nullptr);
        }
    };
}

// A status check's reply: the platform's answer that the order waits for its
// customer is the order's record, not a failure.
ApiCompletion decodingStatus(PaymentInfo::ChargeCompletion completion) {
    // Keeps its own copy of the completion beside the one inside decodingCharge, because the
    // waiting case answers directly without going through decoding.
    return [decode = decodingCharge(completion), completion](std::optional<json::Json> dictionary,
                                                             std::optional<std::string> data,
                                                             std::shared_ptr<RazuzError> error) {
        // Checked before decoding: the waiting answer arrives as a failure, so plain decoding
        // would hand it over as an error; waitingRecord is null for success and for every other
        // failure, which then fall through to decode.
        if (auto waiting = waitingRecord(error, data)) {
            completion(std::move(waiting), nullptr);
            return;
        }
        decode(std::move(dictionary), std::move(data), std::move(error));
    };
}

// Sends `request`, and sends it again as it stands while its reply cannot be read.
void sendWithRetry(std::shared_ptr<const PreparedRequest> request, int attempt, ApiCompletion decode) {
    // The lambda holds a shared pointer to the request, keeping it alive until the reply arrives
    // and letting each retry resend the very same object, body and headers included, instead of
    // rebuilding it.
    request->send([attempt, request, decode = std::move(decode)](std::optional<json::Json> dictionary,
                                                                   std::optional<std::string> data,
                                                                   std::shared_ptr<RazuzError> error) {
        // Example: a retryable error on attempt 1 resends as attempt 2; at attempt 3 isRetryable
        // is false and that last reply, error and all, goes to decode. Earlier failed replies are
        // dropped, so the completion runs once.
        if (PaymentInfo::isRetryable(error, attempt)) {
            sendWithRetry(request, attempt + 1, decode);
            return;
        }
        decode(std::move(dictionary), std::move(data), std::move(error));
    });
}

// Completes on the main queue, as a sent request would, without sending.
template <class F>
void failWithoutSending(F completion) {
    // Posted to the main queue rather than called directly, so the completion never runs before
    // the caller's call has returned, as with a request that was actually sent.
    runOnMainQueue([completion = std::move(completion)] { completion(PaymentInfo::invalidRequestError()); });
}

}  // namespace

PaymentInfo& PaymentInfo::shared() {
    // A function-local static, constructed once on first use and thread-safely since C++11; the
    // private constructor keeps it the only instance.
    static PaymentInfo instance;
    return instance;
}

const std::string& PaymentInfo::checkPaymentPath() {
    // Built on the first call and returned by reference; the query string is part of the path, so
    // serverURL appends it unchanged.
    static const std::string path = "zidedova-api/api/mobile-wallet/check-payment?source=SDK_IOS";
    return path;
}

std::shared_ptr<RazuzError> PaymentInfo::invalidRequestError() {
    return std::make_shared<RazuzError>(rawValue(ErrorCode::invalidRequest), rawValue(ErrorMessages::invalidRequest),
                                        std::nullopt);
}

// All of these must hold: an error exists; it is a transport failure or carries the
// unreadable-reply message; it is not a timeout; and attempt is below kLastAttempt. A success,
// which has a null error, or a server refusal with any other message is never retried.
bool PaymentInfo::isRetryable(const std::shared_ptr<RazuzError>& error, int attempt) {
    // Every transport failure asks again, whatever its message says now: it
    // once read "Response could not be parsed" like the unreadable replies.
    // Not one that waited out the whole request timeout: asked again, the
    // person would wait that long once more, twice.
    return error && (error->networkError || error->message == rawValue(ErrorMessages::responseCouldNotBeParsed)) &&
           error->networkError != NetworkError::TimedOut && attempt < kLastAttempt;
}

PreparedRequest PaymentInfo::prepare(std::optional<json::Json> body, const std::string& path) {
    // Headers and address are read now. Only a request to the charge path carries the at-most-once
    // flag; every other path built here, the status check included, does not.
    return PreparedRequest(serverURL(path), net::HTTPMethod::post, std::move(body), APIHeader::getHeaders(),
                           sentAtMostOnce(path));
}

void PaymentInfo::postCharge(std::optional<json::Json> body, const std::string& path, ChargeCompletion completion) {
    // Sent once with no retry: a charge reply that cannot be read reaches the completion as an
    // error.
    prepare(std::move(body), path).send(decodingCharge(std::move(completion)));
}

void PaymentInfo::postChargeWithRetry(PreparedRequest request, int attempt, ChargeCompletion completion) {
    // Moved into shared ownership so that each resend and each pending reply callback can hold the
    // same request.
    sendWithRetry(std::make_shared<const PreparedRequest>(std::move(request)), attempt,
                  decodingCharge(std::move(completion)));
}

void PaymentInfo::initPayment(std::optional<double> amount, std::optional<std::string> signature,
                              InitCompletion completion) {
    auto body = asDictionary(InitPaymentParams(amount, std::move(signature)));
    // An amount or signature that has no dictionary form fails on the main queue without
    // contacting the server.
    if (!body) {
        failWithoutSending([completion](auto error) { completion(std::nullopt, error); });
        return;
    }
    // The only header sent: init goes out without the standard APIHeader headers, and with the
    // fifth argument true where checkPromoCode and the lender's plan request pass false.
    net::HTTPHeaders headers{{"Content-Type", "application/json"}};
    BaseApiManager::request(
        serverURL(initPath), net::HTTPMethod::post, std::move(body), std::move(headers), true,
        [completion = std::move(completion)](std::optional<json::Json>, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            // A transport or server failure is passed on as it came, before the body is looked at.
            if (error) {
                completion(std::nullopt, std::move(error));
                return;
            }
            // The body is one JSON string literal, quotes included.
            auto text = data ? json::decodeText<std::string>(*data) : std::nullopt;
            // A missing body, or one that does not decode as a JSON string, becomes the
            // unreadable-reply error rather than an empty text.
            if (!text) {
                completion(std::nullopt, ApiManager::unreadableReplyError());
                return;
            }
            completion(std::move(text), nullptr);
        });
}

void PaymentInfo::checkPromoCode(std::optional<std::string> coupon, std::optional<std::string> partnerId,
                                 std::optional<double> purchaseAmount, PromoCodeCompletion completion) {
    std::string url = makeCouponValidationURL();
    auto body = asDictionary(PromoCodeParams(std::move(coupon), std::move(partnerId), purchaseAmount));
    if (!body) {
        // Even on failure the completion gets a default-constructed record beside the error, never
        // a missing one.
        failWithoutSending([completion](auto error) { completion(PromoCodeResponseModel(), error); });
        return;
    }
    BaseApiManager::request(
        url, net::HTTPMethod::post, std::move(body), APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            // decodeReply folds a transport error, a server error and an unreadable body into one
            // error; on success the record is moved out to the completion.
            auto decoded = ApiManager::decodeReply<PromoCodeResponseModel>(dictionary, data, std::move(error));
            if (decoded.error) {
                completion(PromoCodeResponseModel(), std::move(decoded.error));
            } else {
                completion(std::move(*decoded.record), nullptr);
            }
        });
}

PreparedRequest PaymentInfo::paymentStatusQuestion(std::optional<std::string> orderRefNum) {
    // Built from the configuration, headers and launch state at this call, so a caller that keeps
    // the result puts the same question each time, even if those change later.
    return prepare(asDictionary(VerifyR2PPaymentParams(std::move(orderRefNum))), checkPaymentPath());
}

void PaymentInfo::verifyPaymentStatus(std::optional<std::string> orderRefNum, int attempt,
                                      ChargeCompletion completion) {
    // Builds a fresh question and resends it within the retry limit; like askPaymentStatus, it
    // reads the reply through decodingStatus, so a waiting answer arrives as a record and not as
    // an error.
    sendWithRetry(std::make_shared<const PreparedRequest>(paymentStatusQuestion(std::move(orderRefNum))), attempt,
                  decodingStatus(std::move(completion)));
}

void PaymentInfo::askPaymentStatus(const PreparedRequest& question, double timeout, ChargeCompletion completion) {
    // Sent once with the caller's timeout and no retry; asking again is left to the caller, which
    // keeps the question.
    question.send(decodingStatus(std::move(completion)), timeout);
}

void PaymentInfo::chargePayment(std::optional<SavedCard> card, int64_t installmentPlanId, bool enable3DS,
                                std::optional<double> amount, std::shared_ptr<AddressList> address,
                                ChargeCompletion completion) {
    // Posted to the charge path, so prepare flags it as sent at most once and postCharge never
    // resends it.
    auto body = asDictionary(ChargePaymentParamsModel(card, installmentPlanId, enable3DS, amount, address));
    postCharge(std::move(body), chargePath, std::move(completion));
}

void PaymentInfo::payWithSelectedCard(const std::optional<SavedCard>& card, std::string cvv, int64_t installmentPlanId,
                                      std::optional<double> amount, bool enable3DS,
                                      std::shared_ptr<AddressList> address, ChargeCompletion completion) {
    // With no card, or a card without a token, an empty token is sent rather than failing locally,
    // so the request still goes out and any refusal comes from the server.
    std::string token = card && card->token ? *card->token : "";
    auto body = asDictionary(
        PayWithSelectedCardParams(std::move(token), std::move(cvv), installmentPlanId, amount, enable3DS, address));
    postCharge(std::move(body), chargePath, std::move(completion));
}

}  // namespace zidedova
