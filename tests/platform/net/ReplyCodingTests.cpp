// How replies arrive: compressed, in chunks, or both, decoded before anything
// reads them; a compressed body that does not decode; the reply limit on the
// decoded bytes; and the fake server's own headers, which every other test
// trusts.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/platform/net/RequestOutcome.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/net/Session.h"

namespace zidedova {
namespace {

using net::HTTPMethod;
using test::FakeReply;

// A reply of the size of a merchant's, repetitive as JSON is.
std::string merchantLikeBody(size_t items) {
    std::string body = R"({"statusCode":200,"paymentMethods":[)";
    for (size_t i = 0; i < items; ++i) {
        if (i) body += ",";
        body += R"({"code":"METHOD-)" + std::to_string(i) +
                R"(","nameEn":"A payment method","nameAr":"طريقة دفع","fees":2.5,"enabled":true})";
    }
    return body + "]}";
}

class ReplyCodingTest : public ::testing::Test {
protected:
    test::MainQueuePump pump;
    test::FakePlatformServer server;

    // The reply limit lives on the shared configuration; a test that lowers it gets 8 MiB back
    // here.
    void TearDown() override { RazuzSDKConfigurationManager::shared().maximumReplySize = 8 * 1024 * 1024; }

    test::RequestOutcome get(const std::string& path) {
        // Anything still coming would be a second completion.
        return test::sendRequest(pump, server.baseURL() + path, HTTPMethod::get, std::nullopt,
                                 {{"Accept", "application/json"}}, false, 0.1);
    }
};

TEST_F(ReplyCodingTest, CompressedAndChunkedRepliesArriveDecoded) {
    const std::string body = merchantLikeBody(40);
    FakeReply gzip = FakeReply::json(200, body);
    gzip.gzip = true;
    FakeReply chunked = FakeReply::json(200, body);
    chunked.chunked = true;
    // Copying the gzip reply keeps its compression, so this one is both compressed and chunked.
    FakeReply both = gzip;
    both.chunked = true;
    const std::pair<const char*, FakeReply> cases[] = {{"gzip", gzip}, {"chunked", chunked}, {"gzip, chunked", both}};
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        // Cleared per case so the single recorded request belongs to this case.
        server.clearRequests();
        server.route("GET", "/merchant", reply);
        auto outcome = get("merchant");
        EXPECT_FALSE(outcome.error);
        ASSERT_TRUE(outcome.dictionary);
        EXPECT_EQ((*outcome.dictionary)["paymentMethods"].size(), 40u);
        EXPECT_EQ(outcome.data, body) << "the bytes handed on are the decoded ones";
        auto sent = server.requests();
        ASSERT_EQ(sent.size(), 1u);
        // Each case's request must advertise gzip, whatever coding the reply uses.
        EXPECT_NE(sent[0].header("Accept-Encoding").value_or("").find("gzip"), std::string::npos);
    }
    EXPECT_LT(test::gzipped(body).size() * 3, body.size()) << "the test's body compresses as a real one does";
}

TEST_F(ReplyCodingTest, CompressedBodyThatDoesNotDecodeCompletesOnceWith102) {
    std::string damaged = test::gzipped(merchantLikeBody(40));
    // XORs every seventh byte from offset 20 to eight bytes before the end, past gzip's 10-byte
    // header and short of its 8-byte checksum and length trailer, so the damage falls inside the
    // compressed data.
    for (size_t i = 20; i < damaged.size() - 8; i += 7) damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    const std::pair<const char*, std::string> cases[] = {{"not gzip at all", "{\"statusCode\":200}"},
                                                         {"damaged in the middle", damaged}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Both bodies are labelled gzip: the first is plain JSON, the second real gzip with
        // damaged contents.
        server.route("GET", "/merchant",
                     FakeReply{200, {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}}, bytes});
        auto outcome = get("merchant");
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->errorCode, 102);
        EXPECT_EQ(outcome.error->message, test::unparsable);
        // A body that does not decode gives IncorrectDataReturned, not the Unknown kind of a body
        // that fails JSON validation.
        EXPECT_EQ(outcome.error->networkError, NetworkError::IncorrectDataReturned);
        EXPECT_FALSE(outcome.dictionary);
    }
}

