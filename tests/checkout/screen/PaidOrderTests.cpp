// A paid order is reported as paid, once, also when the way its outcome
// should have come back was lost: the 3-D Secure page closed while the
// platform still worked on the code, or a new charge refused because the
// order was paid meanwhile. The checkout then asks the platform for the
// order's status.

#include <gtest/gtest.h>

#include <atomic>

#include "tests/checkout/screen/CheckoutScreenFixture.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

const char* kPaidOrder =
    R"({"statusCode":200,"referenceNumber":"REF-PAID","merchantRefNumber":"R1","paymentMethod":"CARD",)"
    R"("orderAmount":200,"paymentAmount":200})";

class PaidOrder : public CheckoutScreenTest {
protected:
    void SetUp() override {
        CheckoutScreenTest::SetUp();
        // The platform's record of the order: paid or not.
        server.route("POST", kCheckPaymentPath, [this](const RecordedRequest&) {
            return orderPaid ? FakeReply::json(200, kPaidOrder)
                             : FakeReply::json(404, R"({"statusCode":404,"code":"PAYMENT_NOT_FOUND","statusDescription":"No payment was made"})");
        });
    }

    std::atomic<bool> orderPaid{false};
};

}  // namespace

TEST_F(PaidOrder, TheIssuersPageClosedWhileThePlatformStallsThenPaysIsReportedPaidOnce) {
    auto engine = payIntoIssuersPage({.skipReceipt = false, .enable3Ds = true});
    // The person submits the code; the platform stalls and the page stays loading.
    server.hold();
    engine->navigate(server.baseURL() + "issuer/submit");
    EXPECT_ACCEPTED(ui.tap("Close"));
    ASSERT_TRUE(ui.pump().runUntil([&] { return server.requestCount("POST", kCheckPaymentPath) == 1; }));
    EXPECT_TRUE(ui::ProgressHUD::isVisible());  // the checkout waits for the answer, taking no new payment
    EXPECT_REFUSED(ui.tap("Confirm Payment"));

    // The platform completes the payment, then answers.
    orderPaid = true;
    server.goOn();
    waitForServer();
    ui.advance(1);
    ui.drain();
    ASSERT_TRUE(receiptShown()) << ui.screenText();
    EXPECT_EQ(callbacks.order, std::vector<std::string>{"paymentCompleted"});
    EXPECT_EQ(chargeIn(callbacks.completed.at(0))->referenceNumber, "REF-PAID");
    EXPECT_ACCEPTED(ui.tap("Done"));
    ui.advance(1);
    ui.drain();
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
    EXPECT_EQ(chargeIn(callbacks.successes.at(0))->referenceNumber, "REF-PAID");
    EXPECT_EQ(sent("POST", kChargePath).size(), 1u);
    EXPECT_EQ(sent("POST", kCheckPaymentPath).size(), 1u);
}

TEST_F(PaidOrder, AChargeRefusedAsAlreadyPaidIsReportedPaidWhenThePlatformSaysSo) {
    struct Case {
        const char* name;
        bool paid;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases{
        {"paid meanwhile", true, {"paymentCompleted", "success"}},
        // The platform knows no payment: the refusal stands, as any failure.
        {"not paid after all", false, {"paymentCompleted", "error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks = {};
        server.clearRequests();
        orderPaid = false;
        auto engine = payIntoIssuersPage({.skipReceipt = true, .enable3Ds = true});
        EXPECT_ACCEPTED(ui.tap("Close"));  // before the platform finished
        ui.advance(1);
        waitForServer();
        EXPECT_TRUE(callbacks.order.empty());

        // Meanwhile the platform completed the first payment (or not); paying again is refused.
        orderPaid = c.paid;
        server.route("POST", kChargePath,
                     FakeReply::json(409, R"({"statusCode":409,"statusDescription":)"
                                          R"("A payment was already made for this merchant reference number"})"));
        typeCard();
        confirm();
        ui.advance(1);
        ui.drain();
        EXPECT_EQ(callbacks.order, c.heard);
        // After the closed page and before the new charge, which a paid order
        // never sends; else after the new charge's refusal too.
        EXPECT_EQ(sent("POST", kCheckPaymentPath).size(), c.paid ? 2u : 3u);
        EXPECT_EQ(sent("POST", kChargePath).size(), c.paid ? 1u : 2u);
        if (c.paid) {
            EXPECT_EQ(chargeIn(callbacks.completed.at(0))->referenceNumber, "REF-PAID");
            EXPECT_EQ(chargeIn(callbacks.successes.at(0))->referenceNumber, "REF-PAID");
        } else {
            EXPECT_EQ(callbacks.errors.at(0)->errorCode, 409);
            EXPECT_EQ(ui.lastToast(), "A payment was already made for this merchant reference number");
        }
        EXPECT_FALSE(host->presentedViewController());
    }
}
