/*
 * Forwards each report to FrameworkHelper's shared subjects. Two flags let paymentCompleted
 * through once, and only the first of error or success through.
 */
#include "zidedova/checkout/PaymentAttemptReport.h"

#include <utility>

#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"

namespace zidedova {

void PaymentAttemptReport::error(const std::shared_ptr<RazuzError>& error) {
    if (settled_) return;
    settled_ = true;
    FrameworkHelper::shared().error.onNext(error);
}

void PaymentAttemptReport::paymentCompleted(const std::any& value) {
    if (completedSent_) return;
    completedSent_ = true;
    const auto* result = std::any_cast<std::shared_ptr<PaymentChargeResponse>>(&value);
    // std::exchange clears whenPaid before calling it, so it cannot run twice even if it reports
    // again. A completion that carries an error never triggers it.
    if (result && *result && whenPaid) std::exchange(whenPaid, nullptr)();
    FrameworkHelper::shared().paymentCompleted.onNext(value);
}

void PaymentAttemptReport::success(const std::any& value) {
    if (settled_) return;
    settled_ = true;
    FrameworkHelper::shared().success.onNext(value);
}

void PaymentAttemptReport::fail(const std::shared_ptr<RazuzError>& error) {
    paymentCompleted(std::any(error));
    this->error(error);
}

}  // namespace zidedova
