#pragma once
// Stand-in screens registered under the storyboard names the launches use, a
// host screen to launch from, and recorders for the host's callbacks.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/CallbackRecorder.h"
#include "tests/support/UIDriver.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/ui-kit/CustomerInputViewController.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/LaunchOutcome.h"
#include "zidedova/ui-kit/LaunchScreens.h"

namespace zidedova::test {

// Remembers whether it was last shown with animation.
class StandInScreen : public ui::ViewController {
public:
    void viewWillAppear(bool animated) override { appearedAnimated = animated; }
    std::optional<bool> appearedAnimated;
};

// Has what a payment needs as soon as it is shown, and lets go of its launch
// when it is dismissed, as the checkout does.
class StandInPaymentDetails : public StandInScreen, public PaymentDetailsScreen {
public:
    void viewDidAppear(bool animated) override {
        StandInScreen::viewDidAppear(animated);
        if (onReady) onReady();
    }
    void viewDidDisappear(bool animated) override {
        StandInScreen::viewDidDisappear(animated);
        if (isBeingDismissed()) launchHold_.reset();
    }
};

class StandInAddCard : public StandInScreen, public AddCardScreen {
public:
    void setupAddCardView(std::string nibName, std::function<void()> successBlock,
                          std::function<void(std::shared_ptr<RazuzError>)> errorBlock,
                          std::function<void(SavedCard)> addedNewCard, std::function<void()> dismissBlock) override {
        setupCalls++;
        this->nibName = std::move(nibName);
        this->successBlock = std::move(successBlock);
        this->errorBlock = std::move(errorBlock);
        this->addedNewCard = std::move(addedNewCard);
        this->dismissBlock = std::move(dismissBlock);
    }
    int setupCalls = 0;
    std::optional<std::string> nibName;
    std::function<void()> successBlock;
    std::function<void(std::shared_ptr<RazuzError>)> errorBlock;
    std::function<void(SavedCard)> addedNewCard;
    std::function<void()> dismissBlock;
};

class StandInSavedCards : public StandInScreen, public SavedCardsScreen {};

// The five callbacks of a checkout launch; a host may give no pre-completion callback.
struct CheckoutCallbacks {
    bool givesPreCompletion = true;
    Recorder<std::optional<RazuzSDKStatusCode>> completion;
    Recorder<std::shared_ptr<RazuzError>> preCompletion;
    Recorder<std::shared_ptr<RazuzError>> error;
    Recorder<std::any> paymentCompleted;
    Recorder<std::any> success;
    size_t total() const {
        return completion.count() + preCompletion.count() + error.count() + paymentCompleted.count() + success.count();
    }
    std::function<void(std::shared_ptr<RazuzError>)> preCompletionBlock() {
        return givesPreCompletion ? preCompletion.block() : nullptr;
    }
    // Where this host hears a launch that ended before any payment (106, 204).
    const Recorder<std::shared_ptr<RazuzError>>& endedUnpaid() const {
        return givesPreCompletion ? preCompletion : error;
    }
};

// The three callbacks of a card launch.
struct CardCallbacks {
    Recorder<std::shared_ptr<RazuzError>> error;
    Recorder<SavedCard> addedCard;
    int dismissals = 0;
    std::function<void()> dismiss() {
        return [this] { dismissals++; };
    }
};

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        // Made first: its first use fills the scene registries, which would
        // replace the stand-ins below.
        FrameworkHelper::shared();
        registerComponentScenes();  // the customer-input screen, as a person uses it
        registered_.emplace_back("Merchant", "CustomerInputViewController");
        registerStandIn<StandInPaymentDetails>("Merchant", "PaymentDetailsViewController");
        registerStandIn<StandInAddCard>("CardDetails", "AddCardViewController");
        registerStandIn<StandInSavedCards>("CardDetails", "SavedCardsViewController");
        host = std::make_shared<ui::ViewController>();
        ui.show(host);
    }

    void TearDown() override {
        for (auto& [storyboard, identifier] : registered_) ui::Storyboard::unregisterScene(storyboard, identifier);
        // The shared entry outlives the test: drop what this test's launches left in it.
        resetSharedState();
        ui.drain();
    }

    template <class Screen>
    void registerStandIn(const std::string& storyboard, const std::string& identifier) {
        ui::Storyboard::registerScene(storyboard, identifier, [] { return std::make_shared<Screen>(); });
        registered_.emplace_back(storyboard, identifier);
    }

    // A scene made as a plain controller, which is not the screen a launch expects.
    static void replaceWithPlainController(const std::string& storyboard, const std::string& identifier) {
        ui::Storyboard::registerScene(storyboard, identifier, [] { return std::make_shared<ui::ViewController>(); });
    }

    void launchCheckout(CheckoutCallbacks& callbacks, std::shared_ptr<RazuzLaunchModel> model = nullptr,
                        bool isAnimating = true) {
        FrameworkHelper::shared().launchAnonymousSDK(
            host, isAnimating, false, std::nullopt, nullptr, std::move(model), "http://127.0.0.1:1/", "en-gb", "EGP",
            false, false, callbacks.completion.block(), callbacks.preCompletionBlock(), callbacks.error.block(),
            callbacks.paymentCompleted.block(), callbacks.success.block());
    }

    void launchAVL(CheckoutCallbacks& callbacks, std::shared_ptr<RazuzLaunchModel> model = nullptr) {
        FrameworkHelper::shared().launchAVL(host, true, false, std::nullopt, nullptr, std::move(model),
                                            "http://127.0.0.1:1/", "en-gb", "EGP", false, callbacks.completion.block(),
                                            callbacks.preCompletionBlock(), callbacks.error.block(),
                                            callbacks.paymentCompleted.block(), callbacks.success.block());
    }

    // Types the contact details on the customer-input screen and continues.
    void continueAs(CustomerInputViewController& screen, const std::string& email, const std::string& mobile) {
        EXPECT_ACCEPTED(ui.type(screen.emailTextField.lock(), email));
        EXPECT_ACCEPTED(ui.type(screen.mobileNumberTextField.lock(), mobile));
        EXPECT_ACCEPTED(ui.tap(screen.loginBtn.lock()));
    }

    // The open checkout of the launch decides its end, as the checkout does
    // once a payment is over. With `finish` it tells it and closes, as the
    // checkout does when the person is done; otherwise it is told when the
    // checkout closes.
    static void checkoutDecides(std::shared_ptr<PaymentChargeResponse> paid, bool finish = true) {
        auto outcome = LaunchOutcome::open();
        ASSERT_TRUE(outcome);
        outcome->decide(std::move(paid));
        if (finish) finishCheckout(*outcome);
    }
    static void checkoutDecides(std::shared_ptr<RazuzError> failed, bool finish = true) {
        auto outcome = LaunchOutcome::open();
        ASSERT_TRUE(outcome);
        outcome->decide(std::move(failed));
        if (finish) finishCheckout(*outcome);
    }
    static void finishCheckout(LaunchOutcome& outcome) {
        outcome.finish();
        if (auto base = LaunchChannels::shared().baseController.lock()) base->dismiss(true);
    }

    template <class T>
    std::shared_ptr<T> presentedBy(const std::shared_ptr<ui::ViewController>& presenter) const {
        return std::dynamic_pointer_cast<T>(presenter->presentedViewController());
    }

    UIDriver ui;
    std::shared_ptr<ui::ViewController> host;

private:
    std::vector<std::pair<std::string, std::string>> registered_;
};

}  // namespace zidedova::test
