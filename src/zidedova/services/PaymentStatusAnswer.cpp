/*
 * Decides what a status reply says about one order. paymentStatusOf goes from failures to the
 * record, using platformSays to recognise the platform's own refusals and paidWhatWasCharged to
 * compare amounts within half a cent. waitingRecord lets the status check turn a PAYMENT_PENDING
 * failure whose body is a 202 record into a record, which paymentStatusOf then reads as waiting;
 * anotherAmountError words the mismatch for the person.
 */
#include "zidedova/services/PaymentStatusAnswer.h"

#include <cmath>

#include "zidedova/core/AmountText.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

namespace {

constexpr const char* kPaymentNotFound = "PAYMENT_NOT_FOUND";
constexpr const char* kPaymentPending = "PAYMENT_PENDING";

// The platform's own refusal with that code: no transport failure, no server error.
bool platformSays(const RazuzError& failure, const char* code) {
    // Example: PAYMENT_NOT_FOUND with HTTP 404 matches, and so does one with no status, which
    // counts as 0; the same code with 503 or with a network error does not.
    return !failure.networkError && failure.platformCode == code && failure.httpStatus.value_or(0) < 500;
}

}  // namespace

PaymentStatus paymentStatusOf(const std::shared_ptr<PaymentChargeResponse>& reply,
                              const std::shared_ptr<RazuzError>& failure, const std::optional<std::string>& order,
                              std::optional<double> charged) {
    // Any failure decides alone; the record is not looked at.
    if (failure) return platformSays(*failure, kPaymentNotFound) ? PaymentStatus::noPayment : PaymentStatus::unknown;
    if (!reply || !order || order->empty() || reply->merchantRefNumber != order) return PaymentStatus::unknown;
    const bool paid = reply->statusCode == 200;
    // Only 200 and 202 get past this point; a record of this very order with status 402, for
    // example, is unknown.
    if (!paid && reply->statusCode != kWaitingForCustomerStatusCode) return PaymentStatus::unknown;
    // Checked for paid and waiting alike, so a record of the right order for another amount is
    // never reported as paid.
    if (!paidWhatWasCharged(*reply, charged)) return PaymentStatus::anotherAmount;
    return paid ? PaymentStatus::paid : PaymentStatus::waitingForCustomer;
}

bool paidWhatWasCharged(const PaymentChargeResponse& record, std::optional<double> charged) {
    // A missing amount on either side counts as a match. Example: 150.004 against 150.00 differs
    // by 0.004 and passes; 150.01 differs by 0.01 and fails.
    return !record.paymentAmount || !charged || std::abs(*record.paymentAmount - *charged) < 0.005;
}

std::shared_ptr<RazuzError> anotherAmountError(double recorded, double charged) {
    return std::make_shared<RazuzError>(
        rawValue(ErrorCode::paymentOutcomeUnknown),
        "The outcome of the payment is not known yet: the platform's record of this order is for " +
            amountWithCurrency(recorded) + ", not the " + amountWithCurrency(charged) +
            " charged; ask the platform for the order's status before charging it again",
        std::nullopt);
}

std::shared_ptr<PaymentChargeResponse> waitingRecord(const std::shared_ptr<RazuzError>& failure,
                                                     const std::optional<std::string>& body) {
    if (!failure || !body || !platformSays(*failure, kPaymentPending)) return nullptr;
    auto record = json::decodeText<PaymentChargeResponse>(*body);
    if (!record || record->statusCode != kWaitingForCustomerStatusCode) return nullptr;
    return std::make_shared<PaymentChargeResponse>(std::move(*record));
}

}  // namespace zidedova
