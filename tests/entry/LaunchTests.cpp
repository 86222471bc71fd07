#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <set>
#include <string>

#include "tests/entry/EntryFixture.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/ui-kit/CustomerInputViewController.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

std::shared_ptr<RazuzLaunchModel> launchModel(bool skipCustomerInput) {
    auto model = std::make_shared<RazuzLaunchModel>(
        std::make_shared<LaunchCustomerModel>("Mona", "mona@example.com", "01000000000", "profile-1"),
        std::make_shared<LaunchMerchantModel>("M-1", "ref-1", "secure-key"), std::nullopt, std::nullopt);
    model->skipCustomerInput = skipCustomerInput;
    return model;
}

void pushOutcomes(int64_t errorCode) {
    auto& helper = FrameworkHelper::shared();
    helper.error.onNext(std::make_shared<RazuzError>(errorCode, "failed", std::nullopt));
    helper.success.onNext(std::any(std::string("done")));
    helper.paymentCompleted.onNext(std::any(std::string("attempt")));
}

}  // namespace

using CheckoutLaunch = EntryTest;

TEST_F(CheckoutLaunch, SkippingCustomerInputPresentsTheCheckoutAtOnceThenReportsSuccess) {
    for (bool withModel : {false, true}) {
        SCOPED_TRACE(withModel ? "launch model that skips" : "no launch model");
        CheckoutCallbacks callbacks;
        std::shared_ptr<StandInPaymentDetails> shownWhenCompleted;
        auto completion = callbacks.completion.block();
        auto observe = [&](std::optional<RazuzSDKStatusCode> code) {
            shownWhenCompleted = presentedBy<StandInPaymentDetails>(host);
            completion(code);
        };
        FrameworkHelper::shared().launchAnonymousSDK(
            host, false, false, std::nullopt, nullptr, withModel ? launchModel(true) : nullptr, "http://h/", "ar-eg",
            "USD", true, true, observe, callbacks.preCompletion.block(), callbacks.error.block(),
            callbacks.paymentCompleted.block(), callbacks.success.block());

        auto screen = presentedBy<StandInPaymentDetails>(host);
        ASSERT_TRUE(screen);
        EXPECT_EQ(shownWhenCompleted, screen);  // the screen was up when the host heard of it
        EXPECT_FALSE(screen->avlMode);
        EXPECT_TRUE(screen->anonymousMode);
        EXPECT_EQ(screen->appearedAnimated, true);  // isAnimating false still animates
        EXPECT_EQ(FrameworkHelper::shared().baseController.lock(), host);
        ASSERT_EQ(callbacks.completion.count(), 1u);
        EXPECT_EQ(callbacks.completion.calls[0], RazuzSDKStatusCode::success);
        ui.drain();
        EXPECT_EQ(callbacks.total(), 1u);

        screen->dismiss(false);
        ui.drain();
    }
}

TEST_F(CheckoutLaunch, CustomerInputComesFirstAndTheCheckoutOpensOverItOnContinue) {
    CheckoutCallbacks callbacks;
    launchCheckout(callbacks, launchModel(false));

    auto input = presentedBy<CustomerInputViewController>(host);
    ASSERT_TRUE(input);
    EXPECT_EQ(FrameworkHelper::shared().baseController.lock(), input);
    EXPECT_FALSE(input->presentedViewController());

    continueAs(*input, "not an address", "01000000000");  // refused by the screen: nothing opens
    EXPECT_FALSE(input->presentedViewController());
    EXPECT_EQ(callbacks.total(), 0u);

    EXPECT_ACCEPTED(ui.replaceText(ui.find<ui::TextField>("Email"), ""));
    EXPECT_ACCEPTED(ui.replaceText(ui.find<ui::TextField>("Mobile Number"), ""));
    continueAs(*input, "new@example.com", "01234567890");
    auto screen = presentedBy<StandInPaymentDetails>(input);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->appearedAnimated, true);
    EXPECT_TRUE(screen->anonymousMode);
    EXPECT_EQ(SDKInitializeModel::shared().customer->customerEmail, "new@example.com");
    ASSERT_EQ(callbacks.completion.count(), 1u);
    EXPECT_EQ(callbacks.completion.calls[0], RazuzSDKStatusCode::success);

    // The streams are bound from the continue action on.
    pushOutcomes(114);
    ui.drain();
    EXPECT_EQ(callbacks.error.count(), 1u);
    EXPECT_EQ(callbacks.success.count(), 1u);
    EXPECT_EQ(callbacks.paymentCompleted.count(), 1u);
    EXPECT_EQ(callbacks.preCompletion.count(), 0u);
}

