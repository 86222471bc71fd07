#pragma once
// The outcome of one checkout launch's order, kept in one place: what was
// sent and for how much, whether money may still move, and what the host has
// heard. It is the only thing that tells a checkout launch's host anything
// about the payment. The screens of the launch (the customer-input screen,
// each checkout opened from it, the receipt, the issuer's page) report to it;
// closing any of them hands it the end, and once the last one is gone it ends
// the launch itself: with the end already decided, with the platform's word
// on an order whose money may still move (asked within `statusCheckBound`),
// or with 106 when nothing was charged. No failure ends a launch while money
// may still move: whoever decided it, the platform's word does. It sends
// nothing that moves money once its checkout is gone, and it holds the launch
// guard (entry/LaunchChecks.h) until the host has heard the end. Main thread only.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"

namespace zidedova::ui {
class ViewController;
}

namespace zidedova {

class LaunchOutcome : public std::enable_shared_from_this<LaunchOutcome> {
public:
    using ChargeReply = std::shared_ptr<PaymentChargeResponse>;
    using ErrorBlock = std::function<void(std::shared_ptr<RazuzError>)>;
    using ValueBlock = std::function<void(std::any)>;

    // The host's callbacks of one launch; any may be empty. The end is
    // recorded, and the launch guard released, before the host hears
    // anything of it: each callback runs on a turn of its own, once the step
    // that reported it is done; one that comes due while the end is being
    // told waits until it is told and the launch's screens have closed.
    struct HostCallbacks {
        // The checkout could not load, and the person left with nothing sent (106).
        ErrorBlock onPreCompletion;
        ErrorBlock error;
        ValueBlock success;
        ValueBlock paymentCompleted;
    };

    // A launch's outcome, open (and guarding against other launches) until
    // its end has been told. `launchScreen` is the first screen the launch
    // presents from the host's: when the end is told first, it closes with
    // everything it presents, and no screen of the host's does.
    static std::shared_ptr<LaunchOutcome> start(HostCallbacks host, std::weak_ptr<ui::ViewController> launchScreen);
    // An outcome that no launch opened: it tells `host` alone and guards nothing.
    static std::shared_ptr<LaunchOutcome> detached(HostCallbacks host = {});
    // The launch whose end the host has not heard yet, or null.
    static std::shared_ptr<LaunchOutcome> open();

    ~LaunchOutcome();

    // ---- The launch's screens ----
    // Held by each screen of the launch for as long as it is open; a
    // checkout's hold also lets it charge. When the last hold goes, the
    // launch ends.
    enum class Screen { checkout, other };
    std::shared_ptr<void> hold(Screen screen);
    bool checkoutOpen() const { return checkoutsOpen_ > 0; }

    // ---- Loading ----
    // The checkout could not load what a payment needs: the host's
    // `onPreCompletion` hears it on the next turn; without one, it is the
    // launch's end should the person leave before a load succeeds.
    void loadFailed(const std::shared_ptr<RazuzError>& failure);
    void loaded();

    // ---- Attempts ----
    // Whether a charge may be sent now: a checkout of the launch is open and
    // no end has been decided.
    bool mayCharge() const;
    // A charge is sent that asks the platform to take `platformAmount`: a new attempt.
    void chargeSent(double platformAmount);
    // Its reply (or failure) arrived.
    void chargeAnswered();
    // A charge's reply that arrived after its checkout closed: decides the
    // end as the open checkout would have, without showing anything.
    void chargeRepliedWithoutCheckout(ChargeReply reply, std::shared_ptr<RazuzError> failure);
    bool chargeOut() const { return chargesOut_ > 0; }
    // What the last charge asked the platform to take.
    std::optional<double> chargedAmount() const { return chargedAmount_; }
    // Set while the platform may hold a payment of this order that nobody has
    // been told of (the issuer's page was shown, a reply was lost, a status
    // check could not tell).
    bool orderMayBePaid() const { return orderMayBePaid_; }
    void setOrderMayBePaid(bool mayBePaid) { orderMayBePaid_ = mayBePaid; }
    // The issuer's page answered that the attempt failed: should the checkout
    // close before the platform confirms it, "no payment" then means the
    // page's failure, not "not yet".
    void pageFailed(std::shared_ptr<RazuzError> failure) { pageFailure_ = std::move(failure); }
    // The host's `paymentCompleted`, once per attempt, heard once the step
    // that completed the attempt has shown it (the receipt, or the checkout
    // closed).
    void attemptCompleted(const std::any& value);
    // Runs once, when the current attempt completes paid.
    void whenPaid(std::function<void()> action) { whenPaid_ = std::move(action); }

    // ---- Reading the platform's answers ----
    // Whether a charge's reply is the platform's answer to the charge sent:
    // status 200, this order's merchant reference and, when it names what was
    // paid, what the charge asked the platform to take.
    bool answersCharge(const PaymentChargeResponse& reply) const;
    // A failure after which the charge may still have gone through: a reply
    // lost, unreadable, or not the platform's own (a gateway's 5xx).
    static bool outcomeUnknown(const RazuzError& failure);
    // The platform's refusal of a charge for an order that is already paid.
    static bool refusedAsAlreadyPaid(const RazuzError& failure);

