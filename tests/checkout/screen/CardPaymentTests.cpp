/*
 * Screen tests of card payments in the checkout. Each test routes fake platform replies, launches
 * the component, types or picks a card and confirms, then checks the requests sent, the toasts
 * shown and the order of the host's callbacks. The CardPayment fixture adds two 3-D Secure
 * helpers: one pays until the issuer's page is open and no callback has fired, and one drives the
 * fake web engine back to the return address and settles after the status check. A test calls them
 * in that order, because returnFromIssuer needs the engine that payIntoChallenge returns.
 */
#include <gtest/gtest.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// The issuer's page is built on the fake server's own base address, so the challenge page is
// served by the same server that answers the charge.
std::string redirectTo(const FakePlatformServer& server) { return server.baseURL() + "issuer/page"; }

// A successful charge reply that carries a redirect in nextAction. With 3-D Secure enabled, this
// redirect is what leads to the issuer's page. Its merchantRefNumber "R1" is the reference that
// the later status check is expected to send.
std::string challengeReply(const FakePlatformServer& server) {
    return R"({"statusCode":200,"merchantRefNumber":"R1","nextAction":{"redirectUrl":")" + redirectTo(server) + R"("}})";
}

class CardPayment : public CheckoutScreenTest {
protected:
    // Lands on the issuer's page with nothing told to the host yet.
    std::shared_ptr<ManualWebEngine> payIntoChallenge(const LaunchOptions& options) {
        auto engine = payIntoIssuersPage(options);
        // No callback may fire before the person comes back from the issuer. Because of this, each
        // test's later comparison of callbacks.order counts only what the return itself caused.
        EXPECT_EQ(callbacks.order.size(), 0u);
        return engine;
    }

    void returnFromIssuer(ManualWebEngine& engine, const std::string& query) {
        // The query carries the issuer's outcome, for example
        // "?statusCode=200&referenceNumber=REF-3D&paymentMethod=CARD". The return address only
        // starts a status check; the result comes from that check's reply.
        engine.navigate(kReturn3DS + query);
        settleAfterStatusCheck();  // the platform is asked for the order's status
    }
};

}  // namespace

TEST_F(CardPayment, ATypedCardWithoutAuthenticationIsReportedThenTheComponentCloses) {
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch({.skipReceipt = true});
    // The merchant's payment methods are fetched exactly once at launch, before anything is typed.
    EXPECT_EQ(sent("GET", kMerchantPath).size(), 1u);
    typeCard();
    confirm();

    auto charges = sent("POST", kChargePath);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0].jsonBody().value("cardNumber", ""), "4111111111111111");
    // With skipReceipt set, a paid charge goes straight to the host: paymentCompleted and then
    // success, both carrying the same charge object, with no receipt screen in between.
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
    ASSERT_TRUE(chargeIn(callbacks.completed[0]));
    EXPECT_EQ(chargeIn(callbacks.completed[0])->referenceNumber, "REF-1");
    EXPECT_EQ(chargeIn(callbacks.successes[0]), chargeIn(callbacks.completed[0]));
    EXPECT_FALSE(host->presentedViewController());  // closed
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
}

