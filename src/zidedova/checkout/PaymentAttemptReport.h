#pragma once
// What one payment attempt has told the host. The checkout, its 3-D Secure
// page and the receipt all report through it, so each of the host's three
// callbacks hears of an attempt at most once, whatever the person taps
// afterwards (back or done on the receipt, verify again, the page's close).
// A new attempt starts with each charge sent. Main thread only.

#include <any>
#include <memory>

#include "zidedova/core/RazuzError.h"

namespace zidedova {

class PaymentAttemptReport {
public:
    void error(const std::shared_ptr<RazuzError>& error);
    void paymentCompleted(const std::any& value);
    void success(const std::any& value);

private:
    bool errorSent_ = false;
    bool completedSent_ = false;
    bool successSent_ = false;
};

}  // namespace zidedova
