/*
 * Tests how the entry object's launches behave: the checkout, the beneficiary-wallet (AVL)
 * transfer, the card tokenizer and the card manager, plus the merchant reference numbers it
 * generates. Each test starts a launch through FrameworkHelper::shared() on the fixture's host
 * screen, finds what was presented with presentedBy, and drives those screens. It then runs
 * ui.drain() so that queued work is delivered before it counts the calls recorded by a
 * CheckoutCallbacks or CardCallbacks. Along the way it reads the process-wide LaunchChannels,
 * SDKInitializeModel and RazuzSDKConfigurationManager objects to see what a launch stored. Several
 * tests start a second launch to prove that an ended launch's callbacks hear nothing of a later
 * one.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/entry/EntryFixture.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/entry/HostScreens.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/ui-kit/CustomerInputViewController.h"
#include "zidedova/ui-kit/LaunchChannels.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// Builds a launch model with a fixed customer and merchant. With skipCustomerInput false, the
// customer-input screen comes first and the checkout opens over it. With true, the checkout is
// presented at once, as the first two tests show.
std::shared_ptr<RazuzLaunchModel> launchModel(bool skipCustomerInput) {
    auto model = std::make_shared<RazuzLaunchModel>(
        std::make_shared<LaunchCustomerModel>("Mona", "mona@example.com", "01000000000", "profile-1"),
        std::make_shared<LaunchMerchantModel>("M-1", "ref-1", "secure-key"), std::nullopt, std::nullopt);
    model->skipCustomerInput = skipCustomerInput;
    return model;
}

// What the component's streams carry serves the host screens it presents;
// none of it reaches a checkout launch's callbacks.
void pushIntoTheStreams() {
    // Tests call this after a launch and then check that the callback totals did not move. If the
    // stream values leaked into a launch's callbacks, those counts would rise by one per stream.
    LaunchChannels::shared().error.onNext(std::make_shared<RazuzError>(114, "failed", std::nullopt));
    LaunchChannels::shared().success.onNext(std::any(std::string("done")));
    LaunchChannels::shared().paymentCompleted.onNext(std::any(std::string("attempt")));
}

// A 200 reply whose merchant reference matches launchModel's merchant ("ref-1"). The given
// reference is what referenceOf later reads back from the success callback.
std::shared_ptr<PaymentChargeResponse> paid(const std::string& reference) {
    auto reply = std::make_shared<PaymentChargeResponse>();
    reply->statusCode = 200;
    reply->merchantRefNumber = "ref-1";
    reply->referenceNumber = reference;
    return reply;
}

// Code 114 is the one the error-callback assertions below expect after a declined payment.
std::shared_ptr<RazuzError> declined() { return std::make_shared<RazuzError>(114, "Payment not made", std::nullopt); }

// The pointer form of any_cast returns null instead of throwing when the type differs. So a
// success value of any other type, or an empty pointer, gives nullopt, and a comparison with
// "REF-1" then fails cleanly.
std::optional<std::string> referenceOf(const std::any& value) {
    const auto* reply = std::any_cast<std::shared_ptr<PaymentChargeResponse>>(&value);
    if (!reply || !*reply) return std::nullopt;
    return (*reply)->referenceNumber;
}

// The one call a launch that ended before any payment makes: `code` with `message`.
void expectOneUnpaidEnd(const CheckoutCallbacks& callbacks, int64_t code, const std::string& message) {
    const auto& heard = callbacks.endedUnpaid();
    // Asserted before indexing so that a missing call stops the check instead of reading calls[0]
    // out of range.
    ASSERT_EQ(heard.count(), 1u);
    ASSERT_TRUE(heard.calls[0]);
    EXPECT_EQ(heard.calls[0]->errorCode, code);
    EXPECT_EQ(heard.calls[0]->message, message);
    // An unpaid end caused by the person or by a missing screen is never flagged as a network
    // error.
    EXPECT_FALSE(heard.calls[0]->networkError);
}

void expectCancelled(const CheckoutCallbacks& callbacks) {
    // 106 is what the host hears when the flow is closed before any payment was made.
    expectOneUnpaidEnd(callbacks, 106, "User has cancelled the flow");
}

}  // namespace

using CheckoutLaunch = EntryTest;

TEST_F(CheckoutLaunch, SkippingCustomerInputPresentsTheCheckoutAtOnceAndClosingItUnpaidTells106) {
    // Runs twice: with no launch model at all, and with a model that skips customer input. Both
    // must present the checkout directly and behave the same.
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

        // Skipping customer input means the payment-details screen sits directly on the host, so
        // the host is the base controller (checked below).
        auto screen = presentedBy<StandInPaymentDetails>(host);
        ASSERT_TRUE(screen);
        EXPECT_EQ(shownWhenCompleted, screen);  // the screen was up when the host heard of it
        EXPECT_FALSE(screen->avlMode);
        EXPECT_TRUE(screen->anonymousMode);
        EXPECT_EQ(screen->appearedAnimated, true);  // isAnimating false still animates
        EXPECT_EQ(LaunchChannels::shared().baseController.lock(), host);
        // The completion fires once, with success, as soon as the checkout is shown, and before
        // anything is paid.
        ASSERT_EQ(callbacks.completion.count(), 1u);
        EXPECT_EQ(callbacks.completion.calls[0], RazuzSDKStatusCode::success);
        ui.drain();
        // Draining the queue delivers nothing more: the completion is still the only call.
        EXPECT_EQ(callbacks.total(), 1u);

        // The person closes it before paying.
        screen->dismiss(false);
        // The test drops its own references before draining, so nothing it holds keeps the closed
        // checkout alive while the end is delivered.
        screen.reset();
        shownWhenCompleted.reset();
        ui.drain();
        expectCancelled(callbacks);
        // Two calls in all: the completion and the 106 end.
        EXPECT_EQ(callbacks.total(), 2u);
    }
}

TEST_F(CheckoutLaunch, CustomerInputComesFirstAndTheCheckoutOpensOverItOnContinue) {
    CheckoutCallbacks callbacks;
    launchCheckout(callbacks, launchModel(false));

    // Without skipping, the customer-input screen is presented first and becomes the base
    // controller. The checkout is later presented on top of it, not on the host.
    auto input = presentedBy<CustomerInputViewController>(host);
    ASSERT_TRUE(input);
    EXPECT_EQ(LaunchChannels::shared().baseController.lock(), input);
    EXPECT_FALSE(input->presentedViewController());

    // An invalid email is refused by the screen itself, so no checkout opens and no callback
    // fires.
    continueAs(*input, "not an address", "01000000000");  // refused by the screen: nothing opens
    EXPECT_FALSE(input->presentedViewController());
    EXPECT_EQ(callbacks.total(), 0u);

    // The rejected values are cleared before entering new ones. EXPECT_ACCEPTED checks that the UI
    // driver took each edit.
    EXPECT_ACCEPTED(ui.replaceText(ui.find<ui::TextField>("Email"), ""));
    EXPECT_ACCEPTED(ui.replaceText(ui.find<ui::TextField>("Mobile Number"), ""));
    continueAs(*input, "new@example.com", "01234567890");
    auto screen = presentedBy<StandInPaymentDetails>(input);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->appearedAnimated, true);
    EXPECT_TRUE(screen->anonymousMode);
    // The email entered on the customer-input screen replaces the launch model's email in the
    // shared initialize model.
    EXPECT_EQ(SDKInitializeModel::shared().customer->customerEmail, "new@example.com");
    ASSERT_EQ(callbacks.completion.count(), 1u);
    EXPECT_EQ(callbacks.completion.calls[0], RazuzSDKStatusCode::success);
    pushIntoTheStreams();
    ui.drain();
    // The stream values pushed above do not reach this launch, so only the completion has been
    // heard.
    EXPECT_EQ(callbacks.total(), 1u);

    // The checkout's end is the launch's: both screens close, and the host hears it once.
    screen.reset();
    input.reset();
    // A paid decision ends the whole launch. Both the checkout and the customer-input screen under
    // it close, and success fires once with the reply, making two calls with the completion.
    checkoutDecides(paid("REF-1"));
    ui.drain();
    EXPECT_FALSE(host->presentedViewController());
    ASSERT_EQ(callbacks.success.count(), 1u);
    EXPECT_EQ(referenceOf(callbacks.success.calls[0]), "REF-1");
    EXPECT_EQ(callbacks.total(), 2u);
}

TEST_F(CheckoutLaunch, ASecondCheckoutFromTheCustomerInputBelongsToTheSameLaunchWhichEndsOnce) {
    CheckoutCallbacks callbacks;
    launchCheckout(callbacks, launchModel(false));
    auto input = presentedBy<CustomerInputViewController>(host);
    ASSERT_TRUE(input);
    continueAs(*input, "new@example.com", "01234567890");
    ASSERT_TRUE(presentedBy<StandInPaymentDetails>(input));

    // The person closes the checkout: the customer-input screen is shown again,
    // and the launch goes on.
    LaunchChannels::shared().baseController.lock()->dismiss(true);
    ui.drain();
    ASSERT_EQ(host->presentedViewController(), input);
    ASSERT_FALSE(input->presentedViewController());
    EXPECT_EQ(callbacks.total(), 1u);  // the completion only

    EXPECT_ACCEPTED(ui.tap("Continue"));
    ASSERT_TRUE(presentedBy<StandInPaymentDetails>(input));
    // Each time the checkout is presented, the completion fires again, so two presentations give
    // two completions.
    EXPECT_EQ(callbacks.completion.count(), 2u);  // the checkout came up twice

    // The second checkout shows a declined payment; the person closes it.
    checkoutDecides(declined(), /*finish*/ false);
    ui.drain();
    EXPECT_EQ(callbacks.total(), 2u);
    // Closing the checkout after a decline ends the launch with that 114 error instead of a 106.
    // That makes three calls: two completions and one error.
    LaunchChannels::shared().baseController.lock()->dismiss(true);
    input.reset();
    ui.drain();
    EXPECT_FALSE(host->presentedViewController());
    ASSERT_EQ(callbacks.error.count(), 1u);
    EXPECT_EQ(callbacks.error.calls[0]->errorCode, 114);
    EXPECT_EQ(callbacks.preCompletion.count(), 0u);  // no 106 for the first checkout's closing
    EXPECT_EQ(callbacks.total(), 3u);
}