TEST_F(ReplyCodingTest, ReplyLimitCountsTheDecodedBytes) {
    RazuzSDKConfigurationManager::shared().maximumReplySize = 16 * 1024;
    const std::string small = merchantLikeBody(100);   // about 11 KB, under the limit
    const std::string large = merchantLikeBody(1000);  // about 110 KB, over it
    ASSERT_LT(test::gzipped(large).size(), 16u * 1024) << "compressed, it would pass a limit on the wire's bytes";
    FakeReply under = FakeReply::json(200, small);
    under.gzip = true;
    FakeReply over = FakeReply::json(200, large);
    over.gzip = true;
    FakeReply overChunked = over;
    overChunked.chunked = true;

    server.route("GET", "/under", under);
    // A compressed reply under the limit is decoded and handed on whole.
    auto accepted = get("under");
    EXPECT_FALSE(accepted.error);
    EXPECT_EQ(accepted.data, small);

    // Whole and chunked compressed replies are refused alike, so the limit holds however the
    // body's length is signalled.
    for (const auto& reply : {over, overChunked}) {
        server.route("GET", "/over", reply);
        auto refused = get("over");
        ASSERT_TRUE(refused.error);
        EXPECT_EQ(refused.error->errorCode, 102);
        EXPECT_EQ(refused.error->networkError, NetworkError::IncorrectDataReturned);
        EXPECT_FALSE(refused.data) << "none of a reply over the limit is handed on";
    }
}

// The fake server's replies name their type once, whatever way they go out
// (a repeated Content-Type arrives joined: "a, a").
TEST_F(ReplyCodingTest, FakeServerSendsOneContentTypePerReply) {
    // Builds a three-item JSON reply and lets the given function change one setting of it.
    auto shaped = [](auto change) {
        FakeReply reply = FakeReply::json(200, merchantLikeBody(3));
        change(reply);
        return reply;
    };
    struct Case {
        const char* name;
        FakeReply reply;
        // The expected Content-Type, or none for a reply that has no body.
        std::optional<std::string> contentType;
    };
    const Case cases[] = {
        {"whole", shaped([](FakeReply&) {}), "application/json"},
        {"chunked", shaped([](FakeReply& r) { r.chunked = true; }), "application/json"},
        {"gzip", shaped([](FakeReply& r) { r.gzip = true; }), "application/json"},
        {"dropped mid-reply", shaped([](FakeReply& r) { r.dropConnection = true; }), "application/json"},
        {"stall after the headers", shaped([](FakeReply& r) { r.stallAfterHeadersSeconds = 0.05; }),
         "application/json"},
        {"stall mid-body", shaped([](FakeReply& r) { r.stallMidBodySeconds = 0.05; }), "application/json"},
        {"chunked, none listed", FakeReply{200, {}, "plain words", 0, false, 0, true}, "text/plain"},
        {"whole, none listed", FakeReply{200, {}, "plain words"}, "text/plain"},
        {"empty", FakeReply::empty(404), std::nullopt},
    };
    // A bare Session is used, so the headers checked are the response's own as the session
    // received them.
    net::Session session;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("GET", "/shape", c.reply);
        net::Request request;
        request.url = server.baseURL() + "shape";
        std::optional<net::Response> reply;
        session.start(request, [&](net::Response r) { reply = std::move(r); }).detach();
        ASSERT_TRUE(pump.runUntil([&] { return reply.has_value(); }, 10));
        ASSERT_TRUE(reply->response);
        // A type sent twice would arrive joined as "application/json, application/json" and fail
        // this comparison.
        EXPECT_EQ(reply->response->headers.value("Content-Type"), c.contentType);
    }
}

}  // namespace
}  // namespace zidedova
