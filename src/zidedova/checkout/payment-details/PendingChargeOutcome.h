#pragma once
// A checkout closed while its charge waited for the reply: its view model is
// kept until that reply, whose outcome then goes straight to the host, once.
// A success reaches `paymentCompleted` and `success` (no receipt: nothing is
// on screen to show it over); a failure reaches `error` (the view model has
// already told `paymentCompleted`); a reply that asks for 3-D Secure, which
// can no longer be shown, reaches `error` as an unfinished payment.
//
// A checkout closed while the platform may hold a payment nobody was told of
// (its issuer's page was answering, or a status check could not tell) is
// resolved: the platform is asked about the order until it says paid, or
// until the status check's bound has passed, and the host hears once: paid,
// or that the outcome is not known (ErrorCode::paymentOutcomeUnknown).
// Either way, launches are refused until the host has heard.

#include <memory>

namespace zidedova {

class PaymentDetailsViewModel;

class PendingChargeOutcome {
public:
    static void keep(std::shared_ptr<PaymentDetailsViewModel> viewModel);
    static void resolve(std::shared_ptr<PaymentDetailsViewModel> viewModel);
    // How many closed checkouts wait for their outcome.
    static size_t count();
};

}  // namespace zidedova
