// A charge whose reply is lost (cut short, never coming, or a connection that
// closes once the platform took it) is not a failure until the platform says
// so: the checkout asks for the order's status before anything final is said.
// A 3-D Secure return address is the issuer page's word: the platform's
// status of the order decides what the host hears.

#include <gtest/gtest.h>

#include <atomic>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/ui-kit/LaunchOutcome.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/platform/foundation/Console.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// The platform's record of the paid order: its own amount and reference.
const char* kPlatformPaid =
    R"({"statusCode":200,"referenceNumber":"REF-PLATFORM","merchantRefNumber":"R1","paymentMethod":"CARD",)"
    R"("orderAmount":200.00,"paymentAmount":200.00})";

// The platform's answer that the order's request waits for its customer:
// what the customer needs to pay it, and no payment yet.
const char* kPlatformWaiting =
    R"({"statusCode":202,"code":"PAYMENT_PENDING","type":"PaymentStatusResponse","referenceNumber":"REF-PLATFORM",)"
    R"("merchantRefNumber":"R1","paymentMethod":"DirIvUvado","statusDescription":"Pay at any outlet",)"
    R"("expirationTime":1893456000000,"orderAmount":200.00,"paymentAmount":200.00})";

enum class OrderRecord { paid, waiting, notPaid, unreachable, neverAnswers };

FakeReply faulty(const std::string& fault) {
    FakeReply reply = FakeReply::json(200, kPlatformPaid);
    if (fault == "reply cut") reply.dropConnection = true;
    if (fault == "reply never comes") reply.delaySeconds = 3;
    if (fault == "connection closed after the charge") reply.closeWithoutReply = true;
    return reply;
}

class LostReply : public CheckoutScreenTest {
protected:
    void SetUp() override {
        CheckoutScreenTest::SetUp();
        // A request that waits longer than this has failed.
        RazuzSDKConfigurationManager::shared().setRequestTimeout(0.5);
        RazuzSDKConfigurationManager::shared().setStatusCheckBound(6);
        server.route("POST", kCheckPaymentPath, [this](const RecordedRequest&) {
            switch (status.load()) {
            case OrderRecord::paid:
                return FakeReply::json(200, kPlatformPaid);
            case OrderRecord::waiting:
                return FakeReply::json(202, kPlatformWaiting);
            case OrderRecord::notPaid:
                return FakeReply::json(404, R"({"statusCode":404,"code":"PAYMENT_NOT_FOUND","statusDescription":"No payment was made"})");
            case OrderRecord::unreachable: {
                FakeReply closed;
                closed.closeWithoutReply = true;
                return closed;
            }
            case OrderRecord::neverAnswers:
                break;
            }
            FakeReply late = FakeReply::json(200, kPlatformPaid);
            late.delaySeconds = 3;
            return late;
        });
    }

    void settle() {
        ui.advance(1);
        ui.drain();
        waitForServer();
    }

    // One status check for a paid order or a request the platform holds; any other answer is asked again
    // within the check's bound: the lost charge may still reach the platform
    // (and libcurl may send a check again on a fresh connection: it moves no money).
    void expectChecks(OrderRecord record) const {
        if (record == OrderRecord::paid || record == OrderRecord::waiting) {
            EXPECT_EQ(sent("POST", kCheckPaymentPath).size(), 1u);
        } else {
            EXPECT_GE(sent("POST", kCheckPaymentPath).size(), 2u);
        }
    }

    // The text of the receipt's outcome row.
    bool receiptSays(const std::string& words) const { return ui.screenText().find(words) != std::string::npos; }

    std::atomic<OrderRecord> status{OrderRecord::paid};
};

}  // namespace

