#pragma once
// What the launches set on the screens they make. A launch makes a screen from
// its storyboard by name and talks to it only through these; a made controller
// that does not implement the matching one counts as not made.

#include <functional>
#include <memory>
#include <string>

#include "zidedova/core/RazuzError.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/ui-kit/LaunchOutcome.h"

namespace zidedova {

// The checkout screen ("Merchant" / "PaymentDetailsViewController").
class PaymentDetailsScreen {
public:
    virtual ~PaymentDetailsScreen() = default;

    // Always opposite: the beneficiary-wallet checkout, or the ordinary one.
    bool avlMode = false;
    bool anonymousMode = false;

    // Told once, when the checkout has what it needs to take a payment (the
    // merchant's data and, with a launch signature, the payment's start).
    std::function<void()> onReady;
    // The launch's outcome, which the checkout reports to (its load failures
    // too) and keeps open while it is; a checkout made without one tells nobody.
    virtual void attachOutcome(std::shared_ptr<LaunchOutcome> outcome) {
        launchHold_ = outcome->hold(LaunchOutcome::Screen::checkout);
    }

protected:
    std::shared_ptr<void> launchHold_;
};

// The add-card screen ("CardDetails" / "AddCardViewController").
class AddCardScreen {
public:
    virtual ~AddCardScreen() = default;

    bool isCardTokenizer = false;

    // Keeps the callbacks and builds the card-entry view (an empty nib name
    // selects the view's own layout). `addedNewCard` and `dismissBlock` end
    // the screen: each runs once it has closed.
    virtual void setupAddCardView(std::string nibName, std::function<void()> successBlock,
                                  std::function<void(std::shared_ptr<RazuzError>)> errorBlock,
                                  std::function<void(SavedCard)> addedNewCard, std::function<void()> dismissBlock) = 0;
};

// The saved-cards screen ("CardDetails" / "SavedCardsViewController").
class SavedCardsScreen {
public:
    virtual ~SavedCardsScreen() = default;

    std::function<void(std::shared_ptr<RazuzError>)> errorBlock;
    std::function<void(SavedCard)> onAddNewCard;
    // The person left the screen; it has closed when this runs.
    std::function<void()> dismissBlock;
};

}  // namespace zidedova
