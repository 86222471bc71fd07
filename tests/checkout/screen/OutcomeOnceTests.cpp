#include <gtest/gtest.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

class OutcomeOnce : public CheckoutScreenTest {
protected:
    // Sends a payment request to the person's wallet and lands on the receipt.
    void requestWalletPayment() {
        launch({.skipReceipt = false});
        chooseMethod("Wallet");
        EXPECT_ACCEPTED(ui.choose("Send a payment request to my wallet"));
        EXPECT_ACCEPTED(ui.type("Wallet mobile number", "01012345678"));
        confirm();
        settleAfterStatusCheck();
        ASSERT_TRUE(receiptShown());
    }
};

}  // namespace

TEST_F(OutcomeOnce, EveryWayOutOfTheIssuersPageAndTheReceiptTellsEachCallbackOnce) {
    struct Ending {
        const char* name;
        std::function<void(ManualWebEngine&)> end;
        std::vector<std::string> reported;  // once the receipt is up
        std::vector<std::string> atTheEnd;
    };
    const std::vector<Ending> endings{
        {"passed",
         [](ManualWebEngine& e) {
             e.navigate(kReturn3DS + "?statusCode=200&referenceNumber=REF-3D&paymentMethod=CARD");
         },
         {"paymentCompleted"},
         {"paymentCompleted", "success"}},
        // A failed attempt, as a declined card: the host hears it completed,
        // then the error when the person leaves the receipt.
        {"wrong one-time code",
         [](ManualWebEngine& e) { e.navigate(kReturn3DS + "?statusCode=403&statusDescription=Wrong%20code"); },
         {"paymentCompleted"},
         {"paymentCompleted", "error"}},
        {"page failed to load",
         [](ManualWebEngine& e) { e.failProvisional("The issuer cannot be reached"); },
         {"paymentCompleted"},
         {"paymentCompleted", "error"}},
    };
    for (const auto& ending : endings) {
        for (const std::string exit : {"Done", "Back"}) {
            SCOPED_TRACE(std::string(ending.name) + ", then " + exit);
            callbacks = {};
            // The platform's status of the order: paid only when the page passed.
            const bool passed = std::string(ending.name) == "passed";
            server.route("POST", kCheckPaymentPath,
                         passed ? FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-3D",)"
                                                       R"("paymentMethod":"CARD"})")
                                : FakeReply::json(404, R"({"statusCode":404,"code":"PAYMENT_NOT_FOUND","statusDescription":"No payment"})"));
            auto engine = payIntoIssuersPage();
            ending.end(*engine);
            settleAfterStatusCheck();
            ASSERT_TRUE(receiptShown()) << ui.screenText();
            EXPECT_EQ(callbacks.order, ending.reported);
            EXPECT_REFUSED(ui.tap("Close"));  // the page is gone
            EXPECT_ACCEPTED(ui.tap(exit));
            settleAfterStatusCheck();
            // Whatever else the person reaches for, nothing more is told.
            for (const char* again : {"Done", "Back", "Confirm Payment", "Close"}) EXPECT_REFUSED(ui.tap(again));
            settleAfterStatusCheck();
            EXPECT_EQ(callbacks.order, ending.atTheEnd);
            EXPECT_FALSE(host->presentedViewController());
            EXPECT_TRUE(checkout.expired());
        }
    }
}

TEST_F(OutcomeOnce, WhileTheIssuersPageIsUpTheCheckoutUnderItTakesNoTouch) {
    auto engine = payIntoIssuersPage();
    const auto toasts = ui.toasts();
    for (const char* under : {"Confirm Payment", "Back"})
        EXPECT_REFUSED_BECAUSE(ui.tap(under), "not on the top screen");
    EXPECT_REFUSED_BECAUSE(ui.tapRow({"Wallet"}), "not on the top screen");
    EXPECT_REFUSED_BECAUSE(ui.type("Card number", "4"), "not on the top screen");
    EXPECT_EQ(ui.toasts(), toasts);
    EXPECT_EQ(sent("POST", kChargePath).size(), 1u);
    EXPECT_TRUE(callbacks.order.empty());

    // Closed without an answer: the checkout takes touches again, and the page's
    // own close tells nobody.
    EXPECT_ACCEPTED(ui.tap("Close"));
    settleAfterStatusCheck();
    waitForServer();  // whether the order was paid meanwhile: it was not
    EXPECT_FALSE(ui.webView());
    EXPECT_ACCEPTED(ui.tapRow({"Wallet"}));
    EXPECT_TRUE(callbacks.order.empty());
}

TEST_F(OutcomeOnce, AWalletRequestVerifiedAgainAndAgainEndsInOneFinalOutcome) {
    server.route("POST", kChargePath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"R2P-1","paymentMethod":"MWALLET"})"));
    server.route("POST", kCheckPaymentPath,
                 FakeReply::json(200, R"({"statusCode":400,"statusDescription":"Not paid"})"));
    requestWalletPayment();
    if (HasFatalFailure()) return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_ACCEPTED(ui.tap("Verify Payment"));
        waitForServer();
        settleAfterStatusCheck();
        EXPECT_EQ(ui.lastToast(), "Not paid");
    }
    EXPECT_ACCEPTED(ui.tap("Done"));
    settleAfterStatusCheck();
    // A check that says "not yet" is no outcome: the host keeps the one Done gives.
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
    EXPECT_EQ(chargeIn(callbacks.completed.at(0))->referenceNumber, "R2P-1");
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(OutcomeOnce, AWalletCheckWhileThePlatformIsDownIsNoOutcomeAndDoneGivesTheOneTheHostKeeps) {
    server.route("POST", kChargePath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"R2P-2","paymentMethod":"MWALLET"})"));
    server.route("POST", kCheckPaymentPath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"R2P-2","paymentMethod":"MWALLET"})"));
    requestWalletPayment();
    if (HasFatalFailure()) return;

    // The platform goes down: the check fails, the person is told, the host hears nothing.
    server.stop();
    EXPECT_ACCEPTED(ui.tap("Verify Payment"));
    waitForServer();
    settleAfterStatusCheck();
    EXPECT_EQ(ui.lastToast(), "The server refused the connection.");
    EXPECT_EQ(callbacks.order, std::vector<std::string>{"paymentCompleted"});

    // Back up: the check says paid, and Done ends the attempt once, as paid.
    server.restart();
    EXPECT_ACCEPTED(ui.tap("Verify Payment"));
    waitForServer();
    settleAfterStatusCheck();
    EXPECT_EQ(ui.rowTexts().front(), std::vector<std::string>{"Your wallet payment is confirmed."}) << ui.screenText();
    EXPECT_ACCEPTED(ui.tap("Done"));
    settleAfterStatusCheck();
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
    EXPECT_TRUE(callbacks.errors.empty());
    EXPECT_FALSE(host->presentedViewController());
}
