/*
 * Tests FrameworkHelper::checkPaymentStatus against a fake platform server. Each test routes a
 * scripted reply for the check-payment path and starts a check. It then pumps the UI queue until
 * the error or success recorder has heard an answer, and inspects both the requests the server
 * recorded and what each block received. The shared configuration and the shared
 * SDKInitializeModel merchant are process-wide state. Launching a checkout changes the merchant, a
 * check that goes through changes it too, and the tests assert on it between steps.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "tests/entry/EntryFixture.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/ServerPaths.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// The server member is built before SetUp runs, so its baseURL can be handed to the shared
// configuration there.
class StatusCheck : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
        RazuzSDKConfigurationManager::shared().appLanguage = "en-gb";
    }

    // Runs a status check and waits until it has answered.
    void check(const std::string& merchantCode) {
        merchant = std::make_shared<LaunchMerchantModel>(merchantCode, "ref-1", "secure-key");
        FrameworkHelper::shared().checkPaymentStatus(merchant, "ORD-1", errors.block(), results.block());
        // ASSERT_TRUE inside this void helper returns only from check, not from the calling test.
        // A timeout therefore fails the test, but the caller's later expectations still run.
        // Draining after the first answer lets any further queued answer arrive before the callers
        // count calls.
        ASSERT_TRUE(ui.pump().runUntil([&] { return errors.count() + results.count() > 0; }));
        ui.drain();
    }

    FakePlatformServer server;
    std::shared_ptr<LaunchMerchantModel> merchant;
    Recorder<std::shared_ptr<RazuzError>> errors;
    Recorder<std::any> results;
};

}  // namespace

TEST_F(StatusCheck, RefusedWhileACheckoutIsOpenThenItsResultReachesTheSuccessHandlerUnchanged) {
    CheckoutCallbacks checkout;
    auto checkoutMerchant = std::make_shared<LaunchMerchantModel>("CHECKOUT", "ref-0", "other-key");
    auto model = std::make_shared<RazuzLaunchModel>(nullptr, checkoutMerchant, std::nullopt, std::nullopt);
    launchCheckout(checkout, model);
    // The fake server's address is set again after launching the checkout, before any check is
    // made.
    RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
    server.route("POST", kCheckPaymentPath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"ORD-1","referenceNumber":"R-9","paymentAmount":12.5})"));

    // The open checkout would go on to charge under the merchant asked about.
    check("M-STATUS");
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(errors.calls[0]->errorCode, 120);
    EXPECT_EQ(SDKInitializeModel::shared().merchant->merchantCode, "CHECKOUT");
    EXPECT_TRUE(server.requests().empty());

    // Closing the checkout without animation is what lets the second check go through.
    presentedBy<ui::ViewController>(host)->dismiss(false);
    // Clearing the recorder makes the counts below cover only the second check.
    errors = {};
    check("M-STATUS");
    EXPECT_EQ(SDKInitializeModel::shared().merchant->merchantCode, "M-STATUS");
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query, "source=SDK_IOS");
    EXPECT_EQ(sent[0].jsonBody().value("merchantAccount", ""), "M-STATUS");
    EXPECT_EQ(sent[0].jsonBody().value("orderRefNo", ""), "ORD-1");

    EXPECT_EQ(errors.count(), 0u);
    ASSERT_EQ(results.count(), 1u);
    auto reply = std::any_cast<std::shared_ptr<PaymentChargeResponse>>(results.calls[0]);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->referenceNumber, "R-9");
    EXPECT_EQ(reply->paymentAmount, 12.5);
    // The checkout's callbacks heard its closing, and nothing of the status check.
    ASSERT_EQ(checkout.preCompletion.count(), 1u);
    EXPECT_EQ(checkout.preCompletion.calls[0]->errorCode, 106);
    // The total of two is the preCompletion call plus one other checkout callback.
    EXPECT_EQ(checkout.total(), 2u);
}

// The reply's HTTP status is 200, but its statusCode is 404. The body's code, not the transport
// status, routes the answer to the error block, with statusDescription as the message and no
// second POST.
TEST_F(StatusCheck, ServerFailureReachesTheErrorBlockOnce) {
    server.route("POST", kCheckPaymentPath,
                 FakeReply::json(200, R"({"statusCode":404,"statusDescription":"Payment not found"})"));
    check("M-1");

    EXPECT_EQ(server.requestCount("POST", kCheckPaymentPath), 1u);
    EXPECT_EQ(results.count(), 0u);
    ASSERT_EQ(errors.count(), 1u);
    ASSERT_TRUE(errors.calls[0]);
    EXPECT_EQ(errors.calls[0]->message, "Payment not found");
}

TEST_F(StatusCheck, UnreadableRepliesAreAskedForAgainUpToThreeTimes) {
    struct Case {
        int unreadableReplies;
        size_t expectedPosts;
        bool succeeds;
    };
    // With one unreadable reply, the first POST gets "not json" and the second gets the record:
    // two posts, and success. With three unreadable replies, all three allowed posts fail, and the
    // error block gets the parse message.
    for (auto c : {Case{1, 2, true}, Case{3, 3, false}}) {
        SCOPED_TRACE(c.unreadableReplies);
        server.clearRequests();
        errors.calls.clear();
        results.calls.clear();
        // The counter is atomic because the route's handler is called by the fake server. It is
        // declared per case, and the route is replaced each iteration, so the two cases do not
        // share counts.
        std::atomic<int> served = 0;
        server.route("POST", kCheckPaymentPath, [&served, c](const RecordedRequest&) {
            if (served++ < c.unreadableReplies) return FakeReply::json(200, "not json");
            return FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"ORD-1","referenceNumber":"R-1"})");
        });
        check("M-1");

        EXPECT_EQ(server.requestCount("POST", kCheckPaymentPath), c.expectedPosts);
        EXPECT_EQ(results.count(), c.succeeds ? 1u : 0u);
        EXPECT_EQ(errors.count(), c.succeeds ? 0u : 1u);
        if (!c.succeeds) {
            EXPECT_EQ(errors.calls.at(0)->message, "Response could not be parsed");
        }
    }
}

TEST_F(StatusCheck, PaidAndWaitingRecordsOfTheOrderReachTheSuccessHandlerAndEveryOtherAnswerTheErrorBlock) {
    struct Case {
        const char* answer;
        FakeReply reply;
        std::optional<int64_t> statusCode;  // of the record handed to the success handler
        std::optional<int64_t> errorCode;   // else, of the error
    };
    const char* waiting =
        R"({"statusCode":202,"code":"PAYMENT_PENDING","type":"PaymentStatusResponse","merchantRefNumber":"ORD-1",)"
        R"("referenceNumber":"R-7","paymentMethod":"DirIvUvado","expirationTime":1893456000000,"paymentAmount":12.5})";
    // The reply is read as a whole. An HTTP 200 record for ORD-2, or one without a statusCode,
    // ends in error 115. The waiting record sent with HTTP 503 ends in error 202. A 202 without
    // the PAYMENT_PENDING code also ends in error 202. Only the first two cases reach the success
    // handler.
    const Case cases[] = {
        {"paid", FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"ORD-1","referenceNumber":"R-7"})"), 200,
         std::nullopt},
        {"waiting for the customer", FakeReply::json(202, waiting), 202, std::nullopt},
        {"no payment",
         FakeReply::json(404, R"({"statusCode":404,"code":"PAYMENT_NOT_FOUND","statusDescription":"No payment"})"),
         std::nullopt, 404},
        {"another order's paid record",
         FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"ORD-2","referenceNumber":"R-7"})"),
         std::nullopt, 115},
        {"a record without a status", FakeReply::json(200, R"({"merchantRefNumber":"ORD-1"})"), std::nullopt, 115},
        {"waiting from a gateway's error", FakeReply::json(503, waiting), std::nullopt, 202},
        {"202 without the platform's code",
         FakeReply::json(202, R"({"statusCode":202,"merchantRefNumber":"ORD-1","statusDescription":"Accepted"})"),
         std::nullopt, 202},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        errors = {};
        results = {};
        server.route("POST", kCheckPaymentPath, c.reply);
        check("M-1");
        ASSERT_EQ(errors.count() + results.count(), 1u);
        if (c.statusCode) {
            ASSERT_EQ(results.count(), 1u);
            auto record = std::any_cast<std::shared_ptr<PaymentChargeResponse>>(results.calls[0]);
            ASSERT_TRUE(record);
            EXPECT_EQ(record->statusCode, c.statusCode);
            EXPECT_EQ(record->merchantRefNumber, "ORD-1");
        } else {
            ASSERT_EQ(errors.count(), 1u);
            EXPECT_EQ(errors.calls[0]->errorCode, c.errorCode);
        }
    }
}

TEST_F(StatusCheck, ARetryAsksTheFirstQuestionThoughTheHostLaunchedAnotherMerchantMeanwhile) {
    std::atomic<int> served = 0;
    server.route("POST", kCheckPaymentPath, [&served](const RecordedRequest&) {
        // A proxy's page first, then the platform's record of the paid order.
        if (served++ == 0) return FakeReply::text(200, "<html>Checking your connection…</html>");
        return FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"ORD-1","referenceNumber":"R-1"})");
    });
    merchant = std::make_shared<LaunchMerchantModel>("M-1", "ref-1", "secure-key");
    // The call is made directly rather than through check(), so the checkout launch below happens
    // before the queue is pumped and before any reply is handled.
    FrameworkHelper::shared().checkPaymentStatus(merchant, "ORD-1", errors.block(), results.block());
    // In the same turn, a checkout for another merchant, at another server.
    CheckoutCallbacks checkout;
    auto other = std::make_shared<LaunchMerchantModel>("M-2", "ref-2", "other-key");
    launchCheckout(checkout, std::make_shared<RazuzLaunchModel>(nullptr, other, std::nullopt, std::nullopt));
    // The launch has already replaced the shared merchant with M-2 by the time the first,
    // unreadable reply is handled.
    ASSERT_EQ(SDKInitializeModel::shared().merchant->merchantCode, "M-2");
    ASSERT_TRUE(ui.pump().runUntil([&] { return errors.count() + results.count() > 0; }));
    ui.drain();

    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].jsonBody().value("merchantAccount", ""), "M-1");
    // The identical bodies show the retry resends the request it first built, rather than
    // rebuilding it from the shared merchant, which now says M-2.
    EXPECT_EQ(sent[1].body, sent[0].body);
    EXPECT_EQ(errors.count(), 0u);
    ASSERT_EQ(results.count(), 1u);
    auto record = std::any_cast<std::shared_ptr<PaymentChargeResponse>>(results.calls[0]);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->statusCode, 200);
    presentedBy<ui::ViewController>(host)->dismiss(false);
}
