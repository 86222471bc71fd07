// Replies the platform would not send (another order's record, another
// amount, a gateway's error, a body without the platform's status) are no
// outcome: the checkout asks the platform about its own order, and only the
// platform's own "no payment for this order" means nothing was charged. A
// checkout that closes while its payment's outcome is unknown still tells the
// host how it ended, once, and keeps other launches out until then.

#include <gtest/gtest.h>

#include <cmath>

#include <mutex>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/ui-kit/LaunchOutcome.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// The platform's record of this order, paid what the person confirmed (two shirts at 100, no fees).
const char* kPaidRecord =
    R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-PLATFORM","paymentMethod":"CARD",)"
    R"("orderAmount":200.00,"paymentAmount":200.00})";
const char* kNoPayment =
    R"({"statusCode":404,"type":"ErrorResponse","code":"PAYMENT_NOT_FOUND","description":"No payment was made"})";

FakeReply lost() {
    FakeReply reply = FakeReply::json(200, kPaidRecord);
    reply.dropConnection = true;
    return reply;
}

FakeReply unreachable() {
    FakeReply reply;
    reply.closeWithoutReply = true;
    return reply;
}

class UntrustedReply : public CheckoutScreenTest {
protected:
    void SetUp() override {
        CheckoutScreenTest::SetUp();
        RazuzSDKConfigurationManager::shared().setRequestTimeout(0.5);
        answerStatusWith(FakeReply::json(404, kNoPayment));
        server.route("POST", kCheckPaymentPath, [this](const RecordedRequest&) {
            std::lock_guard lock(mutex_);
            return statusReply_;
        });
    }

    void answerStatusWith(FakeReply reply) {
        std::lock_guard lock(mutex_);
        statusReply_ = std::move(reply);
    }

    void settle() {
        ui.advance(1);
        ui.drain();
        waitForServer();
    }


    // Another order launched by the host; the code it was refused with, or 0 when it opened.
    int64_t anotherLaunch() {
        std::optional<int64_t> refused;
        auto customer = std::make_shared<LaunchCustomerModel>("Ali", "ali@example.com", "01000000001");
        ChargeItemList items{std::make_shared<ChargeItemsParamsModel>("i2", "Cap", 50, 1)};
        auto model = std::make_shared<RazuzLaunchModel>(
            customer, std::make_shared<LaunchMerchantModel>("M1", "R2", "key-9"), items, std::nullopt);
        FrameworkHelper::shared().launchAnonymousSDK(
            host, true, false, std::nullopt, nullptr, model, server.baseURL(), "en-gb", "EGP", false, false,
            [](auto) {}, [&](std::shared_ptr<RazuzError> error) { refused = error ? error->errorCode : -1; },
            [](auto) {}, [](std::any) {}, [](std::any) {});
        ui.drain();
        if (refused) return *refused;
        if (auto opened = host->presentedViewController()) opened->dismiss(false);
        settle();
        return 0;
    }

    std::mutex mutex_;
    FakeReply statusReply_;
};

}  // namespace

TEST_F(UntrustedReply, AChargeReplyThatIsNotThePlatformsAnswerToThisOrderIsPutToThePlatform) {
    struct Case {
        const char* name;
        FakeReply reply;
    };
    const std::vector<Case> cases{
        {"another order's record",
         FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"KS0VNIOSYL","referenceNumber":"REF-X",)"
                              R"("paymentAmount":200.00})")},
        {"a bare 200", FakeReply::json(200, R"({"statusCode":200})")},
        {"another amount", FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","paymentAmount":1.00})")},
        {"a gateway's 504", FakeReply::json(504, R"({"message":"Endpoint request timed out"})")},
        {"a 502 in the platform's form", FakeReply::json(502, R"({"statusCode":502,"statusDescription":"Bad gateway"})")},
        {"a 500 with a JSON body", FakeReply::json(500, R"({"message":"Internal server error"})")},
        {"a 200 without a status", FakeReply::json(200, R"({"merchantRefNumber":"R1","paymentAmount":200.00})")},
        {"an empty object", FakeReply::json(200, "{}")},
    };
    for (const auto& c : cases) {
        for (bool paid : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (paid ? ", the order paid" : ", no payment"));
            callbacks = {};
            server.clearRequests();
            answerStatusWith(paid ? FakeReply::json(200, kPaidRecord) : FakeReply::json(404, kNoPayment));
            launch({.skipReceipt = false});
            server.route("POST", kChargePath, c.reply);
            typeCard();
            EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
            settleThroughPauses();
            ASSERT_TRUE(receiptShown()) << ui.screenText();
            EXPECT_EQ(sent("POST", kChargePath).size(), 1u);
            if (paid) {
                EXPECT_EQ(sent("POST", kCheckPaymentPath).size(), 1u);
                // The platform's record, with the amount the person confirmed.
                EXPECT_NE(ui.screenText().find("Total | 200.00 EGP"), std::string::npos) << ui.screenText();
            } else {
                // The charge may still reach the platform: "no payment" is "not yet", asked until the bound.
                EXPECT_GT(sent("POST", kCheckPaymentPath).size(), 2u);
                EXPECT_NE(ui.screenText().find("Don't pay again for this order"), std::string::npos)
                    << ui.screenText();
            }
            EXPECT_ACCEPTED(ui.tap("Done"));
            settle();
            if (paid) {
                ASSERT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
                EXPECT_EQ(chargeIn(callbacks.successes[0])->referenceNumber, "REF-PLATFORM");
                EXPECT_EQ(chargeIn(callbacks.successes[0])->paymentAmount, 200.00);
            } else {
                ASSERT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
                EXPECT_EQ(callbacks.errors[0]->errorCode, 115);
            }
        }
    }
}

