// The API client under transport faults and host settings: a DELETE whose
// transfer fails after its status line, the request-timeout setting, the reply
// size limit, credentials in console lines, and TLS verification.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/platform/net/RequestOutcome.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/core/ApiManager.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/services/AddressInfo.h"

namespace zidedova {
namespace {

using net::HTTPMethod;
using test::FakeReply;

using test::unparsable;

using Outcome = test::RequestOutcome;

class TransportFaultTest : public ::testing::Test {
protected:
    test::MainQueuePump pump;

    void TearDown() override {
        BaseApiManager::setRequestTimeout(300);
        auto& configuration = RazuzSDKConfigurationManager::shared();
        configuration.maximumReplySize = 8 * 1024 * 1024;
        configuration.certificateAuthorityFile.reset();
        configuration.serverAddress.reset();
    }

    Outcome call(const std::string& url, HTTPMethod method,
                 std::optional<json::Json> parameters = json::Json::object()) {
        // Anything still coming would be a second completion.
        return test::sendRequest(pump, url, method, std::move(parameters), {{"Content-Type", "application/json"}},
                                 false, 0.1);
    }
};

TEST_F(TransportFaultTest, DeleteWhoseTransferFailsAfterTheStatusLineIsAFailure) {
    test::FakePlatformServer server;
    const std::string body = R"({"statusCode":200,"message":"deleted, and some more text"})";
    FakeReply dropped = FakeReply::json(200, body);
    dropped.dropConnection = true;
    FakeReply stalled = FakeReply::json(200, body);
    stalled.stallAfterHeadersSeconds = 10;
    FakeReply oversized = FakeReply::json(200, body);
    oversized.chunked = true;

    struct Case {
        const char* name;
        FakeReply reply;
        size_t replyLimit;
        NetworkError kind;
        std::string message;
    };
    const Case cases[] = {
        {"connection dropped mid-reply", dropped, 1024, NetworkError::ConnectionLost,
         "The connection to the server was lost."},
        {"server stalls after the headers", stalled, 1024, NetworkError::TimedOut,
         "The server took too long to answer."},
        {"reply over the size limit", oversized, 20, NetworkError::IncorrectDataReturned, unparsable},
    };
    BaseApiManager::setRequestTimeout(0.3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RazuzSDKConfigurationManager::shared().maximumReplySize = c.replyLimit;
        server.route("DELETE", "/zidedova-api/api/customers/addresses/9", c.reply);
        console::Capture console;
        auto outcome = call(server.baseURL() + "zidedova-api/api/customers/addresses/9", HTTPMethod::delete_);
        ASSERT_TRUE(outcome.error) << "completed as a success";
        EXPECT_EQ(outcome.error->errorCode, 102);
        EXPECT_EQ(outcome.error->message, c.message);
        EXPECT_EQ(outcome.error->networkError, c.kind);
        EXPECT_FALSE(outcome.dictionary);
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_TRUE(console.contains("[Response]: 200 [Result]: failure")) << console.joined();
    }
}

TEST_F(TransportFaultTest, RequestTimeoutSettingTakesOnlyAFinitePositiveDuration) {
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        double kept;
        bool printsALine;
    };
    const Case cases[] = {
        {30, 30, false},
        {0.25, 0.25, false},
        {1e-7, 0.001, false},  // rounded up: a limit of 0 ms would
                               // be no limit
        {600, 600, false},
        {1e17, 600, true},      // capped
        {infinity, 300, true},  // refused: the previous value stays
        {-infinity, 300, true},
        {std::nan(""), 300, true},
        {0, 300, true},
        {-1, 300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        BaseApiManager::setRequestTimeout(300);
        console::Capture console;
        BaseApiManager::setRequestTimeout(c.value);
        EXPECT_EQ(BaseApiManager::requestTimeout(), c.kept);
        EXPECT_EQ(console.lines().size(), c.printsALine ? 1u : 0u) << console.joined();
    }
}

TEST_F(TransportFaultTest, TinyTimeoutSettingStillTimesOut) {
    test::FakePlatformServer server;
    server.route("GET", "/slow", FakeReply{200, {{"Content-Type", "application/json"}}, "{}", 5});
    BaseApiManager::setRequestTimeout(1e-7);
    auto outcome = call(server.baseURL() + "slow", HTTPMethod::get);
    ASSERT_TRUE(outcome.error) << "the tiny setting meant no limit at all";
    EXPECT_EQ(outcome.error->networkError, NetworkError::TimedOut);
}

TEST_F(TransportFaultTest, RepliesOverTheSizeLimitFailWithAClearLine) {
    test::FakePlatformServer server;
    // Over the default limit, with and without a declared length.
    const std::string huge = "{\"padding\":\"" + std::string(8 * 1024 * 1024, 'x') + "\"}";
    FakeReply declared = FakeReply::json(200, huge);
    FakeReply streamed = FakeReply::json(200, huge);
    streamed.chunked = true;
    for (const auto& reply : {declared, streamed}) {
        server.route("GET", "/huge", reply);
        console::Capture console;
        auto outcome = call(server.baseURL() + "huge", HTTPMethod::get);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->errorCode, 102);
        EXPECT_EQ(outcome.error->networkError, NetworkError::IncorrectDataReturned);
        EXPECT_FALSE(outcome.data);
        EXPECT_EQ(console.lines(),
                  std::vector<std::string>{"RESPONSE ERROR: The reply is larger than the limit of 8388608 bytes."});
    }

