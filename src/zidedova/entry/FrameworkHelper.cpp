/*
 * Starts the framework's launches for a host: the checkout (optionally behind a customer-input
 * screen), the card tokenizer and the card manager, plus a payment-status check and random
 * merchant references. A launch checks its thread and inputs and wraps the host's callbacks. Then
 * applySettings writes the shared configuration and launch state, drops the last launch's
 * subscriptions and clears the customer caches when the identity has changed. Screens come from
 * storyboards through makeScreen and are presented on the host's controller or on LaunchChannels'
 * base controller; each checkout launch starts a LaunchOutcome that carries its callbacks.
 */
#include "zidedova/core/FrameworkHelper.h"

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/entry/LaunchChecks.h"
#include "zidedova/platform/crypto/RandomBytes.h"
#include "zidedova/platform/dispatch/HostCallback.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/dispatch/MainThreadCheck.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/services/InstallmentPlansInfo.h"
#include "zidedova/services/PaymentInfo.h"
#include "zidedova/services/PaymentStatusAnswer.h"
#include "zidedova/ui-kit/CustomerInputViewController.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/LaunchOutcome.h"
#include "zidedova/ui-kit/LaunchScreens.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

constexpr const char* kMerchantStoryboard = "Merchant";
constexpr const char* kCardDetailsStoryboard = "CardDetails";

// Returns the owning pointer and a typed pointer into the same object. Both are null when the
// scene yields nothing or something of another type. The typed pointer stays valid only while the
// owning one is held.
template <class Screen>
std::pair<std::shared_ptr<ui::ViewController>, Screen*> makeScreen(const char* storyboard, const char* identifier) {
    auto controller = ui::Storyboard(storyboard).instantiateViewController(identifier);
    auto* screen = dynamic_cast<Screen*>(controller.get());
    if (!screen) return {nullptr, nullptr};
    return {std::move(controller), screen};
}

// The host's callbacks of a launch, each to be called through callHost.
template <class... Callbacks>
void guardHostCallbacks(Callbacks&... callbacks) {
    ((callbacks = hostCallback(std::move(callbacks))), ...);
}

std::string textOrEmpty(const std::optional<std::string>& text) { return text.value_or(""); }

std::shared_ptr<RazuzError> controllerNotFoundError() {
    return std::make_shared<RazuzError>(rawValue(RazuzSDKStatusCode::contollerNotFound),
                                        "Requested Controller Not Found", std::nullopt);
}

// Whose caches the loyalty and shipping holders keep: the merchant and the
// customer as the launch state names them now (the customer-input screen may
// have written the e-mail and mobile of an anonymous customer into its copy).
std::vector<std::string> currentCustomerIdentity() {
    const auto& state = SDKInitializeModel::shared();
    // Slots are merchant code, customer profile id, mobile and e-mail. A missing merchant or
    // customer leaves its slots empty, so "no customer" and "a customer whose three fields are all
    // absent" compare equal.
    std::vector<std::string> identity(4);
    if (state.merchant) identity[0] = textOrEmpty(state.merchant->merchantCode);
    if (state.customer) {
        identity[1] = textOrEmpty(state.customer->customerProfileId);
        identity[2] = textOrEmpty(state.customer->customerMobile);
        identity[3] = textOrEmpty(state.customer->customerEmail);
    }
    return identity;
}

}  // namespace

// Holds what applySettings writes. The launches fill it positionally, so the field order is what
// their brace lists depend on.
struct FrameworkHelper::Settings {
    std::shared_ptr<ui::ViewController> on;
    std::shared_ptr<RazuzLaunchModel> launchModel;
    bool isMock = false;
    std::optional<std::string> baseURL;
    std::optional<std::string> appLanguage;
    // Only when this is true does currency replace the configured one, even when currency is
    // absent; the card launches pass false and keep the earlier launch's currency.
    bool storesCurrency = false;
    std::optional<std::string> currency;
    bool enable3Ds = false;
    std::optional<bool> authCaptureModePayment;  // absent: left as it was
};

