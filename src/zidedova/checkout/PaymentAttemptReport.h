#pragma once
// What one payment attempt has told the host. The checkout, its 3-D Secure
// page and the receipt all report through it, so each of the host's three
// callbacks hears of an attempt at most once, whatever the person taps
// afterwards (back or done on the receipt, verify again, the page's close),
// and the attempt ends in one final outcome: once `error` or `success` has
// been told, the other is not. A new attempt starts with each charge sent.
// Main thread only.

#include <any>
#include <functional>
#include <memory>

#include "zidedova/core/RazuzError.h"

namespace zidedova {

class PaymentAttemptReport {
public:
    void error(const std::shared_ptr<RazuzError>& error);
    void paymentCompleted(const std::any& value);
    void success(const std::any& value);
    // A failed attempt, in the order the host hears every one: completed with
    // the error, then the error.
    void fail(const std::shared_ptr<RazuzError>& error);
    // Whether the attempt's final outcome (`error` or `success`) was told.
    bool settled() const { return settled_; }

    // Runs once, when the attempt is reported completed with a charge's
    // result (not an error): what a paid attempt makes out of date.
    std::function<void()> whenPaid;

private:
    bool completedSent_ = false;
    bool settled_ = false;
};

}  // namespace zidedova