TEST_F(UntrustedReply, AfterALostReplyOnlyAPaidRecordEndsTheWaitAndNothingElseMeansNotCharged) {
    RazuzSDKConfigurationManager::shared().setStatusCheckBound(9);
    struct Case {
        const char* name;
        FakeReply status;
        int64_t heard;
        size_t checks;  // at least: asked again while the answer says nothing of a payment of this order
    };
    const std::vector<Case> cases{
        {"another order's record",
         FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"KS0VNIOSYL","referenceNumber":"R1",)"
                              R"("paymentAmount":629.81})"),
         115, 3},
        {"a bare 200", FakeReply::json(200, R"({"statusCode":200})"), 115, 3},
        {"being processed",
         FakeReply::json(409, R"({"statusCode":409,"statusDescription":"The payment is being processed"})"), 115, 3},
        {"a bad request", FakeReply::json(400, R"({"statusCode":400,"statusDescription":"Bad request"})"), 115, 3},
        {"an unknown merchant",
         FakeReply::json(404, R"({"statusCode":404,"code":"MERCHANT_NOT_FOUND","description":"No merchant"})"), 115,
         3},
        {"a gateway's 503 naming no payment",
         FakeReply::json(503, R"({"statusCode":503,"code":"PAYMENT_NOT_FOUND","description":"Unavailable"})"), 115,
         3},
        // The lost charge may still reach the platform: not yet, until the bound.
        {"no payment for this order", FakeReply::json(404, kNoPayment), 115, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks = {};
        server.clearRequests();
        answerStatusWith(c.status);
        launch({.skipReceipt = false});
        server.route("POST", kChargePath, lost());
        typeCard();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        settleThroughPauses();
        ASSERT_TRUE(receiptShown()) << ui.screenText();
        EXPECT_GE(sent("POST", kCheckPaymentPath).size(), c.checks);
        const std::string shown = ui.screenText();
        if (c.heard == 115) {
            EXPECT_NE(shown.find("Don't pay again for this order"), std::string::npos) << shown;
            EXPECT_EQ(shown.find("Nothing was charged"), std::string::npos) << shown;
        } else {
            EXPECT_NE(shown.find("Nothing was charged."), std::string::npos) << shown;
        }
        EXPECT_ACCEPTED(ui.tap("Done"));
        settle();
        ASSERT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
        EXPECT_EQ(callbacks.errors[0]->errorCode, c.heard);
    }
}

TEST_F(UntrustedReply, APlatformRecordOfAnotherAmountIsUnknownWithBothFigures) {
    answerStatusWith(FakeReply::json(
        200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-P","paymentAmount":1.00})"));
    launch({.skipReceipt = true});
    server.route("POST", kChargePath, FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1",)"
                                                           R"("paymentAmount":1.00})"));
    typeCard();
    confirm();
    settle();
    // The platform's word on the amount is not asked again.
    EXPECT_EQ(sent("POST", kCheckPaymentPath).size(), 1u);
    ASSERT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
    EXPECT_EQ(callbacks.errors[0]->errorCode, 115);
    const std::string words = callbacks.errors[0]->message.value_or("");
    EXPECT_NE(words.find("1.00 EGP"), std::string::npos) << words;
    EXPECT_NE(words.find("200.00 EGP"), std::string::npos) << words;
    EXPECT_TRUE(callbacks.successes.empty());
}

