#pragma once
// The one object through which a host starts the component: the checkout and
// card launches, the payment status check and merchant reference numbers.
// Every member a host can reach is one of these: the steps of a launch and
// what its screens share with it (ui-kit/LaunchChannels.h) are the component's.
//
// The launches run on the main queue's thread: called from another, one is
// refused with 121 (ErrorCode::notOnMainThread) through its error callback,
// on the main queue, with nothing shown or sent. checkPaymentStatus and
// getMerchantReferenceNumber may be called from any thread. A launch runs on
// copies of the objects the host passed, taken when it is called.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/core/RazuzSDKStatusCode.h"

namespace zidedova::ui {
class ViewController;
}  // namespace zidedova::ui

namespace zidedova {

class LaunchMerchantModel;
class LaunchOutcome;
class PaymentDetailsScreen;
class RazuzLaunchModel;
struct SavedCard;

class FrameworkHelper : public std::enable_shared_from_this<FrameworkHelper> {
public:
    using CompletionBlock = std::function<void(std::optional<RazuzSDKStatusCode>)>;
    using ErrorBlock = std::function<void(std::shared_ptr<RazuzError>)>;
    // An empty std::any is an absent value.
    using ValueBlock = std::function<void(std::any)>;
    using AddedCardBlock = std::function<void(SavedCard)>;
    using DismissBlock = std::function<void()>;

    // Made on first use, never replaced.
    static FrameworkHelper& shared();

    FrameworkHelper(const FrameworkHelper&) = delete;
    FrameworkHelper& operator=(const FrameworkHelper&) = delete;

    // The checkout, after the customer-input screen unless the launch model
    // skips it. `isAnimating`, `customViewNib` and `customViewController` have
    // no effect: every presentation is animated.
    void launchAnonymousSDK(std::shared_ptr<ui::ViewController> on, bool isAnimating, bool isMock,
                            std::optional<std::string> customViewNib,
                            std::shared_ptr<ui::ViewController> customViewController,
                            std::shared_ptr<RazuzLaunchModel> launchModel, std::optional<std::string> baseURL,
                            std::optional<std::string> appLanguage, std::optional<std::string> currency, bool enable3Ds,
                            bool authCaptureModePayment, CompletionBlock completionBlock,
                            ErrorBlock onPreCompletionHandler, ErrorBlock errorBlock,
                            ValueBlock onPaymentCompletedHandler, ValueBlock onSuccessHandler);

    // The checkout in beneficiary-wallet mode.
    void launchAVL(std::shared_ptr<ui::ViewController> on, bool isAnimating, bool isMock,
                   std::optional<std::string> customViewNib, std::shared_ptr<ui::ViewController> customViewController,
                   std::shared_ptr<RazuzLaunchModel> launchModel, std::optional<std::string> baseURL,
                   std::optional<std::string> appLanguage, std::optional<std::string> currency, bool enable3Ds,
                   CompletionBlock completionBlock, ErrorBlock onPreCompletionHandler, ErrorBlock errorBlock,
                   ValueBlock onPaymentCompletedHandler, ValueBlock onSuccessHandler);

    // The add-card screen in tokenizer mode.
    void launchCardTokenizer(std::shared_ptr<ui::ViewController> on, std::shared_ptr<RazuzLaunchModel> launchModel,
                             std::optional<std::string> baseURL, std::optional<std::string> appLanguage,
                             std::optional<std::string> currency, bool enable3Ds, ErrorBlock errorBlock,
                             AddedCardBlock onAddedNewCard, DismissBlock dismissBlock);

    // The saved-cards screen.
    void launchCardManager(std::shared_ptr<ui::ViewController> on, std::shared_ptr<RazuzLaunchModel> launchModel,
                           std::optional<std::string> baseURL, std::optional<std::string> appLanguage,
                           std::optional<std::string> currency, bool enable3Ds, ErrorBlock errorBlock,
                           AddedCardBlock onAddedNewCard, DismissBlock dismissBlock);

    // Asks the server for the status of an order's payment; a copy of
    // `merchant` becomes the launch state's merchant, so it is refused (120)
    // while a launch is still open. From another thread, the check runs on
    // the main queue's next turn. On the main queue, `onSuccessHandler` gets the platform's
    // record of this order (a shared_ptr<PaymentChargeResponse> in the
    // std::any): status 200 paid, 202 waiting for the customer; `errorBlock`
    // gets anything else: the platform's "PAYMENT_NOT_FOUND" (no payment), a
    // failure, or 115 for an answer that is not about this order.
    void checkPaymentStatus(std::shared_ptr<LaunchMerchantModel> merchant, std::string orderRefNum,
                            ErrorBlock errorBlock, ValueBlock onSuccessHandler);

    // Ten characters from A-Z and 0-9, drawn from the operating system's random source.
    std::string getMerchantReferenceNumber() const;

private:
    FrameworkHelper() = default;
    // presentScreen's route (entry/HostScreens.cpp) takes the settings step of a launch.
    friend struct HostScreenRoute;

    // The settings step of a launch for a screen the host presents itself
    // (entry/HostScreens.h), as every launch does it: every earlier launch's
    // and presentation's bindings end, then the server, language, currency
    // and launch state are stored and `on` becomes the base controller.
    void prepareHostScreen(std::shared_ptr<ui::ViewController> on, std::shared_ptr<RazuzLaunchModel> launchModel,
                           bool isMock, std::optional<std::string> baseURL, std::optional<std::string> appLanguage,
                           std::optional<std::string> currency);
    // Opens the checkout screen for a new launch whose outcome reaches these
    // callbacks; the checkout launches use it.
    void launchPaymentDetails(bool avlMode, CompletionBlock completionBlock, ErrorBlock onPreCompletionHandler,
                              ErrorBlock errorBlock, ValueBlock onSuccessHandler, ValueBlock onPaymentCompletedHandler);

    // Back to a fresh process's state (resetSharedState, for tests): no
    // subscriptions, screen or callbacks kept. Not a host's call: an open
    // launch would never tell its end.
    void reset();

    struct Settings;
    void applySettings(const Settings& settings);
    static void reportRefusedLaunch(const std::shared_ptr<RazuzError>& error, const ErrorBlock& onPreCompletionHandler,
                                    const ErrorBlock& errorBlock);
    // Presents the checkout for the launch's `outcome`; null when it could not be made.
    std::shared_ptr<ui::ViewController> openPaymentDetails(bool avlMode, CompletionBlock completionBlock,
                                                           const std::shared_ptr<LaunchOutcome>& outcome);
    void presentPaymentDetails(const std::shared_ptr<ui::ViewController>& controller, PaymentDetailsScreen& screen,
                               bool avlMode, CompletionBlock completionBlock,
                               const std::shared_ptr<LaunchOutcome>& outcome);
    // Clears what the loyalty, shipping and checkout holders cached for one
    // customer when the launch state now names another merchant or customer.
    void resetCachesIfCustomerChanged();

    std::optional<std::vector<std::string>> cachesOwner_;
};

}  // namespace zidedova