TEST_F(LostReply, AChargeWithoutItsReplyIsWhatThePlatformSaysOfTheOrder) {
    struct Case {
        const char* fault;
        OrderRecord status;
        std::vector<std::string> heard;  // once the receipt is up
        const char* receipt;
    };
    const std::vector<Case> cases{
        {"reply cut", OrderRecord::paid, {"paymentCompleted"}, "200.00"},
        {"reply never comes", OrderRecord::paid, {"paymentCompleted"}, "200.00"},
        {"connection closed after the charge", OrderRecord::paid, {"paymentCompleted"}, "200.00"},
        // "No payment" after a lost reply is "not yet": the charge may still reach the platform.
        {"reply cut", OrderRecord::notPaid, {"paymentCompleted"}, "Payment not confirmed yet"},
        {"connection closed after the charge", OrderRecord::notPaid, {"paymentCompleted"},
         "Payment not confirmed yet"},
        {"reply cut", OrderRecord::unreachable, {"paymentCompleted"},
         "- Payment not confirmed yet\n      - We don't know yet whether your payment went through. Don't pay again "
         "for this order"},
        {"reply never comes", OrderRecord::neverAnswers, {"paymentCompleted"}, "Payment not confirmed yet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + ", status " + std::to_string(static_cast<int>(c.status)));
        callbacks = {};
        status = c.status;
        server.clearRequests();
        launch({.skipReceipt = false});
        // The merchant's info came on the connection the charge reuses.
        server.route("POST", kChargePath, faulty(c.fault));
        console::Capture console;
        typeCard();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        settleThroughPauses();
        ASSERT_TRUE(receiptShown()) << ui.screenText();
        EXPECT_TRUE(receiptSays(c.receipt)) << ui.screenText();
        // The charge's line says what happened in words, never libcurl's.
        if (std::string(c.fault) == "connection closed after the charge")
            EXPECT_TRUE(console.contains("RESPONSE ERROR: The connection closed before the reply; nothing was sent again"))
                << console.joined();
        EXPECT_FALSE(console.contains("rewinding")) << console.joined();
        EXPECT_EQ(callbacks.order, c.heard);
        // One tap, one charge on the wire; then one status check (a check
        // that waited out the timeout is not asked again).
        EXPECT_EQ(sent("POST", kChargePath).size(), 1u);
        expectChecks(c.status);
        EXPECT_ACCEPTED(ui.tap("Done"));
        settle();
        EXPECT_FALSE(host->presentedViewController());
        if (c.status == OrderRecord::paid) {
            EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
            auto paid = chargeIn(callbacks.successes.at(0));
            ASSERT_TRUE(paid);
            EXPECT_EQ(paid->paymentAmount, 200.00);
            EXPECT_EQ(paid->referenceNumber, "REF-PLATFORM");
            continue;
        }
        EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
        auto told = callbacks.errors.at(0);
        EXPECT_EQ(errorIn(callbacks.completed.at(0)), told);
        // Of its own kind: not a refused payment.
        EXPECT_EQ(told->errorCode, rawValue(ErrorCode::paymentOutcomeUnknown));
        EXPECT_EQ(told->errorCode, 115);
        EXPECT_FALSE(told->networkError);
    }
}

TEST_F(LostReply, WithTheReceiptSkippedAPaidOrderIsReportedPaidOnceAndAnUnknownOneAsUnknown) {
    for (OrderRecord s : {OrderRecord::paid, OrderRecord::unreachable}) {
        callbacks = {};
        status = s;
        server.clearRequests();
        launch({.skipReceipt = true});
        server.route("POST", kChargePath, faulty("reply cut"));
        typeCard();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        settleThroughPauses();
        EXPECT_FALSE(host->presentedViewController());
        if (s == OrderRecord::paid) {
            EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
            EXPECT_EQ(chargeIn(callbacks.successes.at(0))->paymentAmount, 200.00);
        } else {
            EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
            EXPECT_EQ(callbacks.errors.at(0)->errorCode, 115);
            EXPECT_EQ(ui.lastToast(),
                      "We don't know yet whether your payment went through. Don't pay again for this order: check "
                      "with the merchant or your bank first.");
        }
        EXPECT_EQ(sent("POST", kChargePath).size(), 1u);
    }
}

TEST_F(LostReply, AfterTheIssuersPageClosedWithTheOutcomeUnknownConfirmAsksThePlatformBeforeCharging) {
    status = OrderRecord::unreachable;
    auto engine = payIntoIssuersPage({.skipReceipt = false, .enable3Ds = true});
    EXPECT_ACCEPTED(ui.tap("Close"));
    settle();
    EXPECT_TRUE(callbacks.order.empty());
    EXPECT_EQ(ui.lastToast(),
              "We don't know yet whether your payment went through. Don't pay again for this order: check with the "
              "merchant or your bank first.");

    // Still unknown: Confirm sends no charge.
    server.clearRequests();
    typeCard();
    confirm();
    settle();
    EXPECT_EQ(sent("POST", kChargePath).size(), 0u);
    expectChecks(OrderRecord::unreachable);
    EXPECT_TRUE(callbacks.order.empty());

    // The platform answers now: the order was paid by the first attempt.
    status = OrderRecord::paid;
    server.clearRequests();
    typeCard();
    confirm();
    settle();
    EXPECT_EQ(sent("POST", kChargePath).size(), 0u);
    ASSERT_TRUE(receiptShown()) << ui.screenText();
    EXPECT_EQ(callbacks.order, std::vector<std::string>{"paymentCompleted"});
    EXPECT_EQ(chargeIn(callbacks.completed.at(0))->paymentAmount, 200.00);
    EXPECT_ACCEPTED(ui.tap("Done"));
    settle();
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
}

TEST_F(LostReply, AReturnAddressIsPaidOnlyWhenThePlatformSaysThisOrderIsPaid) {
    struct Case {
        const char* name;
        std::string query;
        OrderRecord status;
    };
    const std::vector<Case> cases{
        {"forged for this order", "?statusCode=200&paymentAmount=0.01&referenceNumber=FORGED-1&signature=forged",
         OrderRecord::notPaid},
        {"forged for another order",
         "?statusCode=200&paymentAmount=0.01&referenceNumber=FORGED-1&merchantRefNumber=OTHER&signature=forged",
         OrderRecord::notPaid},
        {"passed, the platform cannot be asked", "?statusCode=200&paymentAmount=629.81&referenceNumber=REF-3D",
         OrderRecord::unreachable},
        {"passed", "?statusCode=200&paymentAmount=0.01&referenceNumber=REF-3D", OrderRecord::paid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks = {};
        status = c.status;
        server.clearRequests();
        auto engine = payIntoIssuersPage({.skipReceipt = false, .enable3Ds = true});
        engine->navigate(kReturn3DS + c.query);
        settleThroughPauses();
        ASSERT_TRUE(receiptShown()) << ui.screenText();
        if (c.status == OrderRecord::paid) expectChecks(c.status);
        EXPECT_EQ(callbacks.order, std::vector<std::string>{"paymentCompleted"});
        EXPECT_ACCEPTED(ui.tap("Done"));
        settle();
        if (c.status == OrderRecord::paid) {
            EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
            // The platform's figures, not the page's.
            EXPECT_EQ(chargeIn(callbacks.successes.at(0))->paymentAmount, 200.00);
            EXPECT_EQ(chargeIn(callbacks.successes.at(0))->referenceNumber, "REF-PLATFORM");
            continue;
        }
        EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
        EXPECT_EQ(callbacks.successes.size(), 0u);
        // A page that says "paid" before the platform knows of a payment is
        // not yet a payment, nor a sign that none was made.
        EXPECT_EQ(callbacks.errors.at(0)->errorCode, 115);
    }
}

TEST_F(LostReply, ACheckoutClosedWhileThePlatformIsAskedAboutTheIssuersAnswerStillEndsOnce) {
    status = OrderRecord::notPaid;
    auto engine = payIntoIssuersPage({.skipReceipt = false, .enable3Ds = true});
    server.hold();
    engine->navigate(kReturn3DS + "?statusCode=403&statusDescription=Wrong%20code");
    ASSERT_TRUE(ui.pump().runUntil([&] { return server.requestCount("POST", kCheckPaymentPath) == 1; }));
    // The host closes the component before the platform answers.
    host->dismiss(false);
    ui.drain();
    server.goOn();
    ASSERT_TRUE(ui.pump().runUntil([&] { return callbacks.order.size() >= 2; }));
    settle();
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
    EXPECT_EQ(callbacks.errors.at(0)->message, "Wrong code");
    EXPECT_FALSE(LaunchOutcome::open());
}

TEST_F(LostReply, AnOutletReferenceWhoseThreeRepliesAreLostIsWhatThePlatformSaysOfTheOrder) {
    for (OrderRecord record : {OrderRecord::paid, OrderRecord::waiting, OrderRecord::unreachable}) {
        callbacks = {};
        status = record;
        server.clearRequests();
        launch({.skipReceipt = true});
        server.route("POST", kChargePath, faulty("reply cut"));
        chooseMethod("Reference number");
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        settleThroughPauses();
        EXPECT_FALSE(host->presentedViewController());
        // A reference moves no money: its charge is asked for three times, then the platform is asked.
        EXPECT_EQ(sent("POST", kChargePath).size(), 3u);
        expectChecks(record);
        if (record == OrderRecord::paid) {
            EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
            EXPECT_EQ(chargeIn(callbacks.successes.at(0))->referenceNumber, "REF-PLATFORM");
        } else if (record == OrderRecord::waiting) {
            // The platform holds the reference: the host hears it as from the
            // reference's own reply, waiting for the customer to pay it.
            EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
            auto request = chargeIn(callbacks.successes.at(0));
            ASSERT_TRUE(request);
            EXPECT_EQ(request->statusCode, 202);
            EXPECT_EQ(request->referenceNumber, "REF-PLATFORM");
            EXPECT_TRUE(request->expirationTime);
        } else {
            EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
            EXPECT_EQ(callbacks.errors.at(0)->errorCode, 115);
        }
    }
}