    // The host's setting moves the limit.
    server.route("POST", "/small", FakeReply::json(200, R"({"a":"0123456789"})"));
    RazuzSDKConfigurationManager::shared().maximumReplySize = 10;
    EXPECT_TRUE(call(server.baseURL() + "small", HTTPMethod::post).error);
    RazuzSDKConfigurationManager::shared().maximumReplySize = 100;
    EXPECT_TRUE(call(server.baseURL() + "small", HTTPMethod::post).dictionary);
}

TEST_F(TransportFaultTest, ConsoleLinesCarryNoCredentialsOfTheServerAddress) {
    test::FakePlatformServer server;
    server.route("DELETE", "/zidedova-api/api/customers/addresses/42", FakeReply::json(200, "{}"));
    std::string withCredentials = "http://merchant:s3cr3tPass@127.0.0.1:" + std::to_string(server.port()) + "/";
    RazuzSDKConfigurationManager::shared().serverAddress = withCredentials;

    console::Capture console;
    int calls = 0;
    AddressInfo::shared().deleteAddress(42, [&](std::optional<json::Json>, std::shared_ptr<RazuzError> error) {
        ++calls;
        EXPECT_FALSE(error);
    });
    ASSERT_TRUE(pump.runUntil([&] { return calls > 0; }, 10));
    EXPECT_EQ(server.requests().back().header("Authorization"), "Basic bWVyY2hhbnQ6czNjcjN0UGFzcw==")
        << "the credentials still reach the server";

    std::string redacted =
        "http://***@127.0.0.1:" + std::to_string(server.port()) + "/zidedova-api/api/customers/addresses/42";
    ASSERT_EQ(console.lines().size(), 2u);
    EXPECT_EQ(console.lines()[0], "Delete address URL: " + redacted);
    EXPECT_EQ(console.lines()[1],
              "Delete Response: [Request]: DELETE " + redacted + " [Response]: 200 [Result]: success");
    EXPECT_EQ(console.joined().find("s3cr3tPass"), std::string::npos);
    EXPECT_EQ(console.joined().find("merchant"), std::string::npos);
}

TEST(RedactedURL, DropsCredentialsAndQueryValues) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:pw@host.example:8443/a/b?token=T&x", "https://***@host.example:8443/a/b?token=***&x"},
        {"https://user@host.example/a", "https://***@host.example/a"},
        {"https://a:b@c@host.example/a", "https://***@host.example/a"},
        {"https://host.example/a?q=1#frag", "https://host.example/a?q=***"},
        {"http://user:pw@host.example:port/a?token=T", "http://***@host.example:port/a"},  // unparsable port
        {"no scheme at all", "no scheme at all"},
    };
    for (auto [url, redacted] : cases) EXPECT_EQ(net::redactedURL(url), redacted) << url;
}

