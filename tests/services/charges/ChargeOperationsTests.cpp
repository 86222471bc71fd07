// The charge operations' replies: decoding, errors and the reference-number
// retry.

#include "tests/support/ChargeFixture.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/PaymentConstants.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/Console.h"

using namespace zidedova;
using test::Body;
using test::FakeReply;

namespace {

// Fixture for the charge tests. Outcome is the fixture's record of one charge completion, read
// here through its calls, reply and error members.
class ChargeOperations : public test::ChargeTest {
protected:
    using Outcome = test::ChargeOutcome;
};

}  // namespace

// Runs every charge entry point twice over the same table. The first pass uses the fixture's
// charge route and expects each reply to decode with reference number REF-9 and no error. The
// second pass uses a route whose HTTP 200 body carries a failing statusCode, and expects that code
// and its statusDescription as the error instead of a reply.
TEST_F(ChargeOperations, EveryChargeDecodesTheChargeResult) {
    // Each entry pairs a trace label with a call that takes only the completion, so both loops can
    // run every charge the same way. Amounts and other arguments are fixed and play no part in the
    // decoding checked here.
    const std::vector<std::pair<const char*, std::function<void(PaymentInfo::ChargeCompletion)>>> charges = {
        {"cash on delivery", [](auto c) { PaymentInfo::shared().payCashOnDelivery(10, nullptr, c); }},
        {"reference number", [](auto c) { PaymentInfo::shared().payByRefNumber(10, nullptr, 1, c); }},
        {"cash account", [](auto c) { PaymentInfo::shared().payWithCashAccount(10, nullptr, c); }},
        {"loyalty", [](auto c) { PaymentInfo::shared().payWithLoyalty(10, nullptr, c); }},
        {"wallet", [](auto c) { PaymentInfo::shared().payByWallet("0100", 10, nullptr, c); }},
        {"wallet QR", [](auto c) { PaymentInfo::shared().payByWalletQRCode(10, nullptr, c); }},
        {"lender", [](auto c) { PaymentInfo::shared().payByValU("V", nullptr, std::nullopt, "1", 10, nullptr, c); }},
        {"beneficiary wallet",
         [](auto c) { PaymentInfo::shared().payWithAVL(std::nullopt, false, 10, "S", "P", "B", "W", c); }},
    };
    for (const auto& [name, charge] : charges) {
        SCOPED_TRACE(name);
        Outcome outcome;
        charge(outcome.completion());
        waitFor(outcome.calls);
        ASSERT_TRUE(outcome.reply);
        EXPECT_EQ(outcome.reply->referenceNumber, "REF-9");
        EXPECT_FALSE(outcome.error);
    }

    // A server error with a description reaches the caller as that error.
    server.route("POST", test::kChargePath,
                 FakeReply::json(200, R"({"statusCode":402,"statusDescription":"Insufficient balance"})"));
    // The 402 sits in the body's statusCode while the HTTP status is 200, so the error code comes
    // from the body, not from the transport.
    for (const auto& [name, charge] : charges) {
        SCOPED_TRACE(name);
        Outcome outcome;
        charge(outcome.completion());
        waitFor(outcome.calls);
        EXPECT_FALSE(outcome.reply);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->errorCode, 402);
        EXPECT_EQ(outcome.error->message, "Insufficient balance");
    }
}