TEST_F(CheckoutLaunch, CancellingTheCustomerInputClosesItAndTells106Once) {
    // The cancellation is checked the same way whether or not a pre-completion callback was
    // supplied.
    for (bool givesPreCompletion : {true, false}) {
        SCOPED_TRACE(givesPreCompletion ? "with a pre-completion callback" : "without one");
        CheckoutCallbacks callbacks;
        callbacks.givesPreCompletion = givesPreCompletion;
        launchCheckout(callbacks, launchModel(false));
        ASSERT_TRUE(presentedBy<CustomerInputViewController>(host));
        EXPECT_ACCEPTED(ui.tap("Cancel"));
        ui.drain();
        EXPECT_FALSE(host->presentedViewController());
        expectCancelled(callbacks);
        EXPECT_EQ(callbacks.total(), 1u);

        // Ended: the host's next launch opens, and the first hears nothing of it.
        CheckoutCallbacks next;
        // A new launch is accepted after the first ended. The first launch's set still shows only
        // its own single call afterwards.
        launchCheckout(next, launchModel(false));
        ASSERT_TRUE(presentedBy<CustomerInputViewController>(host));
        EXPECT_ACCEPTED(ui.tap("Cancel"));
        ui.drain();
        expectCancelled(next);
        EXPECT_EQ(callbacks.total(), 1u);
    }
}

