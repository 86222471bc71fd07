#include "zidedova/ui-kit/LaunchOutcome.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/PreparedRequest.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/services/PaymentInfo.h"
#include "zidedova/services/PaymentStatusAnswer.h"

namespace zidedova {

namespace {

std::shared_ptr<LaunchOutcome>& openLaunch() {
    static std::shared_ptr<LaunchOutcome> open;
    static const bool registered = SharedStateRegistry::add("LaunchOutcome", [] { LaunchOutcome::resetOpen(); });
    (void)registered;
    return open;
}

// Every launch's outcome that may still tell its host something.
std::vector<std::weak_ptr<LaunchOutcome>>& liveOutcomes() {
    static std::vector<std::weak_ptr<LaunchOutcome>> live;
    return live;
}

// What the host hears runs on a turn of its own, once the step that reported
// it has done everything it does (recorded the end, shown the receipt or
// closed the checkout, released the launch guard) and what that step queued
// has run too (the launch's screens closing): the host finds the component
// as that step left it, and whatever its callback does (launch its next
// order, check a status, dismiss its screen, throw) changes nothing the
// component decided. Two things heard run in the order they were reported.
// (The launches hand over callbacks that already go through callHost.)
void deliverToHost(std::function<void()> call) {
    runOnMainQueue([call = std::move(call)]() mutable { runOnMainQueue(std::move(call)); });
}

// The order a launch charges: the launch's merchant reference number.
std::optional<std::string> launchOrder() {
    const auto& merchant = SDKInitializeModel::shared().merchant;
    if (!merchant || !merchant->merchantRefNum || merchant->merchantRefNum->empty()) return std::nullopt;
    return merchant->merchantRefNum;
}

// Whether a reply or record is the platform's word on `order`: status 200 and its merchant reference.
bool speaksOfOrder(const PaymentChargeResponse& reply, const std::optional<std::string>& order) {
    return reply.statusCode == 200 && order && reply.merchantRefNumber == order;
}

// A failure that is already the platform's word on the order: it was asked
// until the bound and could not tell (the component's own 115).
bool unknownAfterAsking(const RazuzError& failure) {
    return failure.errorCode == rawValue(ErrorCode::paymentOutcomeUnknown) && !failure.describedByPlatform &&
           !failure.platformCode && !failure.httpStatus && !failure.networkError;
}

std::shared_ptr<RazuzError> unfinishedPaymentError() {
    return std::make_shared<RazuzError>(rawValue(ErrorCode::failed),
                                        std::string("The payment was not completed: the checkout was closed "
                                                    "before its authentication"),
                                        std::nullopt);
}

// Attempts in a row that may get no answer about the order before a pause.
constexpr int kQuickAttempts = 3;
// Between two questions whose answers said "not yet".
constexpr double kPauseBetweenChecks = 3;

// One status check of an order, over its attempts, until its deadline (on
// the queue's clock). Every attempt puts the question as it was first built.
struct StatusQuestion {
    std::optional<std::string> order;
    PreparedRequest request;
    std::optional<double> charged;
    LaunchOutcome::NoPayment noPayment = LaunchOutcome::NoPayment::isFinal;
    double deadline = 0;
    int quickAttempts = 0;
    std::function<void(LaunchOutcome::ChargeReply)> paid;
    LaunchOutcome::OtherwiseHandler otherwise;
    bool hasAsker = false;
    std::weak_ptr<void> asker;

