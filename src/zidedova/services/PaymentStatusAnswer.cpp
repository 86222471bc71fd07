#include "zidedova/services/PaymentStatusAnswer.h"

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

namespace {

constexpr const char* kPaymentNotFound = "PAYMENT_NOT_FOUND";
constexpr const char* kPaymentPending = "PAYMENT_PENDING";

// The platform's own refusal with that code: no transport failure, no server error.
bool platformSays(const RazuzError& failure, const char* code) {
    return !failure.networkError && failure.platformCode == code && failure.httpStatus.value_or(0) < 500;
}

}  // namespace

PaymentStatus paymentStatusOf(const std::shared_ptr<PaymentChargeResponse>& reply,
                              const std::shared_ptr<RazuzError>& failure, const std::optional<std::string>& order) {
    if (failure) return platformSays(*failure, kPaymentNotFound) ? PaymentStatus::noPayment : PaymentStatus::unknown;
    if (!reply || !order || order->empty() || reply->merchantRefNumber != order) return PaymentStatus::unknown;
    if (reply->statusCode == 200) return PaymentStatus::paid;
    if (reply->statusCode == kWaitingForCustomerStatusCode) return PaymentStatus::waitingForCustomer;
    return PaymentStatus::unknown;
}

std::shared_ptr<PaymentChargeResponse> waitingRecord(const std::shared_ptr<RazuzError>& failure,
                                                     const std::optional<std::string>& body) {
    if (!failure || !body || !platformSays(*failure, kPaymentPending)) return nullptr;
    auto record = json::decodeText<PaymentChargeResponse>(*body);
    if (!record || record->statusCode != kWaitingForCustomerStatusCode) return nullptr;
    return std::make_shared<PaymentChargeResponse>(std::move(*record));
}

}  // namespace zidedova