TEST_F(CheckoutLaunch, AFirstScreenThatCannotBeMadeReports204AndLeavesNoLaunchOpen) {
    struct Case {
        const char* identifier;
        bool skipCustomerInput;
    };
    // Eight combinations: each first screen (payment details when skipping, customer input
    // otherwise) × missing or wrong class × with or without a pre-completion callback.
    for (auto c : {Case{"PaymentDetailsViewController", true}, Case{"CustomerInputViewController", false}}) {
        for (bool unregistered : {true, false}) {
            for (bool givesPreCompletion : {true, false}) {
                SCOPED_TRACE(std::string(c.identifier) + (unregistered ? " not registered" : " of another class") +
                             (givesPreCompletion ? ", with a pre-completion callback" : ", without one"));
                // Either the storyboard has no scene under that identifier, or the scene makes a
                // plain controller instead of the expected class. Both must fail in the same way.
                if (unregistered)
                    ui::Storyboard::unregisterScene("Merchant", c.identifier);
                else
                    replaceWithPlainController("Merchant", c.identifier);

                CheckoutCallbacks callbacks;
                callbacks.givesPreCompletion = givesPreCompletion;
                launchCheckout(callbacks, launchModel(c.skipCustomerInput));
                // Nothing is presented, and the launch ends at once with 204 and no completion.
                EXPECT_FALSE(host->presentedViewController());
                expectOneUnpaidEnd(callbacks, 204, "Requested Controller Not Found");
                pushIntoTheStreams();
                ui.drain();
                EXPECT_EQ(callbacks.total(), 1u);

                // Nothing of it stays open: the next launch is not refused as a second one.
                CheckoutCallbacks next;
                // A second launch gets the same 204 instead of being refused as a launch opened
                // while one is still running. This shows the failed launch left nothing open.
                launchCheckout(next, launchModel(c.skipCustomerInput));
                ui.drain();
                expectOneUnpaidEnd(next, 204, "Requested Controller Not Found");
                EXPECT_EQ(callbacks.total(), 1u);
            }
        }
    }
}