FrameworkHelper& FrameworkHelper::shared() {
    // Lives for the process; held by a shared_ptr so that actions can hold it weakly.
    static std::shared_ptr<FrameworkHelper>* instance = [] {
        // The launches make the component's screens from the registries: fill them once.
        registerComponentScenes();
        // Registered once, inside the static's initialiser, which C++ runs a single time even when
        // first calls race.
        SharedStateRegistry::add("FrameworkHelper", [] { (*instance)->reset(); });
        // Held by a heap shared_ptr that is never freed, so the helper survives static destruction
        // and weak_from_this has an owner to point at.
        return new std::shared_ptr<FrameworkHelper>(new FrameworkHelper());
    }();
    return **instance;
}

// Dropping cachesOwner_ means the next resetCachesIfCustomerChanged finds no owner and clears the
// customer caches whatever the identity.
void FrameworkHelper::reset() {
    LaunchChannels::shared().reset();
    LaunchOutcome::resetOpen();
    cachesOwner_.reset();
}

// Order matters here. SDKInitializeModel is configured before resetCachesIfCustomerChanged, which
// reads its merchant and customer; checking first would compare the previous launch's identity.
void FrameworkHelper::applySettings(const Settings& settings) {
    // An earlier launch's callbacks never hear what this launch's screens
    // report, and its screens' reads no longer hold connections.
    LaunchChannels::shared().disposeBag = rx::DisposeBag();
    BaseApiManager::cancelReads();
    auto& configuration = RazuzSDKConfigurationManager::shared();
    // Written even when absent, so a launch without baseURL or appLanguage clears the earlier
    // values.
    configuration.serverAddress = settings.baseURL;
    configuration.appLanguage = settings.appLanguage;
    if (settings.storesCurrency) configuration.currency = settings.currency;
    configuration.enable3Ds = settings.enable3Ds;
    if (settings.authCaptureModePayment) configuration.authCaptureModePayment = *settings.authCaptureModePayment;
    SDKInitializeModel::shared().configure(settings.launchModel, settings.isMock);
    resetCachesIfCustomerChanged();
    LaunchChannels::shared().baseController = settings.on;
}

// Clears the loyalty, shipping and instalment caches only when the identity differs from the one
// they were filled for. The first call, or a call after reset, finds no owner and always clears.
void FrameworkHelper::resetCachesIfCustomerChanged() {
    auto identity = currentCustomerIdentity();
    if (cachesOwner_ && *cachesOwner_ == identity) return;
    LoyaltyInfo::shared().resetCustomerState();
    ShippingInfo::shared().resetCustomerState();
    InstallmentPlansInfo::shared().resetCustomerState();
    cachesOwner_ = std::move(identity);
}