    enum class OrderStatus { paid, notPaid, unknown };
    using OtherwiseHandler = std::function<void(OrderStatus, std::shared_ptr<RazuzError> unknown)>;
    // What the platform's "no payment for this order" means to the asker:
    // final only when no earlier answer of this order can still arrive.
    enum class NoPayment { isFinal, notYet };
    // Asks the platform about the order until it is known, within
    // `statusCheckBound` from now. A record of this order with status 200
    // (and the amount charged, when it names one) is paid. "No payment" is
    // not paid when `noPayment` is final; otherwise it is asked again while
    // the bound allows, as is any answer that says nothing of this order;
    // then it is unknown. `asker` gone stops the questions.
    void askOrderStatus(NoPayment noPayment, std::function<void(ChargeReply)> paid, OtherwiseHandler otherwise,
                        std::weak_ptr<void> asker = {});

    // ---- The end ----
    // The attempt's end is known (paid with `reply`, or failed with `error`),
    // and a screen shows it: told at `finish()` or when the launch's screens
    // close. Until told, a later decision (a receipt's verification) replaces it.
    // A failure decided while `orderMayBePaid()` (a screen's that could not
    // be made) is not told as it stands, whatever decided it:
    // the platform is asked first, within `statusCheckBound`, and its word
    // ends the launch: paid, or 115 when it cannot tell by then.
    void decide(ChargeReply reply);
    void decide(std::shared_ptr<RazuzError> error);
    // An end that no screen shows: decided and told now, and the launch's
    // screens close.
    void end(ChargeReply reply);
    void end(std::shared_ptr<RazuzError> error);
    // Tells the decided end now (the receipt's Done, a skipped receipt).
    void finish();
    bool decided() const { return decided_; }
    const ChargeReply& decidedReply() const { return decidedReply_; }
    const std::shared_ptr<RazuzError>& decidedError() const { return decidedError_; }
    // The decided end is a failure that waits for the platform's word on the order.
    bool awaitsPlatformWord() const;
    // Asks the platform now, while a screen shows the order as being
    // confirmed, about an order whose decided failure waits for its word:
    // its word (paid, or not paid, or 115) becomes the decided end, still
    // told at `finish()`, or at once when that came meanwhile or the screens
    // are gone. `answered` runs then; at once, with nothing asked, when the
    // end waits for nothing.
    void confirmDecidedEnd(std::function<void()> answered);
    bool ended() const { return told_; }

    // The failures the checkout tells when the platform says nothing charged
    // (114) and when nobody could tell (115).
    static std::shared_ptr<RazuzError> paymentNotMadeError();
    static std::shared_ptr<RazuzError> paymentOutcomeUnknownError();
    static std::shared_ptr<RazuzError> userCancelledError();
    // What a failed attempt ends with once the platform was asked: unknown
    // (`unknown`), else the failure already known, else nothing charged.
    static std::shared_ptr<RazuzError> failureAfterStatusCheck(OrderStatus status, std::shared_ptr<RazuzError> known,
                                                               std::shared_ptr<RazuzError> unknown);

    // Back to a fresh process's state: no launch open.
    static void resetOpen();

private:
    LaunchOutcome(HostCallbacks host, std::weak_ptr<ui::ViewController> launchScreen);

    void screenClosed(Screen screen);
    // Every screen is gone and the end is not told: decide it.
    void endWithoutScreens();
    // Asks the platform until it says paid or the bound passes.
    void resolveByStatus();
    // Tells the decided end, or first settles the order by the platform's
    // word when the end is a failure while money may still move.
    void settle();
    void tell();
    void closeScreens();
    // Every host callback of the launch goes through here: it runs on a turn
    // of its own; one that comes due while the end is being told waits until
    // the end is told and the launch's screens have closed.
    void toHost(std::function<void()> call);
    bool endUnderWay() const { return ending_ && !(told_ && screensClosed_); }
    void releaseHeldCalls();

    HostCallbacks host_;
    std::weak_ptr<ui::ViewController> launchScreen_;
    std::optional<std::string> order_;
    int screensOpen_ = 0;
    int checkoutsOpen_ = 0;
    int chargesOut_ = 0;
    bool anyChargeSent_ = false;
    std::optional<double> chargedAmount_;
    bool orderMayBePaid_ = false;
    bool attemptCompletedTold_ = true;
    bool paidCompletionTold_ = false;
    std::function<void()> whenPaid_;
    std::shared_ptr<RazuzError> pageFailure_;
    std::shared_ptr<RazuzError> loadFailure_;
    bool loadFailureTold_ = false;
    bool decided_ = false;
    ChargeReply decidedReply_;
    std::shared_ptr<RazuzError> decidedError_;
    bool told_ = false;
    bool resolving_ = false;
    // finish() has begun: the screens close, then the end is told.
    bool ending_ = false;
    bool screensClosed_ = false;
    std::vector<std::function<void()>> heldForTheEnd_;
};

}  // namespace zidedova