TEST_F(CheckoutLaunch, AnEarlierLaunchsCallbacksNeverHearALaterLaunch) {
    CheckoutCallbacks first;
    CheckoutCallbacks second;
    launchCheckout(first);
    // Dismissing the first checkout ends that launch with a 106 (checked at the end) before the
    // second launch starts.
    presentedBy<ui::ViewController>(host)->dismiss(false);
    launchCheckout(second);
    ASSERT_TRUE(presentedBy<StandInPaymentDetails>(host));

    pushIntoTheStreams();
    checkoutDecides(paid("REF-2"));
    ui.drain();
    ASSERT_EQ(second.success.count(), 1u);
    EXPECT_EQ(referenceOf(second.success.calls[0]), "REF-2");
    // Paid with "REF-2", the second launch hears only its own completion and success. The first
    // keeps its completion and its own 106, so each set has two calls.
    EXPECT_EQ(second.total(), 2u);  // its completion and its success
    expectCancelled(first);
    EXPECT_EQ(first.total(), 2u);  // its completion and its own closing
}

TEST_F(CheckoutLaunch, BeneficiaryWalletLaunchAfterACheckoutReachesOnlyItsOwnCallbacksAndNeverAsksForContacts) {
    CheckoutCallbacks checkout;
    CheckoutCallbacks wallet;
    launchCheckout(checkout);
    presentedBy<ui::ViewController>(host)->dismiss(false);
    // Even with a model that does not skip customer input, the wallet launch presents payment
    // details directly. It sets AVL mode and leaves anonymous mode off.
    launchAVL(wallet, launchModel(false));

    auto screen = presentedBy<StandInPaymentDetails>(host);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->avlMode);
    EXPECT_FALSE(screen->anonymousMode);
    EXPECT_EQ(wallet.completion.count(), 1u);

    screen.reset();
    pushIntoTheStreams();
    // The decline ends the wallet launch: its screen closes, and it records two calls (completion
    // plus error 114). The earlier checkout still holds only its own two calls.
    checkoutDecides(declined());
    ui.drain();
    EXPECT_FALSE(host->presentedViewController());
    ASSERT_EQ(wallet.error.count(), 1u);
    EXPECT_EQ(wallet.error.calls[0]->errorCode, 114);
    EXPECT_EQ(wallet.total(), 2u);
    expectCancelled(checkout);
    EXPECT_EQ(checkout.total(), 2u);
}

TEST_F(CheckoutLaunch, EachLaunchStoresItsOwnSettings) {
    auto& configuration = RazuzSDKConfigurationManager::shared();
    // Puts old values into every setting a launch might write, including a serverAddress in the
    // configuration dictionary. This shows a launch with no server address does not fall back to
    // either the old value or the dictionary entry.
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
    // The checkout stores every setting it was given, even an absent server or currency (nullopt
    // replaces the old values). It also stores the mock flag.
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
    // The wallet launch stores its server and currency but does not touch authCaptureModePayment.
    EXPECT_EQ(configuration.serverAddress, "http://new.example/");
    EXPECT_EQ(configuration.currency, "USD");
    EXPECT_TRUE(configuration.authCaptureModePayment);  // left as it was
    EXPECT_TRUE(SDKInitializeModel::shared().isMock);
    presentedBy<ui::ViewController>(host)->dismiss(false);

    for (bool manager : {false, true}) {
        SCOPED_TRACE(manager ? "card manager" : "card tokenizer");
        reset();
        // The mock flag is set beforehand to show that a card launch clears it.
        SDKInitializeModel::shared().isMock = true;
        // Both card launches share one signature, so a member-function pointer lets one loop body
        // run either.
        auto launch = manager ? &FrameworkHelper::launchCardManager : &FrameworkHelper::launchCardTokenizer;
        (helper.*launch)(host, nullptr, "http://cards.example/", "en-gb", "USD", true, card.error.block(),
                         card.addedCard.block(), card.dismiss());
        EXPECT_EQ(configuration.serverAddress, "http://cards.example/");
        EXPECT_EQ(configuration.appLanguage, "en-gb");
        // Card launches store the server and language but leave the currency as it was ("OLD").
        EXPECT_EQ(configuration.currency, "OLD");  // not stored by the card launches
        EXPECT_TRUE(configuration.enable3Ds);
        EXPECT_TRUE(configuration.authCaptureModePayment);
        EXPECT_FALSE(SDKInitializeModel::shared().isMock);
        EXPECT_EQ(LaunchChannels::shared().baseController.lock(), host);
        presentedBy<ui::ViewController>(host)->dismiss(false);
    }
    // Runs whatever the dismissals queued while the test is still running.
    ui.drain();
}