    bool abandoned() const { return hasAsker && asker.expired(); }
};

void ask(const std::shared_ptr<StatusQuestion>& question);

void unknownAtLast(const std::shared_ptr<StatusQuestion>& question) {
    question->otherwise(LaunchOutcome::OrderStatus::unknown, LaunchOutcome::paymentOutcomeUnknownError());
}

// Asks again after `pause` when the deadline allows, else the outcome is unknown.
void askAgain(const std::shared_ptr<StatusQuestion>& question, double pause) {
    auto& queue = dispatch::MainQueue::main();
    if (queue.clock().now() + pause >= question->deadline) {
        unknownAtLast(question);
        return;
    }
    if (pause <= 0) {
        ask(question);
        return;
    }
    queue.asyncAfter(pause, [question] {
        if (!question->abandoned()) ask(question);
    });
}

void ask(const std::shared_ptr<StatusQuestion>& question) {
    const double bound = RazuzSDKConfigurationManager::shared().statusCheckBound();
    const double remaining = question->deadline - dispatch::MainQueue::main().clock().now();
    // Each attempt gets its share of the bound, and never more than is left of it.
    const double timeout = std::min(bound / kQuickAttempts, remaining);
    if (!(timeout > 0)) {
        unknownAtLast(question);
        return;
    }
    ++question->quickAttempts;
    PaymentInfo::shared().askPaymentStatus(
        question->request, timeout,
        [question](LaunchOutcome::ChargeReply reply, std::shared_ptr<RazuzError> failure) {
            auto& q = *question;
            if (q.abandoned()) return;
            const auto status = paymentStatusOf(reply, failure, q.order, q.charged);
            if (status == PaymentStatus::noPayment) {
                if (q.noPayment == LaunchOutcome::NoPayment::isFinal) {
                    q.otherwise(LaunchOutcome::OrderStatus::notPaid, nullptr);
                    return;
                }
                // An earlier answer of the order may still reach the platform.
                q.quickAttempts = 0;
                askAgain(question, kPauseBetweenChecks);
                return;
            }
            // A request the platform holds for the customer (a wallet request,
            // a code to scan, a reference to pay at an outlet) ends as the
            // request's own reply would have: what the customer still pays.
            if (status == PaymentStatus::paid || status == PaymentStatus::waitingForCustomer) {
                // The order needs no further step of its own.
                reply->nextAction.reset();
                q.paid(reply);
                return;
            }
            if (status == PaymentStatus::anotherAmount) {
                // The platform's word, not asked again.
                q.otherwise(LaunchOutcome::OrderStatus::unknown, anotherAmountError(*reply->paymentAmount, *q.charged));
                return;
            }
            // No answer about this order (lost, not the platform's, another
            // order's record, no status): asked again while the bound allows.
            if (q.quickAttempts < kQuickAttempts) {
                askAgain(question, 0);
            } else if (q.noPayment == LaunchOutcome::NoPayment::notYet) {
                q.quickAttempts = 0;
                askAgain(question, kPauseBetweenChecks);
            } else {
                unknownAtLast(question);
            }
        });
}

}  // namespace

// ---- Making ----

LaunchOutcome::LaunchOutcome(HostCallbacks host, std::weak_ptr<ui::ViewController> launchScreen)
    : host_(std::move(host)), launchScreen_(std::move(launchScreen)), order_(launchOrder()) {}

LaunchOutcome::~LaunchOutcome() = default;

std::shared_ptr<LaunchOutcome> LaunchOutcome::start(HostCallbacks host, std::weak_ptr<ui::ViewController> launchScreen) {
    auto outcome = std::shared_ptr<LaunchOutcome>(new LaunchOutcome(std::move(host), std::move(launchScreen)));
    openLaunch() = outcome;
    auto& live = liveOutcomes();
    std::erase_if(live, [](const std::weak_ptr<LaunchOutcome>& entry) { return entry.expired(); });
    live.push_back(outcome);
    return outcome;
}

std::shared_ptr<LaunchOutcome> LaunchOutcome::detached(HostCallbacks host) {
    return std::shared_ptr<LaunchOutcome>(new LaunchOutcome(std::move(host), {}));
}

std::shared_ptr<LaunchOutcome> LaunchOutcome::open() { return openLaunch(); }

void LaunchOutcome::resetOpen() {
    openLaunch().reset();
    // A fresh process has no host to tell: what an earlier launch still
    // waits for (a reply, the platform's word) ends in silence.
    for (const auto& entry : liveOutcomes()) {
        if (auto outcome = entry.lock()) {
            outcome->host_ = {};
            outcome->told_ = true;
        }
    }
    liveOutcomes().clear();
}

// ---- Screens ----

std::shared_ptr<void> LaunchOutcome::hold(Screen screen) {
    ++screensOpen_;
    if (screen == Screen::checkout) ++checkoutsOpen_;
    std::weak_ptr<LaunchOutcome> weak = weak_from_this();
    return std::shared_ptr<void>(nullptr, [weak, screen](void*) {
        if (auto self = weak.lock()) self->screenClosed(screen);
    });
}

void LaunchOutcome::screenClosed(Screen screen) {
    --screensOpen_;
    if (screen == Screen::checkout) --checkoutsOpen_;
    if (told_) return;
    if (screensOpen_ <= 0) {
        endWithoutScreens();
        return;
    }
    // A checkout closed over the customer-input screen: an end it was showing is told now.
    if (!checkoutOpen() && decided_) finish();
}

void LaunchOutcome::endWithoutScreens() {
    if (told_ || resolving_) return;
    if (decided_) {
        settle();
        return;
    }
    // The reply on its way decides (chargeRepliedWithoutCheckout).
    if (chargeOut()) return;
    if (orderMayBePaid_) {
        resolveByStatus();
        return;
    }
    // Nothing that can still move money: the person left.
    if (loadFailure_) {
        end(loadFailure_);
    } else if (loadFailureTold_) {
        // The failure to load was the host's word on this launch.
        told_ = true;
        if (openLaunch().get() == this) openLaunch().reset();
    } else {
        end(userCancelledError());
    }
}

void LaunchOutcome::resolveByStatus() {
    resolving_ = true;
    auto self = shared_from_this();
    askOrderStatus(
        pageFailure_ ? NoPayment::isFinal : NoPayment::notYet,
        [self](ChargeReply record) {
            self->resolving_ = false;
            self->attemptCompleted(std::any(record));
            self->end(std::move(record));
        },
        [self](OrderStatus status, std::shared_ptr<RazuzError> unknown) {
            self->resolving_ = false;
            if (status == OrderStatus::notPaid) self->orderMayBePaid_ = false;
            auto error = failureAfterStatusCheck(status, self->pageFailure_, std::move(unknown));
            self->attemptCompleted(std::any(error));
            self->end(std::move(error));
        });
}

// ---- Loading ----

void LaunchOutcome::loadFailed(const std::shared_ptr<RazuzError>& failure) {
    if (told_) return;
    // With an earlier attempt's money still able to move, a failed load is
    // no end of its own: the platform's word is, once the screens are gone.
    if (host_.onPreCompletion && !orderMayBePaid_) {
        loadFailureTold_ = true;
        toHost([self = shared_from_this(), failure] {
            if (self->host_.onPreCompletion) self->host_.onPreCompletion(failure);
        });
    } else {
        loadFailure_ = failure;
    }
}

void LaunchOutcome::loaded() {
    loadFailure_.reset();
    loadFailureTold_ = false;
}

// ---- Attempts ----

bool LaunchOutcome::mayCharge() const { return checkoutOpen() && !decided_ && !told_ && !chargeOut(); }

void LaunchOutcome::chargeSent(double platformAmount) {
    ++chargesOut_;
    anyChargeSent_ = true;
    chargedAmount_ = platformAmount;
    attemptCompletedTold_ = false;
    whenPaid_ = nullptr;
    pageFailure_.reset();
    // Until its answer is read, the platform may take the money.
    orderMayBePaid_ = true;
}

void LaunchOutcome::chargeAnswered() {
    if (chargesOut_ > 0) --chargesOut_;
}

void LaunchOutcome::attemptCompleted(const std::any& value) {
    const auto* result = std::any_cast<ChargeReply>(&value);
    const bool paid = result && *result;
    // One completion per attempt; a payment found after its attempt was told
    // as failed or unknown is told once more, as paid.
    if (attemptCompletedTold_ && (!paid || paidCompletionTold_)) return;
    attemptCompletedTold_ = true;
    if (paid) {
        paidCompletionTold_ = true;
        orderMayBePaid_ = false;
        if (whenPaid_) std::exchange(whenPaid_, nullptr)();
    }
    // Heard once the step that completed the attempt has shown it: the
    // receipt is up, or the checkout has closed and the end is told.
    if (host_.paymentCompleted)
        toHost([self = shared_from_this(), value] {
            if (self->host_.paymentCompleted) self->host_.paymentCompleted(value);
        });
}

void LaunchOutcome::chargeRepliedWithoutCheckout(ChargeReply reply, std::shared_ptr<RazuzError> failure) {
    if (told_) return;
    if (!failure && reply && answersCharge(*reply)) {
        if (reply->nextAction) {
            // The issuer's page was never shown: the payment cannot have gone through.
            orderMayBePaid_ = false;
            auto error = unfinishedPaymentError();
            attemptCompleted(std::any(error));
            end(error);
            return;
        }
        attemptCompleted(std::any(reply));
        end(std::move(reply));
        return;
    }
    if (failure && !refusedAsAlreadyPaid(*failure) && !outcomeUnknown(*failure)) {
        orderMayBePaid_ = false;
        attemptCompleted(std::any(failure));
        end(std::move(failure));
        return;
    }
    orderMayBePaid_ = true;
    resolveByStatus();
}

// ---- Reading answers ----

bool LaunchOutcome::answersCharge(const PaymentChargeResponse& reply) const {
    return speaksOfOrder(reply, order_) && paidWhatWasCharged(reply, chargedAmount_);
}

bool LaunchOutcome::refusedAsAlreadyPaid(const RazuzError& failure) {
    // The platform's answer to a charge for an order that has already been paid.
    constexpr int64_t kAlreadyPaidCode = 409;
    return !failure.networkError && failure.errorCode == kAlreadyPaidCode;
}

bool LaunchOutcome::outcomeUnknown(const RazuzError& failure) {
    if (failure.networkError) {
        switch (*failure.networkError) {
        // The request never reached the platform.
        case NetworkError::NotConnectedToInternet:
        case NetworkError::InternationalRoamingOff:
        case NetworkError::NotReachedServer:
        case NetworkError::ConnectionRefused:
        case NetworkError::ServerCertificateUntrusted:
        case NetworkError::SecureConnectionFailed:
            return false;
        // Lost on the way back, too slow, unreadable, or of no known kind.
        case NetworkError::ConnectionLost:
        case NetworkError::IncorrectDataReturned:
        case NetworkError::TimedOut:
        case NetworkError::Unknown:
            return true;
        }
        return true;
    }
    // A gateway's or a server's failure is no refusal of the platform's: the
    // charge may have gone through behind it.
    if (failure.httpStatus && *failure.httpStatus >= 500) return true;
    // The platform refuses in its own words or with its own code.
    if (failure.describedByPlatform || failure.platformCode) return false;
    // A reply without them, or one that came but could not be read.
    return failure.httpStatus.has_value() || (failure.errorCode == rawValue(ErrorCode::responseCouldNotBeParsed) &&
                                              failure.message == rawValue(ErrorMessages::responseCouldNotBeParsed));
}

void LaunchOutcome::askOrderStatus(NoPayment noPayment, std::function<void(ChargeReply)> paid,
                                   OtherwiseHandler otherwise, std::weak_ptr<void> asker) {
    if (!order_) {
        otherwise(OrderStatus::unknown, paymentOutcomeUnknownError());
        return;
    }
    // Built once: a launch state changed meanwhile changes nothing of it.
    const bool hasAsker = !asker.expired();
    auto question = std::make_shared<StatusQuestion>(StatusQuestion{
        .order = order_,
        .request = PaymentInfo::paymentStatusQuestion(order_),
        .charged = chargedAmount_,
        .noPayment = noPayment,
        .deadline =
            dispatch::MainQueue::main().clock().now() + RazuzSDKConfigurationManager::shared().statusCheckBound(),
        .quickAttempts = 0,
        .paid = std::move(paid),
        .otherwise = std::move(otherwise),
        .hasAsker = hasAsker,
        .asker = std::move(asker),
    });
    ask(question);
}

// ---- The end ----

void LaunchOutcome::decide(ChargeReply reply) {
    if (told_) return;
    decided_ = true;
    decidedReply_ = std::move(reply);
    decidedError_.reset();
    orderMayBePaid_ = false;
}

void LaunchOutcome::decide(std::shared_ptr<RazuzError> error) {
    if (told_) return;
    decided_ = true;
    decidedReply_.reset();
    decidedError_ = std::move(error);
}

void LaunchOutcome::end(ChargeReply reply) {
    decide(std::move(reply));
    finish();
}

void LaunchOutcome::end(std::shared_ptr<RazuzError> error) {
    decide(std::move(error));
    finish();
}

void LaunchOutcome::finish() {
    if (!decided_ || told_) return;
    // The screens close before the host hears, so that it may present its own.
    ending_ = true;
    closeScreens();
    settle();
}

bool LaunchOutcome::awaitsPlatformWord() const {
    return !told_ && decidedError_ && orderMayBePaid_ && !unknownAfterAsking(*decidedError_);
}

void LaunchOutcome::confirmDecidedEnd(std::function<void()> answered) {
    if (!awaitsPlatformWord() || resolving_ || chargeOut()) {
        if (answered) answered();
        return;
    }
    resolving_ = true;
    auto self = shared_from_this();
    // Not held by the screen that shows it: once asked, the question is
    // answered, and the end it decides is told, also when the screens go first.
    auto settled = [self, answered = std::move(answered)](auto word) {
        self->resolving_ = false;
        self->attemptCompleted(std::any(word));
        self->decide(std::move(word));
        if (self->ending_ || self->screensOpen_ <= 0) self->finish();
        if (answered) answered();
    };
    askOrderStatus(
        pageFailure_ ? NoPayment::isFinal : NoPayment::notYet, [settled](ChargeReply record) { settled(record); },
        [self, settled](OrderStatus status, std::shared_ptr<RazuzError> unknown) {
            if (status == OrderStatus::notPaid) self->orderMayBePaid_ = false;
            settled(failureAfterStatusCheck(status, self->pageFailure_, std::move(unknown)));
        });
}

void LaunchOutcome::settle() {
    if (told_ || resolving_) return;
    // A failure decided while money may still move (a screen's that could
    // not be made) says nothing of the payment: the
    // platform's word on the order ends the launch instead.
    if (awaitsPlatformWord()) {
        // The reply on its way decides (chargeRepliedWithoutCheckout).
        if (chargeOut()) return;
        resolveByStatus();
        return;
    }
    tell();
}

void LaunchOutcome::tell() {
    if (told_) return;
    told_ = true;
    // The end is fixed and on its way: nothing of this launch depends on the
    // launch state any more, and the host may launch its next order as soon
    // as it hears.
    if (openLaunch().get() == this) openLaunch().reset();
    releaseHeldCalls();
    // Read when delivered: a launch silenced meanwhile (a fresh process's state) tells nothing.
    auto self = shared_from_this();
    if (decidedReply_ || !decidedError_) {
        toHost([self, reply = decidedReply_] {
            if (self->host_.success) self->host_.success(reply ? std::any(reply) : std::any());
        });
        return;
    }
    // The person left before anything was charged: heard where a launch's
    // cancellation is (the checkout's pre-completion callback, if any).
    const bool cancelled = decidedError_->errorCode == rawValue(ErrorCode::userCancelled);
    auto callback = cancelled && host_.onPreCompletion ? &HostCallbacks::onPreCompletion : &HostCallbacks::error;
    toHost([self, callback, error = decidedError_] {
        if (const auto& told = self->host_.*callback) told(error);
    });
}

void LaunchOutcome::toHost(std::function<void()> call) {
    // Whether it must wait is judged when it comes due: the step that ends
    // the launch may be the one that reported it, or one it queued.
    deliverToHost([weak = weak_from_this(), call = std::move(call)]() mutable {
        auto self = weak.lock();
        if (self && self->endUnderWay()) {
            self->heldForTheEnd_.push_back(std::move(call));
            return;
        }
        call();
    });
}

void LaunchOutcome::releaseHeldCalls() {
    if (endUnderWay()) return;
    // Each on a turn of its own, in the order they came due.
    for (auto& call : std::exchange(heldForTheEnd_, {})) runOnMainQueue(std::move(call));
}

void LaunchOutcome::closeScreens() {
    // The launch's screens go with its end (the customer-input screen too):
    // none of them could pay this order again. Maybe told while a screen is
    // being taken down: the rest close on the queue's next turn.
    auto screen = launchScreen_.lock();
    if (!screen || !screen->presentingViewController()) {
        screensClosed_ = true;
        releaseHeldCalls();
        return;
    }
    // From its presenter, so that the whole chain goes; only the screen this
    // launch presented, and only while it is still presented: never a screen
    // of the host's.
    runOnMainQueue([weak = launchScreen_, self = shared_from_this()] {
        auto screen = weak.lock();
        auto presenter = screen ? screen->presentingViewController() : nullptr;
        if (presenter && presenter->presentedViewController() == screen) presenter->dismiss(true);
        self->screensClosed_ = true;
        self->releaseHeldCalls();
    });
}

std::shared_ptr<RazuzError> LaunchOutcome::paymentNotMadeError() {
    return std::make_shared<RazuzError>(rawValue(ErrorCode::failed), std::string(rawValue(ErrorMessages::paymentNotMade)),
                                        std::nullopt);
}

std::shared_ptr<RazuzError> LaunchOutcome::paymentOutcomeUnknownError() {
    return std::make_shared<RazuzError>(rawValue(ErrorCode::paymentOutcomeUnknown),
                                        std::string(rawValue(ErrorMessages::paymentOutcomeUnknown)), std::nullopt);
}

std::shared_ptr<RazuzError> LaunchOutcome::userCancelledError() {
    return std::make_shared<RazuzError>(rawValue(ErrorCode::userCancelled),
                                        std::string(rawValue(ErrorMessages::userCancelled)), std::nullopt);
}

std::shared_ptr<RazuzError> LaunchOutcome::failureAfterStatusCheck(OrderStatus status,
                                                                   std::shared_ptr<RazuzError> known,
                                                                   std::shared_ptr<RazuzError> unknown) {
    if (status == OrderStatus::unknown) return unknown ? unknown : paymentOutcomeUnknownError();
    return known ? known : paymentNotMadeError();
}

}  // namespace zidedova