TEST_F(UntrustedReply, ACheckoutLeftWithItsOutcomeUnknownTellsTheHostOnceThePlatformSays) {
    RazuzSDKConfigurationManager::shared().setStatusCheckBound(9);
    for (bool paidLater : {true, false}) {
        SCOPED_TRACE(paidLater ? "paid" : "never known");
        callbacks = {};
        server.clearRequests();
        // The one-time code went to the bank, whose answer is slow; the person
        // closes the issuer's page and the platform cannot be asked.
        answerStatusWith(unreachable());
        auto engine = payIntoIssuersPage({.skipReceipt = false, .enable3Ds = true});
        EXPECT_ACCEPTED(ui.tap("Close"));
        settle();
        EXPECT_EQ(ui.lastToast(),
                  "We don't know yet whether your payment went through. Don't pay again for this order: check with "
                  "the merchant or your bank first.");
        EXPECT_ACCEPTED(ui.tap("Back"));
        settle();
        EXPECT_FALSE(checkoutShown());
        EXPECT_TRUE(callbacks.order.empty());
        // Until the host has heard, another order does not open.
        EXPECT_EQ(anotherLaunch(), 120);
        EXPECT_TRUE(LaunchOutcome::open());

        if (paidLater) answerStatusWith(FakeReply::json(200, kPaidRecord));
        // Asked again every few seconds, behind the host's screen, until the bound has passed.
        for (int turn = 0; turn < 12 && LaunchOutcome::open(); ++turn) {
            const size_t asked = sent("POST", kCheckPaymentPath).size();
            ui.advance(3);
            ui.pump().runUntil(
                [&] {
                    return !LaunchOutcome::open() || sent("POST", kCheckPaymentPath).size() >= asked + 3;
                },
                5);
            // The last attempt's failure reaches the queue.
            ui.pump().runUntil([] { return false; }, 0.2);
            EXPECT_FALSE(ui.progressVisible()) << ui.screenText();
        }
        ASSERT_FALSE(LaunchOutcome::open());
        if (paidLater) {
            ASSERT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
            EXPECT_EQ(chargeIn(callbacks.successes[0])->referenceNumber, "REF-PLATFORM");
        } else {
            ASSERT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
            EXPECT_EQ(callbacks.errors[0]->errorCode, 115);
        }
        EXPECT_EQ(sent("POST", kChargePath).size(), 1u);
        EXPECT_EQ(anotherLaunch(), 0);
    }
}

TEST_F(UntrustedReply, AHostThatClosesTheCheckoutWhileTheIssuersPageAnswersHearsTheOutcome) {
    auto engine = payIntoIssuersPage({.skipReceipt = false, .enable3Ds = true});
    server.hold();
    answerStatusWith(FakeReply::json(200, kPaidRecord));
    host->dismiss(false);
    ui.drain();
    ASSERT_TRUE(ui.pump().runUntil([&] { return server.requestCount("POST", kCheckPaymentPath) == 1; }));
    // The platform is asked behind the host's own screen, which nothing covers.
    EXPECT_FALSE(ui.progressVisible()) << ui.screenText();
    EXPECT_EQ(anotherLaunch(), 120);
    server.goOn();
    ASSERT_TRUE(ui.pump().runUntil([&] { return callbacks.order.size() >= 2; }));
    settle();
    ASSERT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
    EXPECT_EQ(chargeIn(callbacks.successes[0])->paymentAmount, 200.00);
    EXPECT_FALSE(LaunchOutcome::open());
}

TEST_F(UntrustedReply, TheStatusCheckKeepsToItsOwnBoundWhateverTheRequestTimeout) {
    // A platform that stalls every status check; requests may take a minute.
    RazuzSDKConfigurationManager::shared().setRequestTimeout(60);
    RazuzSDKConfigurationManager::shared().setStatusCheckBound(0.6);
    // Refused, as no bound at all would leave each attempt the whole request timeout.
    for (double none : {0.0, -1.0, std::nan("")}) RazuzSDKConfigurationManager::shared().setStatusCheckBound(none);
    FakeReply stalled = FakeReply::json(200, kPaidRecord);
    stalled.delaySeconds = 30;
    answerStatusWith(stalled);
    launch({.skipReceipt = true});
    server.route("POST", kChargePath, lost());
    typeCard();
    EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
    // Three attempts of a fifth of a second each, not three minutes.
    ASSERT_TRUE(ui.pump().runUntil([&] { return !callbacks.order.empty(); }, 10));
    ui.drain();
    ASSERT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
    EXPECT_EQ(callbacks.errors[0]->errorCode, 115);
    EXPECT_EQ(sent("POST", kCheckPaymentPath).size(), 3u);
}