// The end closes the screens the launch presented, never the host's: here a
// checkout's charge is answered after the host closed the checkout and put
// up a sheet of its own.
TEST_F(CheckoutLaunch, AnEndToldAfterTheHostClosedTheCheckoutLeavesTheHostsOwnSheet) {
    CheckoutCallbacks callbacks;
    launchCheckout(callbacks);
    // LaunchOutcome::open() gives the open launch's outcome. chargeSent(45) marks a charge as in
    // flight, so the launch waits for that charge's reply instead of treating a close as a
    // cancellation.
    auto outcome = LaunchOutcome::open();
    ASSERT_TRUE(outcome);
    outcome->chargeSent(45);
    host->dismiss(false);
    ui.drain();
    // With a charge still pending, the host closing the checkout produces no 106: the total stays
    // at the completion only.
    EXPECT_EQ(callbacks.total(), 1u);  // the charge's reply decides

    auto sheet = std::make_shared<ui::ViewController>();
    ASSERT_TRUE(host->present(sheet, false));
    // The platform's decline: no money can move any more.
    outcome->chargeAnswered();
    outcome->setOrderMayBePaid(false);
    // The decline is reported after the host put up its own sheet. The error 114 reaches the host,
    // and the sheet stays presented.
    outcome->end(declined());
    ui.drain();
    ASSERT_EQ(callbacks.error.count(), 1u);
    EXPECT_EQ(callbacks.error.calls[0]->errorCode, 114);
    EXPECT_EQ(host->presentedViewController(), sheet);
}

// The host replaces its window's root under a loaded checkout and lets its
// old screen go: the launch ends once, and nothing of the checkout stays in
// the window to take the new root's touches.
TEST_F(CheckoutLaunch, ReplacingTheWindowsRootUnderALoadedCheckoutLeavesTheNewRootInReach) {
    CheckoutCallbacks callbacks;
    launchCheckout(callbacks);
    ASSERT_EQ(callbacks.completion.count(), 1u);
    // Weak references watch whether the checkout and its view are released once the old root goes
    // away.
    std::weak_ptr<ui::ViewController> checkout = host->presentedViewController();
    std::weak_ptr<ui::View> checkoutView = checkout.lock()->viewIfLoaded();
    auto window = host->viewIfLoaded()->window();
    ASSERT_TRUE(window);

    auto shop = std::make_shared<ui::ViewController>();
    auto button = ui::make<ui::Button>();
    button->setFrame(ui::Rect(20, 400, 200, 44));
    button->setTitle("Continue shopping", ui::ControlState::normal);
    int taps = 0;
    button->addAction(ui::ControlEvent::touchUpInside, [&taps](ui::Control&) { ++taps; });
    shop->view()->addSubview(button);
    window->setRootViewController(shop);
    // Dropping the fixture's host releases the old root, which was the only thing holding the
    // checkout.
    host.reset();
    ui.drain();

    // The release of the old root ends the launch once, as a cancellation.
    expectCancelled(callbacks);
    EXPECT_TRUE(checkout.expired());
    // The checkout's view is either gone or no longer attached to the window, so it cannot take
    // touches.
    EXPECT_TRUE(checkoutView.expired() || !checkoutView.lock()->window());
    EXPECT_ACCEPTED(ui.tap("Continue shopping"));
    EXPECT_EQ(taps, 1);
    // A touch there lands on the button, not on what the checkout left.
    EXPECT_EQ(window->hitTest(ui::Point{30, 410}), button);
    // The fixture's host now refers to the new root.
    host = shop;
}