class TLSTest : public TransportFaultTest {
protected:
    Outcome getStatus(test::FakePlatformServer& server) {
        server.route("GET", "/status", FakeReply::json(200, R"({"ok":true})"));
        return call(server.baseURL() + "status", HTTPMethod::get);
    }
};

TEST_F(TLSTest, SelfSignedServerIsRefusedUnlessTheHostNamesItsCA) {
    auto identity = test::makeSelfSignedIdentity("IP:127.0.0.1");
    test::FakePlatformServer server(identity);

    console::Capture console;
    auto refused = getStatus(server);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->errorCode, 102);
    EXPECT_EQ(refused.error->networkError, NetworkError::ServerCertificateUntrusted);
    EXPECT_EQ(refused.error->message, "The server's certificate is not trusted.");
    EXPECT_FALSE(refused.dictionary);
    EXPECT_TRUE(console.contains("RESPONSE ERROR: SSL certificate problem: self-signed certificate"))
        << console.joined();
    EXPECT_EQ(server.requests().size(), 0u) << "nothing was sent to an unverified peer";

    test::TemporaryFile authority(identity.certificatePEM);
    RazuzSDKConfigurationManager::shared().certificateAuthorityFile = authority.path();
    auto accepted = getStatus(server);
    EXPECT_FALSE(accepted.error);
    ASSERT_TRUE(accepted.dictionary);
    EXPECT_EQ((*accepted.dictionary)["ok"], true);
}

TEST_F(TLSTest, ExpiredOrWrongHostCertificatesAreRefusedEvenFromTheNamedCA) {
    struct Case {
        const char* name;
        test::TLSIdentity identity;
        const char* reason;
    };
    const Case cases[] = {
        {"expired", test::makeSelfSignedIdentity("IP:127.0.0.1", -10 * 24 * 3600, -24 * 3600), "expired"},
        {"not yet valid", test::makeSelfSignedIdentity("IP:127.0.0.1", 24 * 3600, 10 * 24 * 3600), "not yet valid"},
        {"wrong host", test::makeSelfSignedIdentity("DNS:other.example"), "127.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakePlatformServer server(c.identity);
        test::TemporaryFile authority(c.identity.certificatePEM);
        RazuzSDKConfigurationManager::shared().certificateAuthorityFile = authority.path();
        console::Capture console;
        auto outcome = getStatus(server);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->errorCode, 102);
        EXPECT_EQ(outcome.error->networkError, NetworkError::ServerCertificateUntrusted);
        EXPECT_FALSE(outcome.dictionary);
        EXPECT_TRUE(console.contains(c.reason)) << console.joined();
        EXPECT_EQ(server.requests().size(), 0u);
    }
}

TEST_F(TLSTest, UnreadableCAFileFailsClosed) {
    test::FakePlatformServer server(test::makeSelfSignedIdentity("IP:127.0.0.1"));
    RazuzSDKConfigurationManager::shared().certificateAuthorityFile = "/nonexistent/ca.pem";
    auto outcome = getStatus(server);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->errorCode, 102);
    EXPECT_EQ(outcome.error->networkError, NetworkError::SecureConnectionFailed);
    EXPECT_EQ(outcome.error->message, "A secure connection to the server could not be made.");
    EXPECT_EQ(server.requests().size(), 0u);
}

}  // namespace
}  // namespace zidedova
