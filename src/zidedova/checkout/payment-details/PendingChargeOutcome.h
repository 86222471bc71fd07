#pragma once
// A checkout closed while its charge waited for the reply: its view model is
// kept until that reply, whose outcome then goes straight to the host, once.
// A success reaches `paymentCompleted` and `success` (no receipt: nothing is
// on screen to show it over); a failure reaches `error` (the view model has
// already told `paymentCompleted`); a reply that asks for 3-D Secure, which
// can no longer be shown, reaches `error` as an unfinished payment.

#include <memory>

namespace zidedova {

class PaymentDetailsViewModel;

class PendingChargeOutcome {
public:
    static void keep(std::shared_ptr<PaymentDetailsViewModel> viewModel);
    // How many checkouts wait for their reply.
    static size_t count();
};

}  // namespace zidedova