using CardLaunch = EntryTest;

TEST_F(CardLaunch, TokenizerOpensTheAddCardScreenWiredToTheHostsCallbacks) {
    CardCallbacks callbacks;
    FrameworkHelper::shared().launchCardTokenizer(host, nullptr, "http://h/", "en-gb", "EGP", false,
                                                  callbacks.error.block(), callbacks.addedCard.block(),
                                                  callbacks.dismiss());
    auto screen = presentedBy<StandInAddCard>(host);
    ASSERT_TRUE(screen);
    // The add-card screen is presented animated, set up once, marked as the tokenizer, and made
    // with an empty nib name.
    EXPECT_EQ(screen->appearedAnimated, true);
    EXPECT_TRUE(screen->isCardTokenizer);
    EXPECT_EQ(screen->setupCalls, 1);
    EXPECT_EQ(screen->nibName, "");
    ASSERT_TRUE(screen->successBlock);
    // The success block is filled but does nothing, so calling it adds no call to the host's sets.
    screen->successBlock();  // an empty action

    SavedCard card;
    card.token = "tok-1";
    // Each of the screen's three blocks forwards to the matching host callback once: the card with
    // its token, error 110, and one dismissal.
    screen->addedNewCard(card);
    screen->errorBlock(std::make_shared<RazuzError>(110, "bad card", std::nullopt));
    screen->dismissBlock();
    ASSERT_EQ(callbacks.addedCard.count(), 1u);
    EXPECT_EQ(callbacks.addedCard.calls[0].token, "tok-1");
    ASSERT_EQ(callbacks.error.count(), 1u);
    EXPECT_EQ(callbacks.error.calls[0]->errorCode, 110);
    EXPECT_EQ(callbacks.dismissals, 1);
}

TEST_F(CardLaunch, ManagerOpensTheSavedCardsScreenWiredToTheHostsCallbacks) {
    CheckoutCallbacks checkout;
    launchCheckout(checkout);
    // A checkout is opened and closed first, to show that the card launch's callbacks stay apart
    // from it.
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
    // A null error is still forwarded, and counts as one error call.
    screen->errorBlock(nullptr);
    ASSERT_EQ(callbacks.addedCard.count(), 1u);
    EXPECT_EQ(callbacks.addedCard.calls[0].lastFourDigits, "4242");
    EXPECT_EQ(callbacks.error.count(), 1u);

    pushIntoTheStreams();
    ui.drain();
    // The streams do not reach the card launch: its error count stays at one.
    EXPECT_EQ(callbacks.error.count(), 1u);
    // The earlier checkout heard its own closing, and nothing of the card launch.
    expectCancelled(checkout);
    EXPECT_EQ(checkout.total(), 2u);
}

TEST_F(CardLaunch, CardScreensThatCannotBeMadeReport204ToTheErrorCallback) {
    // Four cases: the add-card or saved-cards scene, either unregistered or making a plain
    // controller.
    for (const char* identifier : {"AddCardViewController", "SavedCardsViewController"}) {
        for (bool unregistered : {true, false}) {
            SCOPED_TRACE(std::string(identifier) + (unregistered ? " not registered" : " of another class"));
            if (unregistered)
                ui::Storyboard::unregisterScene("CardDetails", identifier);
            else
                replaceWithPlainController("CardDetails", identifier);

            CardCallbacks card;
            auto launch = std::string(identifier) == "AddCardViewController" ? &FrameworkHelper::launchCardTokenizer
                                                                             : &FrameworkHelper::launchCardManager;
            (FrameworkHelper::shared().*launch)(host, nullptr, "http://h/", "en-gb", "EGP", false, card.error.block(),
                                                card.addedCard.block(), card.dismiss());
            ui.drain();
            EXPECT_FALSE(host->presentedViewController());
            ASSERT_EQ(card.error.count(), 1u);
            ASSERT_TRUE(card.error.calls[0]);
            EXPECT_EQ(card.error.calls[0]->errorCode, 204);
            EXPECT_EQ(card.error.calls[0]->message, "Requested Controller Not Found");
            // A card screen that cannot be made presents nothing and reports 204 only to the error
            // callback; no card or dismissal is heard.
            EXPECT_EQ(card.addedCard.count() + card.dismissals, 0u);
        }
    }
}

