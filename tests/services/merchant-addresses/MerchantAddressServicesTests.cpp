/*
 * Tests for the merchant lookup and the customer address services, run against a fake HTTP server,
 * with the main queue pumped until each completion fires. Every test starts from the fixture's
 * shared state: the configured server address points at the fake server, and a launched customer
 * holds token "tok-abc". Each call's completion is counted, and `waitFor` checks that it ran
 * exactly once. The test then reads the single recorded request and compares its method, path,
 * query, headers and body, plus the decoded result or error code.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/ServerPaths.h"
#include "tests/support/SharedStateFixture.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Governorate.h"
#include "zidedova/records/responses/Merchant.h"
#include "zidedova/services/AddressInfo.h"
#include "zidedova/services/MerchantInfo.h"

using namespace zidedova;
using test::FakeReply;
using Body = nlohmann::json;

namespace {
using test::kAddressesPath;
using test::kMerchantPath;

// Fixture that resets the shared state and points every service at its own fake server. It also
// supplies helpers to launch a merchant, wait for one completion and read the one recorded
// request.
class Services : public test::SharedStateTest {
protected:
    void SetUp() override {
        test::SharedStateTest::SetUp();
        // Requests built after this go to the fake server, so each test sees only its own traffic.
        RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
        auto customer = std::make_shared<LaunchCustomerModel>("Mona", "m@x.io", "010");
        // This token is the one `expectStandardHeaders` expects to see as "Bearer tok-abc".
        customer->token = "tok-abc";
        SDKInitializeModel::shared().customer = customer;
    }

    // Installs a merchant whose account code may be absent, with fixed values for the other two
    // fields.
    void launchMerchant(std::optional<std::string> code) {
        SDKInitializeModel::shared().merchant = std::make_shared<LaunchMerchantModel>(code, "R1", "key-9");
    }

    // `calls` is taken by reference so the predicate sees increments made by the completion.
    // `drain` runs whatever else was queued, so a second, late completion would still be counted
    // and fail the final check.
    void waitFor(const int& calls) {
        ASSERT_TRUE(pump.runUntil([&] { return calls > 0; }));
        pump.drain();
        EXPECT_EQ(calls, 1);
    }

    // Expects exactly one recorded request. If there is none, it returns an empty record so the
    // following expectations fail instead of reading past an empty vector.
    test::RecordedRequest onlyRequest() {
        auto sent = server.requests();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? test::RecordedRequest{} : sent.back();
    }

    // Headers every authorised JSON request here must carry, including the bearer token set in
    // `SetUp`.
    void expectStandardHeaders(const test::RecordedRequest& sent) {
        EXPECT_EQ(sent.header("Accept"), "application/json");
        EXPECT_EQ(sent.header("Content-Type"), "application/json");
        EXPECT_EQ(sent.header("Accept-Language"), "en-gb");
        EXPECT_EQ(sent.header("Authorization"), "Bearer tok-abc");
    }

    // Collects what the address completion hands back, plus how many times it ran.
    struct AddressOutcome {
        int calls = 0;
        std::shared_ptr<AddressList> address;
        std::shared_ptr<RazuzError> error;
    };

    // Sends an address built from fixed lookups and the given id. When `withStreet` is false,
    // `street` stays an empty `std::any`, which makes the service refuse to send. The completion
    // writes into `outcome` by reference, so the caller must keep it alive until `waitFor`
    // returns.
    void addAddress(std::optional<int64_t> id, AddressOutcome& outcome, bool withStreet = true) {
        auto governorate = std::make_shared<Governorate>();
        governorate->code = "GOV";
        governorate->namePrimaryLang = "Cairo";
        auto city = std::make_shared<City>();
        city->code = "CTY";
        auto area = std::make_shared<Area>();
        area->code = "AR1";
        std::any street;
        if (withStreet) street = std::make_shared<Street>("ST9");
        AddressInfo::shared().addAddress(governorate, city, area, street, "5", "2", "7", "near the bank", "Ali", "0100",
                                         true, "home", "1", id, [&outcome](auto address, auto error) {
                                             ++outcome.calls;
                                             outcome.address = address;
                                             outcome.error = error;
                                         });
    }

    test::MainQueuePump pump;
    test::FakePlatformServer server;
};

}  // namespace

// Checks that the merchant code is percent-encoded exactly once into the `accountNumber` query,
// both in the built URL and in the request the server receives.
TEST_F(Services, MerchantInfoNamesTheMerchantCodeEncodedOnce) {
    server.route("GET", kMerchantPath, FakeReply::json(200, R"({"statusCode":200})"));
    struct Case {
        std::optional<std::string> code;
        bool withMerchant;
        std::string query;
    };
    // For example, "AB+1/2 x" becomes "AB%2B1%2F2%20x": plus, slash and space are each escaped
    // once. A missing code, or no merchant at all, leaves the bare key "accountNumber" with no
    // "=".
    const Case cases[] = {
        {"MC42", true, "accountNumber=MC42"},           {"AB+1/2 x", true, "accountNumber=AB%2B1%2F2%20x"},
        {"a&b=c%", true, "accountNumber=a%26b%3Dc%25"}, {"é", true, "accountNumber=%C3%A9"},
        {std::nullopt, true, "accountNumber"},          {std::nullopt, false, "accountNumber"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // Requests recorded in earlier iterations would otherwise make `onlyRequest` see more than
        // one.
        server.clearRequests();
        if (c.withMerchant) {
            launchMerchant(c.code);
        } else {
            SDKInitializeModel::shared().merchant.reset();
        }
        EXPECT_EQ(MerchantInfo::shared().merchantInfoURL(),
                  server.baseURL() + "zidedova-api/api/merchant/info?" + c.query);
        int calls = 0;
        MerchantInfo::shared().getMerchantInfo([&](auto, auto) { ++calls; });
        waitFor(calls);
        auto sent = onlyRequest();
        EXPECT_EQ(sent.method, "GET");
        EXPECT_EQ(sent.path, kMerchantPath);
        EXPECT_EQ(sent.query, c.query);
        EXPECT_EQ(sent.body, "");
        expectStandardHeaders(sent);
    }
}

// Covers three outcomes: a merchant that decodes, a 200 reply whose statusDescription is a number
// (not text) and so fails with 102, and an error status whose statusCode becomes the error code.
TEST_F(Services, MerchantInfoDecodesTheMerchantOrFails) {
    launchMerchant("MC42");
    struct Case {
        FakeReply reply;
        bool decodes;
        std::optional<int64_t> errorCode;
    };
    const Case cases[] = {
        {FakeReply::json(200, R"({"statusCode":200,"merchant":{"accountNumber":"MC42"}})"), true, std::nullopt},
        {FakeReply::json(200, R"({"statusCode":200,"statusDescription":7})"), false, 102},
        {FakeReply::json(401, R"({"statusCode":401,"statusDescription":"Unauthorized"})"), false, 401},
    };
    for (const auto& c : cases) {
        server.route("GET", kMerchantPath, c.reply);
        int calls = 0;
        std::shared_ptr<Merchant> merchant;
        std::shared_ptr<RazuzError> error;
        MerchantInfo::shared().getMerchantInfo([&](auto m, auto e) {
            ++calls;
            merchant = m;
            error = e;
        });
        waitFor(calls);
        EXPECT_EQ(static_cast<bool>(merchant), c.decodes) << c.reply.body;
        EXPECT_EQ(error ? error->errorCode : std::nullopt, c.errorCode) << c.reply.body;
    }

    // An address with a stray "%" forms no URL: the request fails in the transport.
    RazuzSDKConfigurationManager::shared().serverAddress = "http://127.0.0.1:1/%zz/";
    EXPECT_EQ(MerchantInfo::shared().merchantInfoURL(), "");
    int calls = 0;
    std::shared_ptr<RazuzError> error;
    MerchantInfo::shared().getMerchantInfo([&](auto, auto e) {
        ++calls;
        error = e;
    });
    waitFor(calls);
    ASSERT_TRUE(error);
    // Transport failure reports the same code 102 as a decode failure. The attached `networkError`
    // is what tells the two apart.
    EXPECT_EQ(error->errorCode, 102);
    EXPECT_TRUE(error->networkError.has_value());
}

// A list whose entries carry extra or missing fields still decodes. A list with an id given as
// text is reported as code 102 and one console error line.
TEST_F(Services, AddressesAreListedAndAnUnreadableListIsReported) {
    server.route("GET", kAddressesPath, FakeReply::json(200, R"([{"id":1,"address":"a$#!$b"},{"id":2}])"));
    int calls = 0;
    std::optional<std::vector<std::shared_ptr<AddressList>>> list;
    std::shared_ptr<RazuzError> error;
    auto completion = [&](auto l, auto e) {
        ++calls;
        list = l;
        error = e;
    };
    AddressInfo::shared().getAddresses(completion);
    waitFor(calls);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1]->id, 2);
    auto sent = onlyRequest();
    EXPECT_EQ(sent.query, "");
    expectStandardHeaders(sent);

    server.route("GET", kAddressesPath, FakeReply::json(200, R"([{"id":"one"}])"));
    console::Capture console;
    calls = 0;
    AddressInfo::shared().getAddresses(completion);
    waitFor(calls);
    // The completion assigns whatever it receives, so the earlier list is replaced by an empty
    // optional.
    EXPECT_FALSE(list);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, 102);
    ASSERT_EQ(console.lines().size(), 1u);
    // `rfind` at position 0 is a prefix check on the single logged line.
    EXPECT_EQ(console.lines()[0].rfind("*** ERROR *** ", 0), 0u);
    // The offending value from the reply is not echoed into the log.
    EXPECT_EQ(console.joined().find("one"), std::string::npos);
}

// The method depends on the id. A missing or negative id gives POST with no "id" in the body,
// while 0 or above gives PUT with the id.
TEST_F(Services, AddingAnAddressPutsWhenItHasAnIdAndPostsOtherwise) {
    const std::pair<std::optional<int64_t>, const char*> cases[] = {
        {std::nullopt, "POST"}, {-1, "POST"}, {0, "PUT"}, {42, "PUT"}};
    for (const auto& [id, method] : cases) {
        SCOPED_TRACE(method);
        server.clearRequests();
        // The route is registered under the method each case should use.
        server.route(method, kAddressesPath, FakeReply::json(200, R"({"id":42,"receiverName":"Ali"})"));
        AddressOutcome outcome;
        addAddress(id, outcome);
        waitFor(outcome.calls);
        auto sent = onlyRequest();
        EXPECT_EQ(sent.method, method);
        EXPECT_EQ(sent.path, kAddressesPath);
        expectStandardHeaders(sent);
        Body body = Body::parse(sent.body);
        EXPECT_EQ(body["governorate"]["code"], "GOV");
        EXPECT_EQ(body["street"]["code"], "ST9");
        // For example, -1 sends no "id" and 0 sends one, so 0 counts as an existing address.
        EXPECT_EQ(body.contains("id"), id.has_value() && *id >= 0);
        ASSERT_TRUE(outcome.address);
        EXPECT_EQ(outcome.address->id, 42);
        EXPECT_FALSE(outcome.error);
    }
}

// With no street given, the service fails with code 103 before any request is made.
TEST_F(Services, AddingAnAddressWithoutItsLookupsSendsNothingAndSaysSo) {
    AddressOutcome outcome;
    addAddress(std::nullopt, outcome, false);
    waitFor(outcome.calls);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(outcome.address);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->errorCode, 103);
}

// Deletion appends the id to the addresses path and sends an empty JSON object as the body. It
// logs the URL and the response, and an empty 200 reply completes with neither JSON nor an error.
TEST_F(Services, DeletingAnAddressPrintsItsURLAndCompletesEmpty) {
    server.route("DELETE", kAddressesPath + "/42", FakeReply::json(200, ""));
    console::Capture console;
    int calls = 0;
    std::optional<json::Json> reply;
    std::shared_ptr<RazuzError> error;
    auto completion = [&](auto r, auto e) {
        ++calls;
        reply = r;
        error = e;
    };
    AddressInfo::shared().deleteAddress(42, completion);
    waitFor(calls);
    EXPECT_FALSE(reply);
    EXPECT_FALSE(error);
    auto sent = onlyRequest();
    EXPECT_EQ(sent.method, "DELETE");
    EXPECT_EQ(sent.path, kAddressesPath + "/42");
    EXPECT_EQ(Body::parse(sent.body), Body::object());
    expectStandardHeaders(sent);
    ASSERT_EQ(console.lines().size(), 2u);
    EXPECT_EQ(console.lines()[0],
              "Delete address URL: " + server.baseURL() + "zidedova-api/api/customers/addresses/42");
    EXPECT_EQ(console.lines()[1].rfind("Delete Response: ", 0), 0u);
    // The bearer token stays out of the console.
    EXPECT_EQ(console.joined().find("tok-abc"), std::string::npos);

    // A 404 reply's statusCode and statusDescription become the error's code and message.
    server.route("DELETE", kAddressesPath + "/7",
                 FakeReply::json(404, R"({"statusCode":404,"statusDescription":"Gone"})"));
    calls = 0;
    AddressInfo::shared().deleteAddress(7, completion);
    waitFor(calls);
    EXPECT_FALSE(reply);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, 404);
    EXPECT_EQ(error->message, "Gone");
}