// Opens the customer-input screen, or goes straight to the checkout when the launch state says to
// skip customer input.
void FrameworkHelper::launchAnonymousSDK(std::shared_ptr<ui::ViewController> on, bool /*isAnimating*/, bool isMock,
                                         std::optional<std::string> /*customViewNib*/,
                                         std::shared_ptr<ui::ViewController> /*customViewController*/,
                                         std::shared_ptr<RazuzLaunchModel> launchModel,
                                         std::optional<std::string> baseURL, std::optional<std::string> appLanguage,
                                         std::optional<std::string> currency, bool enable3Ds,
                                         bool authCaptureModePayment, CompletionBlock completionBlock,
                                         ErrorBlock onPreCompletionHandler, ErrorBlock errorBlock,
                                         ValueBlock onPaymentCompletedHandler, ValueBlock onSuccessHandler) {
    // The thread check comes before the callbacks are wrapped, so it is given the unwrapped
    // callback. The pre-completion handler is preferred over the error block, as in
    // reportRefusedLaunch.
    if (refusedOffMainThread(onPreCompletionHandler ? onPreCompletionHandler : errorBlock)) return;
    guardHostCallbacks(completionBlock, onPreCompletionHandler, errorBlock, onPaymentCompletedHandler,
                       onSuccessHandler);
    // Refused inputs change no shared state, because this check runs before applySettings.
    if (auto refused = launchInputError(on, baseURL)) {
        reportRefusedLaunch(refused, onPreCompletionHandler, errorBlock);
        return;
    }
    // storesCurrency is true, so currency replaces the configured one; authCaptureModePayment is
    // always present and therefore always written.
    applySettings({on, std::move(launchModel), isMock, std::move(baseURL), std::move(appLanguage), true,
                   std::move(currency), enable3Ds, authCaptureModePayment});
    auto& channels = LaunchChannels::shared();
    channels.successCardBlock = onSuccessHandler;
    channels.errorCardBlock = errorBlock;
    channels.onPaymentCompletedBlock = onPaymentCompletedHandler;

    if (SDKInitializeModel::shared().skipCustomerInput) {
        // launchPaymentDetails starts its own LaunchOutcome, and completionBlock fires once that
        // checkout is ready.
        launchPaymentDetails(false, std::move(completionBlock), std::move(onPreCompletionHandler),
                             std::move(errorBlock), std::move(onSuccessHandler), std::move(onPaymentCompletedHandler));
        return;
    }

    auto [controller, screen] =
        makeScreen<CustomerInputViewController>(kMerchantStoryboard, "CustomerInputViewController");
    // No outcome has started yet, so the refusal goes straight to the host's callbacks.
    if (!screen) {
        reportRefusedLaunch(controllerNotFoundError(), onPreCompletionHandler, errorBlock);
        return;
    }
    // Every checkout opened from this screen pays the launch's one order, and
    // the launch ends when the last of its screens has closed.
    auto outcome = LaunchOutcome::start(
        {onPreCompletionHandler, errorBlock, onSuccessHandler, onPaymentCompletedHandler}, controller);
    // The customer-input screen keeps a hold, so the outcome stays open while the customer is
    // still on this screen and before any checkout exists.
    screen->launchHold = outcome->hold(LaunchOutcome::Screen::other);
    // Weak captures keep the button's closure from owning the helper or the outcome. Once the
    // outcome has ended, further taps do nothing.
    std::weak_ptr<FrameworkHelper> weakSelf = weak_from_this();
    std::weak_ptr<LaunchOutcome> weakOutcome = outcome;
    screen->loginBtnAction = [weakSelf, weakOutcome, completionBlock] {
        auto self = weakSelf.lock();
        auto outcome = weakOutcome.lock();
        if (!self || !outcome || outcome->ended()) return;
        // The customer may now be someone else than the caches belong to.
        self->resetCachesIfCustomerChanged();
        // The new checkout attaches to this launch's outcome instead of starting one. When the
        // scene is missing, only a toast is shown and no host callback is called.
        if (!self->openPaymentDetails(false, completionBlock, outcome))
            showToast(failureText(controllerNotFoundError()));
    };
    // presentPaymentDetails presents on the base controller, so this makes later checkouts appear
    // over the customer-input screen rather than over the host's screen.
    channels.baseController = controller;
    channels.openedScreen = controller;
    on->present(controller, true);
}

// Calls at most one of the two callbacks; when neither is given, the refusal reaches no one.
void FrameworkHelper::reportRefusedLaunch(const std::shared_ptr<RazuzError>& error,
                                          const ErrorBlock& onPreCompletionHandler, const ErrorBlock& errorBlock) {
    // The checkout's launch failures go where its missing screen is reported;
    // a host that gave no such callback hears of it through its error callback.
    if (onPreCompletionHandler)
        onPreCompletionHandler(error);
    else if (errorBlock)
        errorBlock(error);
}

// Settings for a host-presented screen: the configured enable3Ds is passed back unchanged and
// authCaptureModePayment is left as it is, while currency is written even when absent.
void FrameworkHelper::prepareHostScreen(std::shared_ptr<ui::ViewController> on,
                                        std::shared_ptr<RazuzLaunchModel> launchModel, bool isMock,
                                        std::optional<std::string> baseURL, std::optional<std::string> appLanguage,
                                        std::optional<std::string> currency) {
    applySettings({std::move(on), std::move(launchModel), isMock, std::move(baseURL), std::move(appLanguage), true,
                   std::move(currency), RazuzSDKConfigurationManager::shared().enable3Ds, std::nullopt});
}