TEST_F(CardPayment, ASignedInCustomerWhoseLaunchAsksForATypedCardPaysWithIt) {
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    auto model = launchModel({.customerToken = true});
    // The model still has a customer token, but this flag is cleared before launch. Because of
    // that, the Card choice shows the typed-card form instead of the saved-card chooser.
    model->paymentWithCardToken = false;
    launch({.skipReceipt = true}, model);
    // Leaving Card and coming back to it shows that reselecting the method does not trigger a
    // saved-card request either.
    chooseMethod("Reference number");
    chooseMethod("Card");
    EXPECT_FALSE(screen()->chooseCardView) << "no saved cards were asked for";
    typeCard();
    confirm();

    auto charges = sent("POST", kChargePath);
    ASSERT_EQ(charges.size(), 1u);
    auto body = charges[0].jsonBody();
    // The typed card's charge, signed over the card, with the customer's
    // profile and bearer as every charge of a signed-in customer has them.
    EXPECT_EQ(body.value("cardNumber", ""), "4111111111111111");
    EXPECT_EQ(body.value("cardExpiryMonth", ""), "12");
    EXPECT_EQ(body.value("cardExpiryYear", ""), "30");
    EXPECT_EQ(body.value("cvv", ""), "123");
    EXPECT_FALSE(body.contains("cardToken")) << body.dump();
    EXPECT_EQ(body.value("customerProfileId", ""), "C1");
    EXPECT_EQ(body.value("customerMobile", ""), "01000000000");
    EXPECT_EQ(charges[0].header("Authorization"), "Bearer bearer-1");
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
    ASSERT_TRUE(chargeIn(callbacks.completed[0]));
    EXPECT_EQ(chargeIn(callbacks.completed[0])->referenceNumber, "REF-1");
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(CardPayment, ADeclinedChargeShowsTheServersMessageAndEndsInTheErrorCallback) {
    // The 400 reply's statusDescription becomes the toast, the completed error's message and the
    // error callback's message, all unchanged.
    server.route("POST", kChargePath, FakeReply::json(400, R"({"statusDescription":"Card declined"})"));
    launch({.skipReceipt = true});
    typeCard();
    confirm();
    EXPECT_EQ(ui.lastToast(), "Card declined");
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
    EXPECT_EQ(errorIn(callbacks.completed[0])->message, "Card declined");
    EXPECT_EQ(callbacks.errors[0]->message, "Card declined");
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(CardPayment, AuthenticationPassedReportsTheResultOnce) {
    auto engine = payIntoChallenge({.skipReceipt = true, .enable3Ds = true});
    server.route("POST", kCheckPaymentPath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-3D","paymentMethod":"CARD"})"));
    returnFromIssuer(*engine, "?statusCode=200&referenceNumber=REF-3D&paymentMethod=CARD");
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
    ASSERT_TRUE(chargeIn(callbacks.completed.at(0)));
    EXPECT_EQ(chargeIn(callbacks.completed[0])->referenceNumber, "REF-3D");
    EXPECT_EQ(sent("POST", kCheckPaymentPath).size(), 1u);
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(CardPayment, AuthenticationFailureOrAnotherStatusReachesTheErrorCallbackOnce) {
    // The first query has a status other than 200, and the second has no status at all. Both must
    // end in exactly one error callback that carries the issuer's decoded description.
    for (const char* query :
         {"?statusCode=51&statusDescription=Declined%20by%20issuer", "?statusDescription=Declined%20by%20issuer"}) {
        SCOPED_TRACE(query);
        // The callbacks are reset on each pass, so the expected order describes only this attempt.
        callbacks = {};
        auto engine = payIntoChallenge({.skipReceipt = true, .enable3Ds = true});
        returnFromIssuer(*engine, query);
        EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
        EXPECT_EQ(callbacks.errors.at(0)->message, "Declined by issuer");
        EXPECT_EQ(errorIn(callbacks.completed.at(0)), callbacks.errors.at(0));
        EXPECT_FALSE(host->presentedViewController());
        ui.advance(1);
        ui.drain();
        // After the component closes and one tick passes, the checkout has expired. The next pass
        // therefore launches a fresh one through payIntoChallenge.
        EXPECT_TRUE(checkout.expired());
    }
}

TEST_F(CardPayment, ClosingTheIssuersPageOfAnUnpaidOrderTellsNobodyAndTheCustomerCanPayAgain) {
    auto engine = payIntoChallenge({.skipReceipt = true, .enable3Ds = true});
    // A 404 PAYMENT_NOT_FOUND reply to the status check means the order was never paid. Closing
    // the issuer's page then reports nothing to the host and shows no toast.
    server.route(
        "POST", kCheckPaymentPath,
        FakeReply::json(404, R"({"statusCode":404,"code":"PAYMENT_NOT_FOUND","statusDescription":"No payment was made for this order"})"));
    auto toastsBefore = ui.toasts().size();
    EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close")));
    ui.advance(1);
    waitForServer();
    EXPECT_FALSE(ui.webView());
    // Whether the order was paid meanwhile is asked once, by its merchant reference.
    auto checks = sent("POST", kCheckPaymentPath);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].jsonBody().value("orderRefNo", ""), "R1");
    EXPECT_EQ(ui.toasts().size(), toastsBefore);
    EXPECT_TRUE(callbacks.order.empty());
    ASSERT_TRUE(checkoutShown());

    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    typeCard();
    confirm();
    // There are two charges because the first one is the charge that opened the challenge.
    EXPECT_EQ(sent("POST", kChargePath).size(), 2u);
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
}