// Tables how payByRefNumber, started at attempt 1, reacts to each kind of reply. Transport
// failures and error bodies without a description are asked again until three requests have gone
// out. A described error, or a 200 whose body does not decode, ends the charge after one request.
// Error code 102 marks the failures that carry no server code.
TEST_F(ChargeOperations, ReferenceNumberChargeRetriesUnreadableRepliesUpToThreeRequests) {
    struct Case {
        const char* name;
        std::vector<FakeReply> replies;  // the last one repeats
        size_t requests;
        bool succeeds;
        std::optional<int64_t> errorCode;
    };
    // For example, the first case repeats its one 500 reply, so all three requests fail and the
    // caller gets 102. The second case fails once, then its repeated second reply succeeds on
    // request 2.
    const Case cases[] = {
        {"transport failures every time", {FakeReply::text(500, "<html>down</html>")}, 3, false, 102},
        {"one failure, then the result",
         {FakeReply::text(500, "<html>down</html>"), FakeReply::json(200, R"({"referenceNumber":"REF-9"})")},
         2,
         true,
         std::nullopt},
        {"an error body without descriptions, then the result",
         {FakeReply::json(400, R"({"statusCode":400})"), FakeReply::json(200, R"({"referenceNumber":"REF-9"})")},
         2,
         true,
         std::nullopt},
        {"a described server error",
         {FakeReply::json(400, R"({"statusCode":400,"statusDescription":"Bad ref"})")},
         1,
         false,
         400},
        {"a result that does not decode", {FakeReply::json(200, R"({"referenceNumber":7})")}, 1, false, 102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        auto replies = c.replies;
        // The counter sits behind a shared pointer because the route keeps its own copy of the
        // lambda, and every request must bump the same count.
        auto served = std::make_shared<size_t>(0);
        server.route("POST", test::kChargePath, [replies, served](const test::RecordedRequest&) {
            // Clamping to the last index makes the final reply repeat: with two replies, requests
            // 0, 1 and 2 are served replies 0, 1 and 1.
            size_t index = std::min((*served)++, replies.size() - 1);
            return replies[index];
        });
        Outcome outcome;
        PaymentInfo::shared().payByRefNumber(10, nullptr, 1, outcome.completion());
        waitFor(outcome.calls);
        // The number of attempts shows only in the server's request count; the completion cannot
        // show the retries.
        EXPECT_EQ(server.requestCount("POST", test::kChargePath), c.requests);
        EXPECT_EQ(static_cast<bool>(outcome.reply), c.succeeds);
        if (c.errorCode) {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->errorCode, c.errorCode);
        } else {
            EXPECT_FALSE(outcome.error);
        }
    }

    // A caller that starts past the last attempt sends once and stops.
    server.clearRequests();
    server.route("POST", test::kChargePath, FakeReply::text(500, "<html>down</html>"));
    Outcome late;
    // Attempt 5 is already past the third and last attempt, so the failing 500 is sent once and
    // reported with no further request.
    PaymentInfo::shared().payByRefNumber(10, nullptr, 5, late.completion());
    waitFor(late.calls);
    EXPECT_EQ(server.requestCount("POST", test::kChargePath), 1u);
    EXPECT_TRUE(late.error);
}

// Transport failures now name their cause in the message the retry rule once
// read; the rule still asks again for every one of them but a timeout (asked
// again, the person would wait out the whole timeout twice more), and for
// nothing else.
TEST_F(ChargeOperations, ReferenceNumberChargeRetriesEveryTransportFailure) {
    // dropped pairs a readable body with a connection closed mid-reply, stalled sends its headers
    // and then waits 5 seconds, and late waits 5 seconds before answering. Both waits exceed the
    // 0.2 second timeout set below, so both end as TimedOut.
    FakeReply dropped = FakeReply::json(200, R"({"statusCode":200,"referenceNumber":"REF-9"})");
    dropped.dropConnection = true;
    FakeReply stalled = FakeReply::json(200, R"({"statusCode":200})");
    stalled.stallAfterHeadersSeconds = 5;
    FakeReply late = FakeReply::json(200, R"({"statusCode":200})");
    late.delaySeconds = 5;
    struct Case {
        const char* name;
        std::optional<FakeReply> reply;  // none: nobody listens
        NetworkError kind;
        size_t attempts;
    };
    const Case cases[] = {
        {"connection refused", std::nullopt, NetworkError::ConnectionRefused, 3},
        {"no answer in time", late, NetworkError::TimedOut, 1},
        {"stall after the headers", stalled, NetworkError::TimedOut, 1},
        {"connection dropped mid-reply", dropped, NetworkError::ConnectionLost, 3},
        {"HTML where JSON was asked for", FakeReply::text(502, "<html>bad gateway</html>"), NetworkError::Unknown, 3},
    };
    // A 0.2 second timeout turns the 5 second delays into timeouts quickly. The timeout is set
    // back to 300 at the end, and the server address is restored, because both are process-wide
    // settings that later tests read.
    BaseApiManager::setRequestTimeout(0.2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server so request counts start at zero. For the refusal case the
        // address is taken first and the server is destroyed afterwards, leaving an address nobody
        // listens on.
        std::optional<test::FakePlatformServer> own;
        own.emplace();
        RazuzSDKConfigurationManager::shared().serverAddress = own->baseURL();
        if (c.reply)
            own->route("POST", test::kChargePath, *c.reply);
        else
            own.reset();
        console::Capture console;
        Outcome outcome;
        PaymentInfo::shared().payByRefNumber(10, nullptr, 1, outcome.completion());
        waitFor(outcome.calls);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->errorCode, 102);
        EXPECT_EQ(outcome.error->networkError, c.kind);
        size_t attempts = 0;
        // Each attempt prints one line starting with "RESPONSE ERROR: ", so counting those lines
        // gives the number of attempts even when no server is left to count requests.
        for (const auto& line : console.lines()) attempts += line.starts_with("RESPONSE ERROR: ");
        EXPECT_EQ(attempts, c.attempts) << console.joined();
        if (own) {
            EXPECT_EQ(own->requestCount("POST", test::kChargePath), c.attempts);
        }
    }
    BaseApiManager::setRequestTimeout(300);
    RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
}