TEST(MerchantReferenceNumber, TenCharactersFromTheAlphabetEachOneReachable) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::set<char> seen;
    std::set<std::string> numbers;
    // 500 numbers of 10 characters from the 36-character alphabet. Each character is expected
    // about 5000 / 36 ≈ 139 times, so missing one is very unlikely. With 36^10 ≈ 3.7e15 possible
    // numbers, a repeat among 500 is also very unlikely.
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

namespace {

// A type of its own, so the catch below counts only the exceptions the test's callbacks throw.
struct ThrownByTheHost : std::runtime_error {
    ThrownByTheHost() : std::runtime_error("the host's own failure") {}
};

}  // namespace

// Every launch's callbacks go through one rule: whatever a callback throws,
// the component's call of it returns as if it had returned, and the exception
// reaches the host's loop on the queue's next turn, once.
TEST_F(CardLaunch, AnExceptionFromAnyLaunchsCallbackReachesTheHostsLoopOnce) {
    auto throwsError = [](std::shared_ptr<RazuzError>) { throw ThrownByTheHost(); };
    auto throwsCard = [](SavedCard) { throw ThrownByTheHost(); };
    auto throwsValue = [](std::any) { throw ThrownByTheHost(); };
    auto launchTokenizer = [&] {
        FrameworkHelper::shared().launchCardTokenizer(host, nullptr, "http://h/", "en-gb", "EGP", false, throwsError,
                                                      throwsCard, [] { throw ThrownByTheHost(); });
        return presentedBy<StandInAddCard>(host);
    };
    auto launchManager = [&] {
        FrameworkHelper::shared().launchCardManager(host, nullptr, "http://h/", "en-gb", "EGP", false, throwsError,
                                                    throwsCard, nullptr);
        return presentedBy<StandInSavedCards>(host);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"the tokenizer's card saved", [&] { launchTokenizer()->addedNewCard(SavedCard{}); }},
        {"the tokenizer's failure", [&] { launchTokenizer()->errorBlock(nullptr); }},
        {"the tokenizer's dismissal", [&] { launchTokenizer()->dismissBlock(); }},
        {"the card manager's card saved", [&] { launchManager()->onAddNewCard(SavedCard{}); }},
        {"the card manager's failure", [&] { launchManager()->errorBlock(nullptr); }},
        {"a refused checkout",
         [&] {
             // A null host gets the checkout refused, and the refusal is reported through the
             // throwing error callback.
             FrameworkHelper::shared().launchAnonymousSDK(nullptr, true, false, std::nullopt, nullptr, nullptr,
                                                          "http://h/", "en-gb", "EGP", false, false, nullptr,
                                                          throwsError, nullptr, nullptr, nullptr);
         }},
        {"a refused beneficiary-wallet transfer",
         [&] {
             FrameworkHelper::shared().launchAVL(nullptr, true, false, std::nullopt, nullptr, nullptr, "http://h/",
                                                 "en-gb", "EGP", false, nullptr, nullptr, throwsError, nullptr,
                                                 throwsValue);
         }},
        {"a refused host screen",
         [&] {
             HostScreenCallbacks callbacks;
             callbacks.onError = throwsError;
             presentScreen(nullptr, HostScreens::addressBook, false, nullptr, "http://h/", "en-gb", "EGP", callbacks);
         }},
        {"a refused status check",
         [&] {
             // An address that cannot be reached makes the status check fail, so its throwing
             // error callback runs.
             RazuzSDKConfigurationManager::shared().serverAddress = "file:///nowhere";
             FrameworkHelper::shared().checkPaymentStatus(
                 std::make_shared<LaunchMerchantModel>("M-1", "ref-1", "secure-key"), "ref-1", throwsError,
                 throwsValue);
         }},
    };
    for (const auto& [name, callsBack] : cases) {
        SCOPED_TRACE(name);
        // The component's call to the callback must return normally, whatever the callback threw.
        EXPECT_NO_THROW(callsBack());
        int reachedTheLoop = 0;
        // Keeps draining after each catch until a drain completes. This counts how many times the
        // exception surfaced from the queue, which must be exactly once.
        for (;;) {
            try {
                ui.drain();
                break;
            } catch (const ThrownByTheHost&) {
                ++reachedTheLoop;
            }
        }
        EXPECT_EQ(reachedTheLoop, 1);
        // Closes whatever the case presented so the next case starts with no screen up.
        if (auto shown = host->presentedViewController()) shown->dismiss(false);
        ui.drain();
    }
}