TEST_F(CheckoutLaunch, ContinuingAgainAfterTheCheckoutClosesStillReportsEachOutcomeOnce) {
    CheckoutCallbacks callbacks;
    launchCheckout(callbacks, launchModel(false));
    auto input = presentedBy<CustomerInputViewController>(host);
    ASSERT_TRUE(input);
    continueAs(*input, "new@example.com", "01234567890");
    ASSERT_TRUE(presentedBy<StandInPaymentDetails>(input));

    // The checkout closes the way it does when a payment is over: the
    // customer-input screen it was presented from is shown again.
    FrameworkHelper::shared().baseController.lock()->dismiss(true);
    ui.drain();
    ASSERT_EQ(host->presentedViewController(), input);
    ASSERT_FALSE(input->presentedViewController());

    EXPECT_ACCEPTED(ui.tap("Continue"));
    ASSERT_TRUE(presentedBy<StandInPaymentDetails>(input));
    EXPECT_EQ(callbacks.completion.count(), 2u);  // the checkout came up twice

    pushOutcomes(114);
    ui.drain();
    EXPECT_EQ(callbacks.error.count(), 1u);
    EXPECT_EQ(callbacks.success.count(), 1u);
    EXPECT_EQ(callbacks.paymentCompleted.count(), 1u);
}

TEST_F(CheckoutLaunch, CancellingTheCustomerInputClosesItAndTellsTheHostNothing) {
    CheckoutCallbacks callbacks;
    launchCheckout(callbacks, launchModel(false));
    auto input = presentedBy<CustomerInputViewController>(host);
    ASSERT_TRUE(input);
    EXPECT_ACCEPTED(ui.tap("Cancel"));
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_EQ(callbacks.total(), 0u);
}

TEST_F(CheckoutLaunch, MissingCheckoutScreenReports204AndStillBindsTheStreams) {
    for (bool unregistered : {true, false}) {
        SCOPED_TRACE(unregistered ? "scene not registered" : "scene of another class");
        if (unregistered)
            ui::Storyboard::unregisterScene("Merchant", "PaymentDetailsViewController");
        else
            replaceWithPlainController("Merchant", "PaymentDetailsViewController");

        CheckoutCallbacks callbacks;
        launchCheckout(callbacks);
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_EQ(callbacks.completion.count(), 0u);
        ASSERT_EQ(callbacks.preCompletion.count(), 1u);
        const auto& failure = callbacks.preCompletion.calls[0];
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->errorCode, 204);
        EXPECT_EQ(failure->message, "Requested Controller Not Found");
        EXPECT_FALSE(failure->networkError);

        pushOutcomes(104);
        ui.drain();
        ASSERT_EQ(callbacks.error.count(), 1u);
        EXPECT_EQ(callbacks.error.calls[0]->errorCode, 104);
        EXPECT_EQ(std::any_cast<std::string>(callbacks.success.calls.at(0)), "done");
        EXPECT_EQ(std::any_cast<std::string>(callbacks.paymentCompleted.calls.at(0)), "attempt");
        EXPECT_EQ(callbacks.total(), 4u);
    }
}

TEST_F(CheckoutLaunch, SecondCheckoutLaunchTakesOverTheStreams) {
    CheckoutCallbacks first;
    CheckoutCallbacks second;
    launchCheckout(first);
    presentedBy<ui::ViewController>(host)->dismiss(false);
    launchCheckout(second);

    pushOutcomes(114);
    ui.drain();
    EXPECT_EQ(first.total(), 1u);  // its completion only
    EXPECT_EQ(second.error.count(), 1u);
    EXPECT_EQ(second.success.count(), 1u);
    EXPECT_EQ(second.paymentCompleted.count(), 1u);
}