TEST_F(CardPayment, WithoutTheAuthenticationLayoutThePersonIsToldAndMayPayAnotherWay) {
    server.route("POST", kChargePath, FakeReply::json(200, challengeReply(server)));
    launch({.skipReceipt = true, .enable3Ds = true});
    // The layout is removed only after launch, so the launch succeeds and the failure appears when
    // the authentication view is about to load.
    ui::Nib::unregisterNib("Authentication3DSView");
    typeCard();
    confirm();
    // The attempt failed, not the launch: the checkout stays open and the host hears no end.
    ASSERT_EQ(callbacks.order, std::vector<std::string>{"paymentCompleted"});
    // Error code 204 reaches the host only through paymentCompleted. No error callback fires, so
    // the host still waits for an end.
    EXPECT_EQ(errorIn(callbacks.completed[0])->errorCode, 204);
    EXPECT_TRUE(checkoutShown());
    EXPECT_TRUE(ui.lastToast());
    // The second attempt reuses the same open checkout, and its success follows the earlier
    // paymentCompleted.
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    typeCard();
    confirm();
    ASSERT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "paymentCompleted", "success"}));
}

// A refusal met keystroke after keystroke is one message to read, not one a key.
TEST_F(CardPayment, LettersTypedIntoACardFieldAreRefusedInOneMessage) {
    launch({.skipReceipt = true});
    chooseMethod("Card");
    auto number = ui.find<ui::TextField>("Card number");
    ASSERT_TRUE(number);
    // Four refused keystrokes leave the field empty and produce a single toast.
    ui.type(number, "abcd");
    EXPECT_EQ(number->textOrEmpty(), "");
    EXPECT_EQ(ui.toasts(), std::vector<std::string>{"Only digits can be typed here."});
}

TEST_F(CardPayment, ASavedCardAsksForItsCVVInAHiddenFieldUntilOneOfThreeDigitsIsGiven) {
    server.route("GET", kCardsPath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","cards":[{"brand":"Visa","lastFourDigits":"4242",)"
                                      R"("token":"tok-4242","cardExpiryMonth":"12","cardExpiryYear":"30"}]})"));
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch({.skipReceipt = true, .customerToken = true});
    chooseMethod("Card");
    waitForServer();
    pickSavedCard();
    EXPECT_NO_THROW(ui.find<ui::Label>("xxxx - 4242"));

    // Console output is captured so that the final check can prove the CVV was never logged.
    console::Capture console;
    EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
    auto alert = ui.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Credit Card");
    EXPECT_EQ(alert->message(), "Enter the CVV of the card you chose.");
    ASSERT_EQ(alert->textFields().size(), 1u);
    EXPECT_TRUE(alert->textFields()[0]->isSecureTextEntry());
    // The alert is cancelled even though "987" was typed, so no charge is sent.
    EXPECT_ACCEPTED(ui.answerAlert("Cancel", {"987"}));
    EXPECT_TRUE(sent("POST", kChargePath).empty());

    // What cannot be a CVV never leaves: the checkout stays and says why.
    const std::string threeDigits = "A CVV has 3 digits. Tap Confirm Payment and enter it again.";
    struct Case {
        // Failures print only this name, never the typed CVV.
        const char* name;  // the CVV itself is never printed
        const char* typed;
        std::vector<std::string> toasts;
        bool sent;
    };
    const Case cases[] = {
        {"a letter", "12a", {"Only digits can be typed here.", threeDigits}, false},
        {"letters only", "abc", {"Only digits can be typed here.", threeDigits}, false},
        {"too short", "98", {threeDigits}, false},
        {"too long", "9876", {threeDigits}, false},
        {"Arabic-Indic digits", "٩٨٧", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Advancing four ticks lets the previous case's toasts expire, so ui.toasts() holds only
        // this case's messages.
        ui.advance(4);  // the last case's words have gone
        ui.drain();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        ASSERT_TRUE(ui.alert());
        EXPECT_ACCEPTED(ui.answerAlert("OK", {c.typed}));
        waitForServer();
        auto charges = sent("POST", kChargePath);
        if (!c.sent) {
            EXPECT_TRUE(charges.empty());
            EXPECT_EQ(ui.toasts(), c.toasts);
            EXPECT_TRUE(checkoutShown());
            EXPECT_TRUE(callbacks.order.empty());
            continue;
        }
        ASSERT_EQ(charges.size(), 1u);
        EXPECT_EQ(charges[0].jsonBody().value("cardToken", ""), "tok-4242");
        // The check uses EXPECT_TRUE with == rather than EXPECT_EQ, so a failure does not print
        // the CVV values.
        EXPECT_TRUE(charges[0].jsonBody().value("cvv", "") == "987") << "the CVV sent is not the digits typed";
        EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
    }
    // Neither the cancelled alert nor the sent charge may have written the CVV to the console.
    EXPECT_FALSE(console.contains("987"));
}