// Starts a reference-number charge whose first request fails and whose retry succeeds. Before the
// first answer, the test swaps the merchant, the customer token and the server address. The retry
// still goes to the first server with the first body, merchant reference R1 and bearer token
// tok-abc, so a retry repeats the original request rather than rebuilding it from current state.
TEST_F(ChargeOperations, EachRetrySendsTheFirstAttemptAsItWas) {
    test::fillSharedState();
    auto served = std::make_shared<int>(0);
    server.route("POST", test::kChargePath, [served](const test::RecordedRequest&) {
        if ((*served)++ == 0) return FakeReply::text(500, "<html>down</html>");
        return FakeReply::json(200, R"({"referenceNumber":"REF-9"})");
    });
    test::FakePlatformServer elsewhere;
    Outcome outcome;
    PaymentInfo::shared().payByRefNumber(10, nullptr, 1, outcome.completion());
    // Before the first answer, the host launches for another merchant and
    // customer, at another server.
    auto& state = SDKInitializeModel::shared();
    state.merchant = std::make_shared<LaunchMerchantModel>("M2", "R2", "key-2");
    state.customer->token = "tok-other";
    RazuzSDKConfigurationManager::shared().serverAddress = elsewhere.baseURL();
    waitFor(outcome.calls);
    EXPECT_TRUE(outcome.reply);
    EXPECT_TRUE(elsewhere.requests().empty());
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].body, sent[0].body);
    EXPECT_EQ(Body::parse(sent[1].body)["merchantRefNum"], "R1");
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer tok-abc");
}

// Decodes a lender plan reply into its reference number, transaction id and two-entry tenure list,
// and checks that the inquiry asks for en-gb. The second half sends referenceNumber as an array,
// which fails decoding and reaches the caller as error 102 with the parse message.
TEST_F(ChargeOperations, LenderPlanInquiryDecodesThePlans) {
    server.route("POST", test::kChargePath, FakeReply::json(200, R"({
        "type":"VALU","referenceNumber":"VREF","merchantRefNumber":"R1","statusCode":200,
        "valUCustomerVerificationResponse":{"TRANSACTION_ID":"T9","TOTAL_FINANCED_AMOUNT":150.5,
            "TENURE_LIST":[{"TENURE_MONTH":6,"EMI":26.1},{"TENURE_MONTH":12,"EMI":13.9}]}})"));
    int calls = 0;
    std::shared_ptr<valUInstallmentsPlans> plans;
    std::shared_ptr<RazuzError> error;
    PaymentInfo::shared().fetchValUInstallments("VC1", 150.5, [&](auto p, auto e) {
        ++calls;
        plans = p;
        error = e;
    });
    waitFor(calls);
    ASSERT_TRUE(plans);
    EXPECT_FALSE(error);
    EXPECT_EQ(plans->referenceNumber, "VREF");
    ASSERT_TRUE(plans->valUCustomer && plans->valUCustomer->tenureList);
    EXPECT_EQ(plans->valUCustomer->transactionID, "T9");
    EXPECT_EQ(plans->valUCustomer->tenureList->size(), 2u);
    EXPECT_EQ(lastRequest().header("Accept-Language"), "en-gb");

    // A plan reply in another shape is unreadable.
    server.route("POST", test::kChargePath, FakeReply::json(200, R"({"referenceNumber":["VREF"]})"));
    // Counting restarts at zero so the wait below is for the second inquiry's callback.
    calls = 0;
    PaymentInfo::shared().fetchValUInstallments("VC1", 150.5, [&](auto p, auto e) {
        ++calls;
        plans = p;
        error = e;
    });
    waitFor(calls);
    EXPECT_FALSE(plans);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, 102);
    EXPECT_EQ(error->message, "Response could not be parsed");
}

// The plan inquiry and the charge for the same code VC1 and amount 75.25 must send the same
// signature field. The inquiry's completion is ignored, so the wait is on two recorded requests
// plus the charge's one completion.
TEST_F(ChargeOperations, LenderChargeAndPlanInquiryOfOneOrderCarryOneSignature) {
    test::fillSharedState();
    PaymentInfo::shared().fetchValUInstallments("VC1", 75.25, [](auto, auto) {});
    Outcome outcome;
    PaymentInfo::shared().payByValU("VC1", nullptr, std::nullopt, "9", 75.25, nullptr, outcome.completion());
    ASSERT_TRUE(pump.runUntil([&] { return server.requests().size() == 2 && outcome.calls == 1; }));
    auto sent = server.requests();
    EXPECT_EQ(Body::parse(sent[0].body)["signature"], Body::parse(sent[1].body)["signature"]);
}

// Checks the four headers a charge sends; the bearer token is the customer token that
// fillSharedState puts in shared state.
TEST_F(ChargeOperations, ChargesSendTheStandardHeaders) {
    test::fillSharedState();
    Outcome outcome;
    PaymentInfo::shared().payByWalletQRCode(10, nullptr, outcome.completion());
    waitFor(outcome.calls);
    auto sent = lastRequest();
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.header("Accept"), "application/json");
    EXPECT_EQ(sent.header("Accept-Language"), "en-gb");
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok-abc");
}