TEST_F(CheckoutLaunch, BeneficiaryWalletLaunchAfterACheckoutReachesOnlyItsOwnCallbacksAndNeverAsksForContacts) {
    CheckoutCallbacks checkout;
    CheckoutCallbacks wallet;
    launchCheckout(checkout);
    presentedBy<ui::ViewController>(host)->dismiss(false);
    launchAVL(wallet, launchModel(false));

    auto screen = presentedBy<StandInPaymentDetails>(host);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->avlMode);
    EXPECT_FALSE(screen->anonymousMode);
    EXPECT_EQ(wallet.completion.count(), 1u);

    pushOutcomes(114);
    ui.drain();
    EXPECT_EQ(checkout.total(), 1u);  // its completion only
    EXPECT_EQ(wallet.error.count(), 1u);
    EXPECT_EQ(wallet.success.count(), 1u);
    EXPECT_EQ(wallet.paymentCompleted.count(), 1u);
}

TEST_F(CheckoutLaunch, EachLaunchStoresItsOwnSettings) {
    auto& configuration = RazuzSDKConfigurationManager::shared();
    auto reset = [&] {
        configuration.serverAddress = "http://old.example/";
        configuration.configurationsDictionary["serverAddress"] = std::string("https://plist.example/");
        configuration.appLanguage = "old";
        configuration.currency = "OLD";
        configuration.enable3Ds = false;
        configuration.authCaptureModePayment = true;
    };
    auto& helper = FrameworkHelper::shared();
    CheckoutCallbacks checkout;
    CardCallbacks card;

    reset();
    helper.launchAnonymousSDK(host, true, true, std::nullopt, nullptr, nullptr, std::nullopt, "ar-eg", std::nullopt,
                              true, false, {}, {}, {}, {}, {});
    EXPECT_EQ(configuration.serverAddress, std::nullopt);
    EXPECT_EQ(configuration.appLanguage, "ar-eg");
    EXPECT_EQ(configuration.currency, std::nullopt);
    EXPECT_TRUE(configuration.enable3Ds);
    EXPECT_FALSE(configuration.authCaptureModePayment);
    EXPECT_TRUE(SDKInitializeModel::shared().isMock);
    presentedBy<ui::ViewController>(host)->dismiss(false);

    reset();
    helper.launchAVL(host, true, true, std::nullopt, nullptr, nullptr, "http://new.example/", "en-gb", "USD", true, {},
                     {}, {}, {}, {});
    EXPECT_EQ(configuration.serverAddress, "http://new.example/");
    EXPECT_EQ(configuration.currency, "USD");
    EXPECT_TRUE(configuration.authCaptureModePayment);  // left as it was
    EXPECT_TRUE(SDKInitializeModel::shared().isMock);
    presentedBy<ui::ViewController>(host)->dismiss(false);

    for (bool manager : {false, true}) {
        SCOPED_TRACE(manager ? "card manager" : "card tokenizer");
        reset();
        SDKInitializeModel::shared().isMock = true;
        auto launch = manager ? &FrameworkHelper::launchCardManager : &FrameworkHelper::launchCardTokenizer;
        (helper.*launch)(host, nullptr, "http://cards.example/", "en-gb", "USD", true, card.error.block(),
                         card.addedCard.block(), card.dismiss());
        EXPECT_EQ(configuration.serverAddress, "http://cards.example/");
        EXPECT_EQ(configuration.appLanguage, "en-gb");
        EXPECT_EQ(configuration.currency, "OLD");  // not stored by the card launches
        EXPECT_TRUE(configuration.enable3Ds);
        EXPECT_TRUE(configuration.authCaptureModePayment);
        EXPECT_FALSE(SDKInitializeModel::shared().isMock);
        EXPECT_EQ(helper.baseController.lock(), host);
        presentedBy<ui::ViewController>(host)->dismiss(false);
    }
    ui.drain();
}

using CardLaunch = EntryTest;

