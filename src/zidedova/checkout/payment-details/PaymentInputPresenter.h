#pragma once
// What the checkout's confirmation asks of the screen that confirmed: the
// input it still lacks. The payment-details screen implements it.

#include <string>

namespace zidedova {

class PaymentInputPresenter {
public:
    virtual ~PaymentInputPresenter() = default;
    // "PayUsingCC" or "Credit Card": ask for the saved card's CVV; "VALU": ask
    // for the lender's one-time code. An answer of at least 3 characters goes
    // into the view model's `cvvForSelectedCard` or `otpForValUPayment` and the
    // confirmation runs again. Any other code shows nothing.
    virtual void showAlert(const std::string& paymentMethodCode) = 0;
};

}  // namespace zidedova
