#pragma once
// How the component reads the platform's answer to a payment-status check of
// an order. The receipt's verification, the host's status check and the
// checkout's check after a lost charge reply all read it here, so that they
// never disagree on what "paid" means, nor on an amount that is not the one
// charged.
//
// The platform's status service answers one of three things:
// - paid: the order's record with status 200;
// - waiting for the customer: a request the platform holds that the customer
//   has not paid yet (a request sent to a wallet, a code to scan, a reference
//   to pay at an outlet, cash to pay on delivery): the order's record with
//   status 202 and the platform's code "PAYMENT_PENDING", carrying what the
//   customer needs to pay (the reference number, the code, the expiry);
// - no payment: an error with the platform's code "PAYMENT_NOT_FOUND".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/core/RazuzError.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"

namespace zidedova {

enum class PaymentStatus { paid, waitingForCustomer, anotherAmount, noPayment, unknown };

// The status code of an order's record in a waiting answer.
inline constexpr int64_t kWaitingForCustomerStatusCode = 202;

// What a status answer says of `order`, which was charged `charged` when
// the asker knows it: only a record of this order with status 200 is paid,
// and one with status 202 is waiting for the customer (the status check
// hands a waiting answer over as its record, see `waitingRecord`); either
// of them naming another amount than was charged is another amount: the
// platform's word on the order, not on this payment. Only the platform's
// "PAYMENT_NOT_FOUND" below 500 is no payment; anything else (no answer, an
// unreadable one, a 5xx, another refusal, another order's record, a record
// without a status) is unknown.
PaymentStatus paymentStatusOf(const std::shared_ptr<PaymentChargeResponse>& reply,
                              const std::shared_ptr<RazuzError>& failure, const std::optional<std::string>& order,
                              std::optional<double> charged);

// Whether what a record says was paid, when it says, is what was charged, to the cent.
bool paidWhatWasCharged(const PaymentChargeResponse& record, std::optional<double> charged);

// 115, naming both amounts: the platform's record of the order is for
// another amount than was charged, so neither a confirmation of this
// payment nor a sign that nothing was charged.
std::shared_ptr<RazuzError> anotherAmountError(double recorded, double charged);

// The order's record in the platform's waiting answer, which arrives as a
// reply that reports a status other than 200 (so, as a failure) with the
// platform's code "PAYMENT_PENDING" below 500; null for any other failure or
// a body that is not a record with status 202.
std::shared_ptr<PaymentChargeResponse> waitingRecord(const std::shared_ptr<RazuzError>& failure,
                                                     const std::optional<std::string>& body);

}  // namespace zidedova
