/*
 * Tests the loyalty service against a fake platform server. Each test builds launch state in
 * SetUp, picks a service call by name through call, and lets finish pump the main queue until that
 * call's completion has run. Completions write into an Outcome, which counts the calls, notes
 * whether a record came back, keeps the error and records whether every completion ran on the main
 * thread. The tests cover the request each call sends, the purchase body, reply decoding, how
 * failures reach the caller, what is printed for an undecodable body and the auth-data URL.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "tests/support/SharedStateFixture.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"

using namespace zidedova;

namespace {

// Request paths as the server records them, used both to match routes and to compare each recorded
// request.
const std::string kAuthData = "/zidedova-api/api/customers/auth-data";
const std::string kPoints = "/zidedova-api/api/merchant/promo/customer-points";
const std::string kVouchers = "/zidedova-api/api/merchant/promo/customer-vouchers";
const std::string kProgram = "/zidedova-api/api/merchant/promo/program/vouchers";
const std::string kBuy = "/zidedova-api/api/merchant/promo/vouchers/buy";

// Wallet account used in the purchase; its fields reappear unchanged under walletAccount in the
// request body.
WalletAccounts pointsAccount() {
    WalletAccounts account;
    account.accountTypeCode = "LYA";
    account.accountId = "A7";
    account.balance = 150;
    account.monetaryValue = "15";
    return account;
}

// Offer decoded from fixed JSON. Its id 11, program id 7 and customer price 100 become offerId,
// loyaltyProgramId and voucherAmount in the purchase body.
ProgramVouchersModel offer() {
    return *json::decodeText<ProgramVouchersModel>(
        R"({"id":11,"gift":{"customerPrice":100,"cashAmount":90,"loyaltyPointCost":500},"loyaltyProgram":{"id":7}})");
}

// What a call reported: how often, and with what.
struct Outcome {
    // Number of times the completion ran; finish expects exactly one.
    int calls = 0;
    bool hadRecord = false;
    std::shared_ptr<RazuzError> error;
    // Starts true and is only ever and-ed, so a single completion off the main thread leaves it
    // false.
    bool onMainThread = true;
};

class LoyaltyService : public test::SharedStateTest {
protected:
    // The merchant code holds a space and the mobile number a plus sign so the queries show their
    // encoding, M%201 and %2B20100.
    void SetUp() override {
        test::SharedStateTest::SetUp();
        RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
        auto& state = SDKInitializeModel::shared();
        state.merchant = std::make_shared<LaunchMerchantModel>("M 1", "R1", "key-9");
        auto customer = std::make_shared<LaunchCustomerModel>("Mona", "m@x.io", "+20100", "C1");
        customer->token = "tok-abc";
        state.customer = customer;
    }

    template <class Record>
    LoyaltyInfo::Completion<Record> record(Outcome& outcome) {
        // Captures outcome by reference, so the Outcome must outlive the call until finish has
        // seen the completion.
        return [&outcome](std::optional<Record> reply, std::shared_ptr<RazuzError> error) {
            ++outcome.calls;
            outcome.hadRecord = reply.has_value();
            outcome.error = std::move(error);
            outcome.onMainThread = outcome.onMainThread && dispatch::MainQueue::main().isMainThread();
        };
    }

    // Every call of the service, by name, reporting into `outcome`.
    std::function<void(Outcome&)> call(const std::string& name) {
        auto& loyalty = LoyaltyInfo::shared();
        if (name == "auth")
            return [&, this](Outcome& o) { loyalty.getCustomerAuthData(record<CustomerLoyaltyInfo>(o)); };
        if (name == "points")
            return [&, this](Outcome& o) { loyalty.getCustomerPoints(0, record<CustomerPointsHistoryModel>(o)); };
        if (name == "vouchers")
            return [&, this](Outcome& o) { loyalty.getCustomerVouchers(3, record<CustomerVouchersHistoryModel>(o)); };
        if (name == "program")
            return [&, this](Outcome& o) { loyalty.getProgramVouchers(record<std::vector<ProgramVouchersModel>>(o)); };
        return [&, this](Outcome& o) {
            loyalty.buyVoucher(offer(), pointsAccount(), record<VoucherSubmitionResponse>(o));
        };
    }

    void finish(Outcome& outcome) {
        // Waits for the first completion, then drains the queue so that a second, late completion
        // would still be counted before the checks.
        ASSERT_TRUE(pump.runUntil([&] { return outcome.calls > 0; }));
        pump.drain();
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.onMainThread);
    }

    test::MainQueuePump pump;
    test::FakePlatformServer server;
};

// Each call, answered with an empty JSON object, sends one request with its method, path, query,
// bearer token and standard headers. The GETs carry no body, and only the three promo lists have
// queries.
TEST_F(LoyaltyService, EachCallSendsItsRequest) {
    struct Case {
        std::string name, method, path, query;
    };
    const Case cases[] = {
        {"auth", "GET", kAuthData, ""},
        {"points", "GET", kPoints, "merchantAccNo=M%201&mobileNo=%2B20100&page=0&size=10"},
        {"vouchers", "GET", kVouchers, "merchantAccNo=M%201&mobileNo=%2B20100&page=3&size=10"},
        {"program", "GET", kProgram, "merchantAccNo=M%201&mobileNo=%2B20100"},
        {"buy", "POST", kBuy, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.route(c.method, c.path, test::FakeReply::json(200, "{}"));
        Outcome outcome;
        call(c.name)(outcome);
        finish(outcome);
        auto sent = server.requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, c.method);
        EXPECT_EQ(sent[0].path, c.path);
        EXPECT_EQ(sent[0].query, c.query);
        EXPECT_EQ(sent[0].header("Authorization"), "Bearer tok-abc");
        EXPECT_EQ(sent[0].header("Accept"), "application/json");
        EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
        EXPECT_EQ(sent[0].header("Accept-Language"), "en-gb");
        if (c.method == "GET") {
            EXPECT_TRUE(sent[0].body.empty());
        }
    }
}

// The purchase body combines the offer, the launch mobile as customerIdentifier, the merchant code
// and the wallet account.
TEST_F(LoyaltyService, PurchaseBodyNamesOfferProgrammeCustomerAndAccount) {
    server.route("POST", kBuy, test::FakeReply::json(200, "{}"));
    Outcome outcome;
    call("buy")(outcome);
    finish(outcome);
    auto body = nlohmann::json::parse(server.requests().back().body);
    EXPECT_EQ(body, nlohmann::json::parse(R"({"loyaltyProgramId":7,"offerId":11,"voucherAmount":100,
        "customerIdentifier":"+20100","merchantAccountNumber":"M 1",
        "walletAccount":{"accountTypeCode":"LYA","accountId":"A7","balance":150.0,"monetaryValue":"15"}})"));
}

// Without a launch customer and merchant, both body fields are omitted, and no Authorization
// header is sent because the token lived on the customer.
TEST_F(LoyaltyService, PurchaseWithoutLaunchCustomerOrMerchantLeavesThemOut) {
    SDKInitializeModel::shared().customer.reset();
    SDKInitializeModel::shared().merchant.reset();
    server.route("POST", kBuy, test::FakeReply::json(200, "{}"));
    Outcome outcome;
    call("buy")(outcome);
    finish(outcome);
    auto body = nlohmann::json::parse(server.requests().back().body);
    EXPECT_FALSE(body.contains("customerIdentifier"));
    EXPECT_FALSE(body.contains("merchantAccountNumber"));
    EXPECT_EQ(server.requests().back().header("Authorization"), std::nullopt);
}

// Auth data decodes the name and a wallet account whose monetary value loyaltyAccount returns. An
// empty array decodes to an empty offer list, not to a failure.
TEST_F(LoyaltyService, RepliesDecodeIntoTheirRecords) {
    server.route("GET", kAuthData,
                 test::FakeReply::json(200, R"({"customerName":"Mona","walletAccounts":[{"accountTypeCode":"LYA",
                     "monetaryValue":"15"}]})"));
    std::optional<CustomerLoyaltyInfo> info;
    int calls = 0;
    LoyaltyInfo::shared().getCustomerAuthData([&](std::optional<CustomerLoyaltyInfo> reply, auto error) {
        ++calls;
        info = reply;
        EXPECT_FALSE(error);
    });
    ASSERT_TRUE(pump.runUntil([&] { return calls > 0; }));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->customerName, "Mona");
    ASSERT_TRUE(info->loyaltyAccount());
    EXPECT_EQ(info->loyaltyAccount()->monetaryValue, "15");

    server.route("GET", kProgram, test::FakeReply::json(200, "[]"));
    std::optional<std::vector<ProgramVouchersModel>> offers;
    LoyaltyInfo::shared().getProgramVouchers([&](auto reply, auto error) {
        ++calls;
        offers = reply;
        EXPECT_FALSE(error);
    });
    // calls was not reset, so this waits for it to pass 1.
    ASSERT_TRUE(pump.runUntil([&] { return calls > 1; }));
    ASSERT_TRUE(offers);
    EXPECT_TRUE(offers->empty());
}

// Every call meets every failing reply, and routing all five paths to the same reply lets
// whichever call runs hit it. Empty 200 bodies give 102 and the parse message. A described error
// gives its statusCode and statusDescription. A failing statusCode inside a 200 gives that code,
// with the description field as the message.
TEST_F(LoyaltyService, FailuresReachTheCallerOnce) {
    struct Case {
        std::string label;
        test::FakeReply reply;
        int64_t code;
        std::string message;
    };
    const Case cases[] = {
        {"empty 200", test::FakeReply::empty(200), 102, "Response could not be parsed"},
        {"empty JSON 200", test::FakeReply::json(200, ""), 102, "Response could not be parsed"},
        {"error body", test::FakeReply::json(400, R"({"statusCode":400,"statusDescription":"Customer not found"})"),
         400, "Customer not found"},
        {"failure in a 200", test::FakeReply::json(200, R"({"statusCode":500,"description":"Down"})"), 500, "Down"},
    };
    for (const std::string name : {"auth", "points", "vouchers", "program", "buy"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(name + ": " + c.label);
            for (const auto& path : {kAuthData, kPoints, kVouchers, kProgram}) server.route("GET", path, c.reply);
            server.route("POST", kBuy, c.reply);
            Outcome outcome;
            call(name)(outcome);
            finish(outcome);
            EXPECT_FALSE(outcome.hadRecord);
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->errorCode, c.code);
            EXPECT_EQ(outcome.error->message, c.message);
        }
    }
}

// A JSON array fits none of the records, so each call fails with 102. Each also prints exactly one
// line starting with "*** ERROR *** ", and that line carries none of the body.
TEST_F(LoyaltyService, UndecodableBodyPrintsOneLineWithoutItsBytes) {
    // Well-formed JSON of the wrong shape for every call, carrying a value that must not be printed.
    const auto reply = test::FakeReply::json(200, R"([{"id":"SECRET-4111111111111111"}])");
    for (const auto& path : {kAuthData, kPoints, kVouchers, kProgram}) server.route("GET", path, reply);
    server.route("POST", kBuy, reply);
    for (const std::string name : {"auth", "points", "vouchers", "program", "buy"}) {
        SCOPED_TRACE(name);
        console::Capture capture;
        Outcome outcome;
        call(name)(outcome);
        finish(outcome);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->errorCode, 102);
        EXPECT_EQ(outcome.error->message, "Response could not be parsed");
        ASSERT_EQ(capture.lines().size(), 1u) << capture.joined();
        EXPECT_EQ(capture.lines()[0].rfind("*** ERROR *** ", 0), 0u);
        EXPECT_FALSE(capture.contains("SECRET"));
    }
}

// An address with a space yields an empty URL. A + in the address path is encoded once as %2B
// before the auth-data path is appended.
TEST_F(LoyaltyService, AuthDataURLIsEmptyWhenTheAddressIsNoURL) {
    RazuzSDKConfigurationManager::shared().serverAddress = "http://bad host/";
    EXPECT_EQ(LoyaltyInfo::customerAuthDataURL(), "");
    RazuzSDKConfigurationManager::shared().serverAddress = "http://h/a+b/";
    EXPECT_EQ(LoyaltyInfo::customerAuthDataURL(), "http://h/a%2Bb/zidedova-api/api/customers/auth-data");
}

}  // namespace