// Checkout in AVL mode with no customer-input step. Unlike the anonymous launch, it leaves
// authCaptureModePayment as configured and sets only the success and error channels.
void FrameworkHelper::launchAVL(std::shared_ptr<ui::ViewController> on, bool /*isAnimating*/, bool isMock,
                                std::optional<std::string> /*customViewNib*/,
                                std::shared_ptr<ui::ViewController> /*customViewController*/,
                                std::shared_ptr<RazuzLaunchModel> launchModel, std::optional<std::string> baseURL,
                                std::optional<std::string> appLanguage, std::optional<std::string> currency,
                                bool enable3Ds, CompletionBlock completionBlock, ErrorBlock onPreCompletionHandler,
                                ErrorBlock errorBlock, ValueBlock onPaymentCompletedHandler,
                                ValueBlock onSuccessHandler) {
    if (refusedOffMainThread(onPreCompletionHandler ? onPreCompletionHandler : errorBlock)) return;
    guardHostCallbacks(completionBlock, onPreCompletionHandler, errorBlock, onPaymentCompletedHandler,
                       onSuccessHandler);
    if (auto refused = launchInputError(on, baseURL)) {
        reportRefusedLaunch(refused, onPreCompletionHandler, errorBlock);
        return;
    }
    applySettings({on, std::move(launchModel), isMock, std::move(baseURL), std::move(appLanguage), true,
                   std::move(currency), enable3Ds, std::nullopt});
    auto& channels = LaunchChannels::shared();
    channels.successCardBlock = onSuccessHandler;
    channels.errorCardBlock = errorBlock;
    launchPaymentDetails(true, std::move(completionBlock), std::move(onPreCompletionHandler), std::move(errorBlock),
                         std::move(onSuccessHandler), std::move(onPaymentCompletedHandler));
}

// Shared by both checkout launches: makes the checkout screen, starts a new LaunchOutcome with the
// four callbacks, presents the screen and records it as the opened screen.
void FrameworkHelper::launchPaymentDetails(bool avlMode, CompletionBlock completionBlock,
                                           ErrorBlock onPreCompletionHandler, ErrorBlock errorBlock,
                                           ValueBlock onSuccessHandler, ValueBlock onPaymentCompletedHandler) {
    if (refusedOffMainThread(onPreCompletionHandler ? onPreCompletionHandler : errorBlock)) return;
    guardHostCallbacks(completionBlock, onPreCompletionHandler, errorBlock, onSuccessHandler,
                       onPaymentCompletedHandler);
    auto [controller, screen] = makeScreen<PaymentDetailsScreen>(kMerchantStoryboard, "PaymentDetailsViewController");
    if (!screen) {
        reportRefusedLaunch(controllerNotFoundError(), onPreCompletionHandler, errorBlock);
        return;
    }
    // The outcome is tied to the controller and takes the four callbacks by move, so nothing below
    // may use them.
    auto outcome = LaunchOutcome::start({std::move(onPreCompletionHandler), std::move(errorBlock),
                                         std::move(onSuccessHandler), std::move(onPaymentCompletedHandler)},
                                        controller);
    presentPaymentDetails(controller, *screen, avlMode, std::move(completionBlock), outcome);
    LaunchChannels::shared().openedScreen = controller;
}

// Called from the customer-input screen. It reuses the given outcome, presents nothing when the
// scene is missing, and returns null so the caller can report the failure.
std::shared_ptr<ui::ViewController> FrameworkHelper::openPaymentDetails(bool avlMode, CompletionBlock completionBlock,
                                                                        const std::shared_ptr<LaunchOutcome>& outcome) {
    auto [controller, screen] = makeScreen<PaymentDetailsScreen>(kMerchantStoryboard, "PaymentDetailsViewController");
    if (!screen) return nullptr;
    presentPaymentDetails(controller, *screen, avlMode, std::move(completionBlock), outcome);
    return controller;
}

void FrameworkHelper::presentPaymentDetails(const std::shared_ptr<ui::ViewController>& controller,
                                            PaymentDetailsScreen& screen, bool avlMode, CompletionBlock completionBlock,
                                            const std::shared_ptr<LaunchOutcome>& outcome) {
    // The two modes are always set as opposites: a checkout is either AVL or anonymous.
    screen.avlMode = avlMode;
    screen.anonymousMode = !avlMode;
    screen.attachOutcome(outcome);
    // The checkout is up once it has loaded what a payment needs.
    screen.onReady = [completionBlock = std::move(completionBlock)] {
        // completionBlock is moved into this closure, so the host hears success only when the
        // screen calls onReady.
        if (completionBlock) completionBlock(RazuzSDKStatusCode::success);
    };
    // baseController is held weakly; if it has gone, the checkout is made and attached to its
    // outcome but never shown.
    if (auto base = LaunchChannels::shared().baseController.lock()) base->present(controller, true);
}

