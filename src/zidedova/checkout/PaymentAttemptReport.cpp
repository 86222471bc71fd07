#include "zidedova/checkout/PaymentAttemptReport.h"

#include "zidedova/core/FrameworkHelper.h"

namespace zidedova {

void PaymentAttemptReport::error(const std::shared_ptr<RazuzError>& error) {
    if (errorSent_) return;
    errorSent_ = true;
    FrameworkHelper::shared().error.onNext(error);
}

void PaymentAttemptReport::paymentCompleted(const std::any& value) {
    if (completedSent_) return;
    completedSent_ = true;
    FrameworkHelper::shared().paymentCompleted.onNext(value);
}

void PaymentAttemptReport::success(const std::any& value) {
    if (successSent_) return;
    successSent_ = true;
    FrameworkHelper::shared().success.onNext(value);
}

}  // namespace zidedova
