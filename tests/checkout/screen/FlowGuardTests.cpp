/*
 * These tests guard the checkout flow at its edges: repeated taps on Confirm, the host dismissing
 * during a charge, a receipt scene that cannot be built, and Back. `slow` holds each reply 0.3 s
 * so the screen can be acted on while the request is still in flight. Each test checks the exact
 * order of the callbacks the host hears, so a duplicate or missing outcome fails.
 */
#include <gtest/gtest.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/ui-kit/LaunchOutcome.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

using FlowGuards = CheckoutScreenTest;

// Same reply as `FakeReply::json`, but delayed 0.3 s.
FakeReply slow(int status, const std::string& body) {
    auto reply = FakeReply::json(status, body);
    reply.delaySeconds = 0.3;
    return reply;
}

}  // namespace

TEST_F(FlowGuards, TwoQuickTapsOnConfirmSendOneCharge) {
    server.route("POST", kChargePath, slow(200, kPaid));
    launch({.skipReceipt = true});
    typeCard();
    // Taps as fast as a person can, before the overlay has come up.
    ui::UIDriver quick([] {});
    EXPECT_ACCEPTED(quick.tap("Confirm Payment"));
    EXPECT_ACCEPTED(quick.tap("Confirm Payment"));
    waitForServer();
    ASSERT_TRUE(ui.pump().runUntil([&] { return !callbacks.order.empty(); }));
    ui.drain();
    // Two taps, one charge: the second tap must not send another request.
    EXPECT_EQ(sent("POST", kChargePath).size(), 1u);
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
}

TEST_F(FlowGuards, ClosingTheCheckoutDuringAChargeStillReportsItsOutcomeOnce) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool enable3Ds;
        std::vector<std::string> expected;
    };
    // Paid, declined and a 3-D Secure redirect with 3-D Secure on. The last expects an error,
    // since the checkout is already closed when the redirect comes.
    const std::vector<Case> cases{
        {"paid", 200, kPaid, false, {"paymentCompleted", "success"}},
        {"declined", 400, R"({"statusDescription":"Card declined"})", false, {"paymentCompleted", "error"}},
        {"asks for 3-D Secure",
         200,
         R"({"statusCode":200,"merchantRefNumber":"R1","nextAction":{"redirectUrl":"https://issuer.example/"}})",
         true,
         {"paymentCompleted", "error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Callbacks are reset for each case, and the charge route is replaced, so cases do not see
        // each other's outcomes.
        callbacks = {};
        server.route("POST", kChargePath, slow(c.status, c.body));
        launch({.skipReceipt = false, .enable3Ds = c.enable3Ds});
        typeCard();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        // The visible progress overlay confirms the charge is in flight when the host dismisses.
        ASSERT_TRUE(ui::ProgressHUD::isVisible());
        // The host closes the component before the reply.
        host->dismiss(false);
        ui.drain();
        // The checkout is gone, yet the launch outcome stays open until the reply settles it.
        EXPECT_TRUE(checkout.expired());
        EXPECT_TRUE(LaunchOutcome::open());

        // Waits for as many callbacks as expected, then advances and drains, so any extra callback
        // would also show up in the comparison.
        ASSERT_TRUE(ui.pump().runUntil([&] { return callbacks.order.size() >= c.expected.size(); }));
        ui.advance(1);
        ui.drain();
        EXPECT_EQ(callbacks.order, c.expected);
        EXPECT_FALSE(host->presentedViewController());  // no receipt
        EXPECT_FALSE(ui::ProgressHUD::isVisible());
        EXPECT_FALSE(LaunchOutcome::open());
        if (c.status == 200 && !c.enable3Ds) {
            EXPECT_EQ(chargeIn(callbacks.successes.at(0))->referenceNumber, "REF-1");
        }
        if (!callbacks.errors.empty()) {
            EXPECT_TRUE(callbacks.errors[0]->message);
        }
    }
}

TEST_F(FlowGuards, APaymentWhoseReceiptCannotBeMadeIsToldPaidAndTheCheckoutCloses) {
    // Each pass breaks the receipt differently: the scene is removed, or registered as a plain
    // view controller instead of the receipt class.
    for (bool unregistered : {true, false}) {
        SCOPED_TRACE(unregistered ? "scene missing" : "scene of another class");
        callbacks = {};
        if (unregistered) {
            ui::Storyboard::unregisterScene("Merchant", "PaymentReceiptViewController");
        } else {
            ui::Storyboard::registerScene("Merchant", "PaymentReceiptViewController",
                                          [] { return std::make_shared<ui::ViewController>(); });
        }
        server.route("POST", kChargePath, FakeReply::json(200, kPaid));
        launch({.skipReceipt = false});
        typeCard();
        confirm();
        // Paid is paid, shown or not.
        ASSERT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
        EXPECT_EQ(chargeIn(callbacks.successes[0])->merchantRefNumber, "R1");
        // No receipt is presented, yet the payment was still reported as a success just above.
        EXPECT_FALSE(host->presentedViewController());
        ui.advance(1);
        ui.drain();
        EXPECT_TRUE(checkout.expired());
    }
}

// Points set before Back must be cleared on closing, and the host hears no callback at all.
TEST_F(FlowGuards, BackClosesTheCheckoutAndForgetsRedeemedPoints) {
    launch();
    auto& loyalty = LoyaltyInfo::shared();
    loyalty.loyaltyPoints = 50;
    loyalty.loyaltyPointsMonetary = 5;
    EXPECT_ACCEPTED(ui.tap("Back"));
    ui.advance(1);
    ui.drain();
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_FALSE(loyalty.loyaltyPoints);
    EXPECT_FALSE(loyalty.loyaltyPointsMonetary);
    EXPECT_TRUE(checkout.expired());
    EXPECT_TRUE(callbacks.order.empty());
}