// Reports every failure to errorBlock alone, runs with isMock false, and keeps the earlier
// launch's currency because storesCurrency is false.
void FrameworkHelper::launchCardTokenizer(std::shared_ptr<ui::ViewController> on,
                                          std::shared_ptr<RazuzLaunchModel> launchModel,
                                          std::optional<std::string> baseURL, std::optional<std::string> appLanguage,
                                          std::optional<std::string> /*currency*/, bool enable3Ds,
                                          ErrorBlock errorBlock, AddedCardBlock onAddedNewCard,
                                          DismissBlock dismissBlock) {
    if (refusedOffMainThread(errorBlock)) return;
    guardHostCallbacks(errorBlock, onAddedNewCard, dismissBlock);
    if (auto refused = launchInputError(on, baseURL)) {
        if (errorBlock) errorBlock(refused);
        return;
    }
    applySettings({on, std::move(launchModel), false, std::move(baseURL), std::move(appLanguage), false, std::nullopt,
                   enable3Ds, std::nullopt});
    auto [controller, screen] = makeScreen<AddCardScreen>(kCardDetailsStoryboard, "AddCardViewController");
    if (!screen) {
        if (errorBlock) errorBlock(controllerNotFoundError());
        return;
    }
    screen->isCardTokenizer = true;
    screen->setupAddCardView(
        "", [] {}, std::move(errorBlock), std::move(onAddedNewCard), std::move(dismissBlock));
    LaunchChannels::shared().openedScreen = controller;
    if (on) on->present(controller, true);
}

// Follows the same steps as the card tokenizer, except that the saved-cards screen takes the
// callbacks as fields rather than through a setup call.
void FrameworkHelper::launchCardManager(std::shared_ptr<ui::ViewController> on,
                                        std::shared_ptr<RazuzLaunchModel> launchModel,
                                        std::optional<std::string> baseURL, std::optional<std::string> appLanguage,
                                        std::optional<std::string> /*currency*/, bool enable3Ds, ErrorBlock errorBlock,
                                        AddedCardBlock onAddedNewCard, DismissBlock dismissBlock) {
    if (refusedOffMainThread(errorBlock)) return;
    guardHostCallbacks(errorBlock, onAddedNewCard, dismissBlock);
    if (auto refused = launchInputError(on, baseURL)) {
        if (errorBlock) errorBlock(refused);
        return;
    }
    applySettings({on, std::move(launchModel), false, std::move(baseURL), std::move(appLanguage), false, std::nullopt,
                   enable3Ds, std::nullopt});
    auto [controller, screen] = makeScreen<SavedCardsScreen>(kCardDetailsStoryboard, "SavedCardsViewController");
    if (!screen) {
        if (errorBlock) errorBlock(controllerNotFoundError());
        return;
    }
    screen->errorBlock = std::move(errorBlock);
    screen->onAddNewCard = std::move(onAddedNewCard);
    screen->dismissBlock = std::move(dismissBlock);
    LaunchChannels::shared().openedScreen = controller;
    if (on) on->present(controller, true);
}