TEST_F(CardLaunch, TokenizerOpensTheAddCardScreenWiredToTheHostsCallbacks) {
    CardCallbacks callbacks;
    FrameworkHelper::shared().launchCardTokenizer(host, nullptr, "http://h/", "en-gb", "EGP", false,
                                                  callbacks.error.block(), callbacks.addedCard.block(),
                                                  callbacks.dismiss());
    auto screen = presentedBy<StandInAddCard>(host);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->appearedAnimated, true);
    EXPECT_TRUE(screen->isCardTokenizer);
    EXPECT_EQ(screen->setupCalls, 1);
    EXPECT_EQ(screen->nibName, "");
    ASSERT_TRUE(screen->successBlock);
    screen->successBlock();  // an empty action

    SavedCard card;
    card.token = "tok-1";
    screen->addedNewCard(card);
    screen->errorBlock(std::make_shared<RazuzError>(110, "bad card", std::nullopt));
    screen->dismissBlock();
    ASSERT_EQ(callbacks.addedCard.count(), 1u);
    EXPECT_EQ(callbacks.addedCard.calls[0].token, "tok-1");
    ASSERT_EQ(callbacks.error.count(), 1u);
    EXPECT_EQ(callbacks.error.calls[0]->errorCode, 110);
    EXPECT_EQ(callbacks.dismissals, 1);
}

TEST_F(CardLaunch, ManagerOpensTheSavedCardsScreenAndEndsTheCheckoutSubscriptions) {
    CheckoutCallbacks checkout;
    launchCheckout(checkout);
    presentedBy<ui::ViewController>(host)->dismiss(false);

    CardCallbacks callbacks;
    FrameworkHelper::shared().launchCardManager(host, nullptr, "http://h/", "en-gb", "EGP", false,
                                                callbacks.error.block(), callbacks.addedCard.block(),
                                                callbacks.dismiss());
    auto screen = presentedBy<StandInSavedCards>(host);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->appearedAnimated, true);
    SavedCard card;
    card.lastFourDigits = "4242";
    screen->onAddNewCard(card);
    screen->errorBlock(nullptr);
    ASSERT_EQ(callbacks.addedCard.count(), 1u);
    EXPECT_EQ(callbacks.addedCard.calls[0].lastFourDigits, "4242");
    EXPECT_EQ(callbacks.error.count(), 1u);

    pushOutcomes(114);
    ui.drain();
    EXPECT_EQ(checkout.total(), 1u);  // its completion only
    EXPECT_EQ(callbacks.error.count(), 1u);
}

TEST_F(CardLaunch, ScreensOtherThanTheCheckoutThatCannotBeMadeCallNothing) {
    struct Case {
        const char* storyboard;
        const char* identifier;
    };
    for (auto c : {Case{"Merchant", "CustomerInputViewController"}, Case{"CardDetails", "AddCardViewController"},
                   Case{"CardDetails", "SavedCardsViewController"}}) {
        for (bool unregistered : {true, false}) {
            SCOPED_TRACE(std::string(c.identifier) + (unregistered ? " not registered" : " of another class"));
            if (unregistered)
                ui::Storyboard::unregisterScene(c.storyboard, c.identifier);
            else
                replaceWithPlainController(c.storyboard, c.identifier);

            CheckoutCallbacks checkout;
            CardCallbacks card;
            auto& helper = FrameworkHelper::shared();
            if (std::string(c.identifier) == "CustomerInputViewController")
                launchCheckout(checkout, launchModel(false));
            else if (std::string(c.identifier) == "AddCardViewController")
                helper.launchCardTokenizer(host, nullptr, "http://h/", "en-gb", "EGP", false, card.error.block(),
                                           card.addedCard.block(), card.dismiss());
            else
                helper.launchCardManager(host, nullptr, "http://h/", "en-gb", "EGP", false, card.error.block(),
                                         card.addedCard.block(), card.dismiss());
            ui.drain();
            EXPECT_FALSE(host->presentedViewController());
            EXPECT_EQ(checkout.total(), 0u);
            EXPECT_EQ(card.error.count() + card.addedCard.count() + card.dismissals, 0u);
        }
    }
}

TEST(MerchantReferenceNumber, TenCharactersFromTheAlphabetEachOneReachable) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::set<char> seen;
    std::set<std::string> numbers;
    for (int i = 0; i < 500; ++i) {
        auto number = FrameworkHelper::shared().getMerchantReferenceNumber();
        ASSERT_EQ(number.size(), 10u);
        for (char c : number) {
            ASSERT_NE(alphabet.find(c), std::string::npos) << number;
            seen.insert(c);
        }
        numbers.insert(number);
    }
    EXPECT_EQ(seen.size(), alphabet.size());
    EXPECT_EQ(numbers.size(), 500u);
}