// Asks for an order's payment status under the given merchant and answers through one of the two
// callbacks. Because it overwrites the launch state's merchant, it is refused while another launch
// is open.
void FrameworkHelper::checkPaymentStatus(std::shared_ptr<LaunchMerchantModel> merchant, std::string orderRefNum,
                                         ErrorBlock errorBlock, ValueBlock onSuccessHandler) {
    // The merchant as it stands now, whatever the host does with its object later.
    if (merchant) merchant = std::make_shared<LaunchMerchantModel>(*merchant);
    // A host may ask from any thread: the check runs on the main queue, as
    // every request of the component does, and answers there.
    if (!dispatch::isMainThread()) {
        // Re-enters through the singleton on the main queue, where the thread check passes and the
        // rest runs; the callbacks are therefore wrapped only on that second pass.
        dispatch::MainQueue::main().async([merchant = std::move(merchant), orderRefNum = std::move(orderRefNum),
                                           errorBlock = std::move(errorBlock),
                                           onSuccessHandler = std::move(onSuccessHandler)]() mutable {
            FrameworkHelper::shared().checkPaymentStatus(std::move(merchant), std::move(orderRefNum),
                                                         std::move(errorBlock), std::move(onSuccessHandler));
        });
        return;
    }
    guardHostCallbacks(errorBlock, onSuccessHandler);
    // Nothing is sent to an address that is not the platform's.
    if (auto address = RazuzSDKConfigurationManager::shared().getServerAddress(); !isUsableServerAddress(address)) {
        if (errorBlock) errorBlock(statusCheckServerAddressError(address));
        return;
    }
    // The status request is built from the launch state's merchant: an open
    // checkout would go on to charge under the merchant and order asked about.
    if (auto busy = anotherLaunchOpenError()) {
        if (errorBlock) errorBlock(busy);
        return;
    }
    // Overwrites the launch state's merchant with the copy made above.
    SDKInitializeModel::shared().merchant = std::move(merchant);
    // The question is built now, once: a launch made before its answer
    // comes changes nothing of what a retry asks.
    PaymentInfo::shared().verifyPaymentStatus(
        orderRefNum, 1,
        [order = orderRefNum, errorBlock = std::move(errorBlock), onSuccessHandler = std::move(onSuccessHandler)](
            std::shared_ptr<PaymentChargeResponse> reply, std::shared_ptr<RazuzError> failure) {
            // The host judges the amount of the order's record itself.
            switch (paymentStatusOf(reply, failure, order, std::nullopt)) {
            // The order's record: status 200 paid, 202 waiting for the customer.
            case PaymentStatus::paid:
            case PaymentStatus::waitingForCustomer:
                // The reply is handed over inside std::any, so the host must any_cast it back to
                // std::shared_ptr<PaymentChargeResponse>.
                if (onSuccessHandler) onSuccessHandler(std::any(std::move(reply)));
                return;
            case PaymentStatus::noPayment:
                // The failure is passed on exactly as it came.
                if (errorBlock) errorBlock(std::move(failure));
                return;
            case PaymentStatus::anotherAmount:
            // Both cases fall through to the generic error below. For example, a reply with no
            // failure that paymentStatusOf cannot place ends as paymentOutcomeUnknown.
            case PaymentStatus::unknown:
                break;
            }
            // A failure as it came; a record that is not this order's status is no answer about it.
            if (!failure) {
                failure = std::make_shared<RazuzError>(rawValue(ErrorCode::paymentOutcomeUnknown),
                                                       std::string(rawValue(ErrorMessages::paymentOutcomeUnknown)),
                                                       std::nullopt);
            }
            if (errorBlock) errorBlock(std::move(failure));
        });
}

// Builds ten characters from 36 capital letters and digits, drawn from random bytes by rejection
// sampling.
std::string FrameworkHelper::getMerchantReferenceNumber() const {
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Bytes at or above the largest multiple of 36 are drawn again, so every
    // character is equally likely.
    constexpr unsigned limit = 256 - 256 % alphabet.size();
    std::string reference;
    reference.reserve(10);
    // Drawn a batch at a time: one call to the system for the usual reference.
    std::array<unsigned char, 16> pool;
    // Starting at the pool's end forces a fill on the first pass through the loop.
    size_t used = pool.size();
    while (reference.size() < 10) {
        if (used == pool.size()) {
            // With only 4 bytes in 256 rejected, 16 bytes usually cover all ten characters; a pool
            // that runs out is simply refilled.
            crypto::randomBytes(pool);
            used = 0;
        }
        unsigned char byte = pool[used++];
        if (byte >= limit) continue;
        // Example: byte 40 gives 40 % 36 = 4, the letter E; byte 253 is skipped.
        reference.push_back(alphabet[byte % alphabet.size()]);
    }
    return reference;
}

}  // namespace zidedova
