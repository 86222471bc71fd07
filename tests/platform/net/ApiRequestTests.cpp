// The central request against a real loopback server: the method table
// (validation, serialisation, handler), the wire format and the failures.

#include <gtest/gtest.h>

#include <thread>

#include "tests/platform/net/RequestOutcome.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/core/ApiManager.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/net/ParameterEncoding.h"

namespace zidedova {
namespace {

using net::HTTPMethod;
using test::FakeReply;

using Outcome = test::RequestOutcome;
using test::unparsable;

// Fixture giving each test its own main-queue pump and loopback fake server; every request goes
// through test::sendRequest with this pump, and call returns only once the outcome is back.
class ApiRequestTest : public ::testing::Test {
protected:
    test::MainQueuePump pump;
    test::FakePlatformServer server;

    // The request timeout is a static setting on BaseApiManager; TransportFailuresCarryTheirKind
    // lowers it to 0.3 seconds, and putting 300 back here keeps that from reaching later tests.
    void TearDown() override { BaseApiManager::setRequestTimeout(300); }

    // Sends `parameters` to the fake server's base URL followed by `path`, so `path` has no
    // leading slash; `url`, when given, replaces that address entirely, which lets a test aim at a
    // closed port or a malformed address. Headers default to a JSON Content-Type only.
    Outcome call(HTTPMethod method, const std::string& path, std::optional<json::Json> parameters,
                 bool isStringResponse = false, net::HTTPHeaders headers = {{"Content-Type", "application/json"}},
                 std::optional<std::string> url = std::nullopt) {
        return test::sendRequest(pump, url.value_or(server.baseURL() + path), method, std::move(parameters),
                                 std::move(headers), isStringResponse);
    }
};

// One row of the method table: method, text flag and reply are the input, the remaining fields the
// expected outcome checked in CompletesOnceWithTheRightValues.
struct TableCase {
    const char* name;
    HTTPMethod method;
    // True asks for the reply as text instead of JSON; a text reply that succeeds comes back as
    // the dictionary {"value": body}.
    bool isStringResponse;
    // What the fake server answers for this row; its body is also what `data` must equal when
    // bytesPassedOn is set.
    FakeReply reply;
    // Expected: a dictionary (as JSON text) or none; the error's code, message and kind or no error.
    std::optional<std::string> dictionary;
    // Checked only when set; the message and kind are then compared as they stand, so an unset
    // kind means the error must carry no network-error kind at all.
    std::optional<int64_t> errorCode;
    std::optional<std::string> message;
    // Set for failures of validation or decoding (Unknown); left empty for errors that the
    // server's reply itself reports.
    std::optional<NetworkError> kind;
    // Whether the outcome must hand on the raw reply bytes; every empty reply in the table is
    // expected to hand on none.
    bool bytesPassedOn;
};

// An error page that is not JSON, showing that a non-JSON 500 fails with code 102 whether JSON or
// text was asked for.
const std::string html = "<html><body>Internal error</body></html>";

// Rules these rows pin down for JSON replies: only status 200 is success (201 is not), and a
// numeric "statusCode" other than 200 in a 200 body turns it into an error with that code and the
// body's statusDescription, while a textual "statusCode" is ignored. Error bodies take their code
// from "statusCode" before "code" (the string "4005" becomes 4005) and their message from
// statusDescription or description, else the unparsable text. Lists and bare numbers yield neither
// dictionary nor error; a body without Content-Type fails validation.
std::vector<TableCase> tableCases() {
    // Shorthand for a reply whose body goes out with a JSON Content-Type.
    auto json = [](int status, const char* body) { return FakeReply::json(status, body); };
    // Text rows read the body as Latin-1 unless the charset names UTF-8, so "caf" plus byte 0xE9
    // becomes "café" by default but fails when declared UTF-8; every non-200 text reply here is an
    // error with code 102. DELETE rows count statuses 200 through 298 as success and return no
    // dictionary even for a JSON object, while 299 is read as an error body, giving code 299.
    return {
        {"GetObject", HTTPMethod::get, false, json(200, R"({"a":1})"), R"({"a":1})", {}, {}, {}, true},
        {"GetObjectWithCharset",
         HTTPMethod::get,
         false,
         FakeReply::text(200, R"({"a":1})", "application/json; charset=utf-8"),
         R"({"a":1})",
         {},
         {},
         {},
         true},
        {"StatusCode200InBody",
         HTTPMethod::post,
         false,
         json(200, R"({"statusCode":200,"b":"x"})"),
         R"({"statusCode":200,"b":"x"})",
         {},
         {},
         {},
         true},
        {"StatusCodeAsTextIsSuccess",
         HTTPMethod::put,
         false,
         json(200, R"({"statusCode":"500"})"),
         R"({"statusCode":"500"})",
         {},
         {},
         {},
         true},
        {"StatusCode500InBody",
         HTTPMethod::get,
         false,
         json(200, R"({"statusCode":500,"statusDescription":"Card declined"})"),
         {},
         500,
         "Card declined",
         {},
         true},
        {"ListIsNoDictionary", HTTPMethod::get, false, json(200, R"([{"id":1}])"), {}, {}, {}, {}, true},
        {"FragmentIsNoDictionary", HTTPMethod::post, false, json(200, "123"), {}, {}, {}, {}, true},
        {"ErrorBodyWithoutDescriptions",
         HTTPMethod::post,
         false,
         json(400, R"({"code":"4005"})"),
         {},
         4005,
         unparsable,
         {},
         true},
        {"ErrorBodyStatusCodeWins",
         HTTPMethod::get,
         false,
         json(400, R"({"statusCode":401,"code":"7","description":"Expired"})"),
         {},
         401,
         "Expired",
         {},
         true},
        {"CreatedIsNotSuccess", HTTPMethod::post, false, json(201, R"({"id":1})"), {}, 102, unparsable, {}, true},
        {"ErrorBodyNotJSONObject", HTTPMethod::get, false, json(500, "[1,2]"), {}, 102, unparsable, {}, true},
        {"HtmlFailsValidationGet",
         HTTPMethod::get,
         false,
         FakeReply::text(500, html),
         {},
         102,
         unparsable,
         NetworkError::Unknown,
         true},
        {"HtmlFailsValidationPut",
         HTTPMethod::put,
         false,
         FakeReply::text(500, html),
         {},
         102,
         unparsable,
         NetworkError::Unknown,
         true},
        {"HtmlFailsValidationJsonPost",
         HTTPMethod::post,
         false,
         FakeReply::text(500, html),
         {},
         102,
         unparsable,
         NetworkError::Unknown,
         true},
        {"BodyWithoutContentTypeFails",
         HTTPMethod::get,
         false,
         FakeReply{200, {}, R"({"a":1})"},
         {},
         102,
         unparsable,
         NetworkError::Unknown,
         true},
        {"EmptyBody200FailsSerialisation",
         HTTPMethod::get,
         false,
         FakeReply::empty(200),
         {},
         102,
         unparsable,
         NetworkError::Unknown,
         false},
        {"EmptyBody204IsErrorWithoutBody",
         HTTPMethod::put,
         false,
         FakeReply::empty(204),
         {},
         102,
         unparsable,
         {},
         false},
        {"InvalidJSONFailsSerialisation",
         HTTPMethod::post,
         false,
         json(200, "{\"a\":"),
         {},
         102,
         unparsable,
         NetworkError::Unknown,
         true},
        {"InvalidUTF8FailsSerialisation",
         HTTPMethod::post,
         false,
         json(200, "{\"a\":\"\xff\xfe\"}"),
         {},
         102,
         unparsable,
         NetworkError::Unknown,
         true},
        {"TextHtml500IsUnreadable", HTTPMethod::post, true, FakeReply::text(500, html), {}, 102, unparsable, {}, true},
        {"TextErrorBody",
         HTTPMethod::post,
         true,
         json(400, R"({"statusDescription":"Bad order"})"),
         {},
         102,
         "Bad order",
         {},
         true},
        {"Text200",
         HTTPMethod::post,
         true,
         FakeReply::text(200, "ok", "text/plain"),
         R"({"value":"ok"})",
         {},
         {},
         {},
         true},
        {"TextLatin1ByDefault",
         HTTPMethod::post,
         true,
         FakeReply::text(200, "caf\xe9", "text/plain"),
         R"({"value":"café"})",
         {},
         {},
         {},
         true},
        {"TextInvalidUTF8Fails",
         HTTPMethod::post,
         true,
         FakeReply::text(200, "caf\xe9", "text/plain; charset=utf-8"),
         {},
         102,
         unparsable,
         NetworkError::Unknown,
         true},
        {"TextEmpty204IsNoSuccess", HTTPMethod::post, true, FakeReply::empty(204), {}, 102, unparsable, {}, false},
        {"TextEmpty500FailsSerialisation",
         HTTPMethod::post,
         true,
         FakeReply::empty(500),
         {},
         102,
         unparsable,
         NetworkError::Unknown,
         false},
        {"Delete200Empty", HTTPMethod::delete_, false, FakeReply::empty(200), {}, {}, {}, {}, false},
        {"Delete200WithObjectHasNoDictionary",
         HTTPMethod::delete_,
         false,
         json(200, R"({"a":1})"),
         {},
         {},
         {},
         {},
         true},
        {"Delete204IsSuccess", HTTPMethod::delete_, false, FakeReply::empty(204), {}, {}, {}, {}, false},
        {"Delete298IsSuccess", HTTPMethod::delete_, false, FakeReply::empty(298), {}, {}, {}, {}, false},
        {"Delete299IsErrorBody",
         HTTPMethod::delete_,
         false,
         json(299, R"({"statusCode":299})"),
         {},
         299,
         unparsable,
         {},
         true},
        {"Delete404ErrorBody",
         HTTPMethod::delete_,
         false,
         json(404, R"({"statusDescription":"No address"})"),
         {},
         102,
         "No address",
         {},
         true},
        {"Delete404Empty", HTTPMethod::delete_, false, FakeReply::empty(404), {}, 102, unparsable, {}, false},
    };
}

// Runs the shared fixture once per TableCase, each instance with a fresh server and pump.
class MethodTable : public ApiRequestTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(MethodTable, CompletesOnceWithTheRightValues) {
    const auto& c = GetParam();
    // The reply is registered for this row's method only.
    std::string method(net::methodName(c.method));
    server.route(method, "/zidedova-api/api/x", c.reply);
    // Every row sends an empty parameter object; only the method, the text flag and the reply
    // vary.
    auto outcome = call(c.method, "zidedova-api/api/x", json::Json::object(), c.isStringResponse);

    if (c.dictionary) {
        ASSERT_TRUE(outcome.dictionary);
        // Compared as parsed JSON, so key order and spacing in the expected text do not matter.
        EXPECT_EQ(*outcome.dictionary, json::Json::parse(*c.dictionary));
    } else {
        EXPECT_FALSE(outcome.dictionary);
    }
    if (c.errorCode) {
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->errorCode, c.errorCode);
        // Optionals are compared whole, so an unset expected message requires the error's own
        // message to be unset too.
        EXPECT_EQ(outcome.error->message, c.message);
        EXPECT_EQ(outcome.error->networkError, c.kind);
    } else {
        // The streamed text is built only when the expectation fails, which is exactly when there
        // is an error to dereference.
        EXPECT_FALSE(outcome.error) << outcome.error->message.value_or("");
    }
    if (c.bytesPassedOn) {
        ASSERT_TRUE(outcome.data);
        // The bytes must equal the reply body exactly, not a re-serialised form of it.
        EXPECT_EQ(*outcome.data, c.reply.body);
    } else {
        EXPECT_FALSE(outcome.data);
    }
}

// Each instance is named after its row, so a failure reports, for example,
// Replies/MethodTable.Delete299IsErrorBody.
INSTANTIATE_TEST_SUITE_P(Replies, MethodTable, ::testing::ValuesIn(tableCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApiRequestTest, GetSendsParametersInTheQueryAndNoBody) {
    server.route("GET", "/p", FakeReply::json(200, "{}"));
    call(HTTPMethod::get, "p?accountNumber=7",
         json::Json{{"b", "x y&z"}, {"a", true}, {"n", 2.0}, {"list", {1, 2}}, {"o", {{"k", "v"}}}});
    call(HTTPMethod::get, "p", json::Json::object());
    // Both calls have returned their outcomes by now, so both requests are recorded.
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    // The path's own query stays first, then the parameters in key order: true becomes 1, 2.0
    // becomes 2, "x y&z" becomes x%20y%26z, a list repeats its key as list[] and an object nests
    // its keys as o[k], with the brackets percent-encoded.
    EXPECT_EQ(sent[0].query, "accountNumber=7&a=1&b=x%20y%26z&list%5B%5D=1&list%5B%5D=2&n=2&o%5Bk%5D=v");
    EXPECT_EQ(sent[0].body, "");
    // An empty parameter object adds nothing to the query.
    EXPECT_EQ(sent[1].query, "");
    EXPECT_EQ(sent[1].body, "");
}

// The body is the JSON library's compact form byte for byte, whatever the
// texts hold (escapes, other scripts, bytes that are not UTF-8) and whatever
// the numbers are.
TEST(JSONBody, IsTheLibrarysCompactForm) {
    // Inputs covering nested containers, negative and tiny numbers, escapes and control bytes,
    // non-Latin scripts and emoji, a number near the double maximum, the largest 64-bit unsigned
    // value, invalid UTF-8 and the empty object.
    const json::Json values[] = {
        json::Json::parse(R"({"merchantCode":"1tSa6uxz2nTwlaAmt38enA==","amount":752.5,"quantity":2,"ok":true,)"
                          R"("none":null,"items":[{"id":"SKU-1","price":125.25},[],{}],"neg":-17,"tiny":1e-7})"),
        json::Json{{"quote \" and \\ backslash", "line\nbreak\ttab"}, {"ctrl", std::string("a\x01b")}},
        json::Json{{"arabic", "طريقة دفع"}, {"emoji", "💳"}, {"big", 1e300}, {"unsigned", 18446744073709551615ull}},
        json::Json{{"not UTF-8", std::string("caf\xe9 \xff")}, {"del", std::string("\x7f")}},
        json::Json::object(),
    };
    for (const auto& value : values) {
        net::Request request;
        // A falsy return is required, so encoding may fail for none of these inputs, the invalid
        // UTF-8 included.
        ASSERT_FALSE(net::encodeAsJSON(request, value));
        ASSERT_TRUE(request.body);
        // The expected text is the library's compact dump: no indentation, non-ASCII characters
        // kept as they are instead of escaped, and invalid UTF-8 bytes replaced instead of raising
        // an error.
        EXPECT_EQ(*request.body, value.dump(-1, ' ', false, json::Json::error_handler_t::replace));
    }
}

TEST_F(ApiRequestTest, OtherMethodsSendTheParametersAsJSONBody) {
    server.route("POST", "/p", FakeReply::json(200, "{}"));
    server.route("PUT", "/p", FakeReply::json(200, "{}"));
    // The keys are given out of alphabetical order and the expected body keeps that order, unlike
    // the GET query, which sorts them.
    call(HTTPMethod::post, "p",
         json::Json{{"z", 1},
                    {"a", "b"},
                    {"amount", 752.0},
                    {"fee", 2.5},
                    {"items", json::Json::array({json::Json{{"price", 10.0}}})}});
    call(HTTPMethod::put, "p", json::Json::object());
    // No parameters and no headers: the body must be empty with Content-Length 0, and no
    // Content-Type is added on the caller's behalf.
    call(HTTPMethod::post, "p", std::nullopt, false, {});
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 3u);
    // Whole numbers go out as integers: "752", never "752.0".
    EXPECT_EQ(sent[0].body, R"({"z":1,"a":"b","amount":752,"fee":2.5,"items":[{"price":10}]})");
    EXPECT_EQ(sent[1].body, "{}");
    EXPECT_EQ(sent[2].body, "");
    EXPECT_EQ(sent[2].header("Content-Length"), "0");
    EXPECT_FALSE(sent[2].header("Content-Type"));
}

TEST_F(ApiRequestTest, SendsExactlyTheCallersHeaders) {
    server.route("POST", "/p", FakeReply::json(200, "{}"));
    // The first request carries only a Content-Type; the second only Accept and Authorization,
    // with a JSON body but no Content-Type.
    call(HTTPMethod::post, "p", json::Json{{"a", 1}}, false, {{"Content-Type", "application/json"}});
    call(HTTPMethod::post, "p", json::Json{{"a", 1}}, false,
         {{"Accept", "application/json"}, {"Authorization", "Bearer t0k"}});
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    std::vector<std::string> names;
    // Header names exactly as the server received them on the first request.
    for (const auto& [name, value] : sent[0].headers) names.push_back(name);
    // Only what the transport itself needs besides the caller's header, and
    // the codings it decodes.
    std::sort(names.begin(), names.end());
    // Host, Content-Length and Accept-Encoding come from the transport; any further name, such as
    // a default Accept or User-Agent, fails the test.
    EXPECT_EQ(names, (std::vector<std::string>{"Accept-Encoding", "Content-Length", "Content-Type", "Host"}));
    EXPECT_NE(sent[0].header("Accept-Encoding")->find("gzip"), std::string::npos);
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer t0k");
    EXPECT_EQ(sent[1].header("Accept"), "application/json");
    // No Content-Type is added even though this request carries a JSON body.
    EXPECT_FALSE(sent[1].header("Content-Type"));
    // The body must go out without an Expect header.
    EXPECT_FALSE(sent[1].header("Expect"));
}

TEST_F(ApiRequestTest, RedirectsAreNotFollowed) {
    // A 302 pointing elsewhere; the error outcome and a zero count for /elsewhere show the request
    // ends there instead of following it.
    server.route("GET", "/moved", FakeReply{302, {{"Location", "/elsewhere"}}, ""});
    auto outcome = call(HTTPMethod::get, "moved", std::nullopt);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->errorCode, 102);
    EXPECT_EQ(server.requestCount("GET", "/elsewhere"), 0u);
}

TEST_F(ApiRequestTest, ConnectionsAreReused) {
    server.route("POST", "/p", FakeReply::json(200, "{}"));
    // Five calls one after another; a single server-side connection means every later request
    // reused the first.
    for (int i = 0; i < 5; ++i) call(HTTPMethod::post, "p", json::Json::object());
    EXPECT_EQ(server.connectionCount(), 1u);
}

TEST_F(ApiRequestTest, LargeReplyBodyIsDelivered) {
    std::string big = R"({"items":[)";
    // 100000 copies of a 31-byte object plus their commas make a body of about 3.2 MB, which the
    // assertion below checks is over 3 MiB.
    for (int i = 0; i < 100000; ++i) big += (i ? "," : "") + std::string(R"({"id":12345,"name":"item name"})");
    big += "]}";
    ASSERT_GT(big.size(), 3u * 1024 * 1024);
    server.route("GET", "/big", FakeReply::json(200, big));
    auto outcome = call(HTTPMethod::get, "big", std::nullopt);
    ASSERT_TRUE(outcome.dictionary);
    EXPECT_EQ((*outcome.dictionary)["items"].size(), 100000u);
    // The handed-on bytes are the whole body, not a part of it.
    EXPECT_EQ(outcome.data->size(), big.size());
}

// Transport failures: the error carries the failure's kind, and a server
// that could not be talked to says so in its message; the code stays 102.
TEST_F(ApiRequestTest, TransportFailuresCarryTheirKind) {
    // The true field makes the fake server cut the connection partway through the reply, as the
    // "dropped mid-reply" case expects.
    server.route("POST", "/drop",
                 FakeReply{200, {{"Content-Type", "application/json"}}, R"({"a":"long body"})", 0, true});
    // The 30 holds back this reply far beyond the 0.3-second timeout set below.
    server.route("POST", "/slow", FakeReply{200, {{"Content-Type", "application/json"}}, "{}", 30});

    struct Case {
        const char* name;
        std::string url;
        NetworkError kind;
        std::string message;
    };
    // A server built and destroyed inside this lambda leaves a loopback port with nothing
    // listening, so connecting to it is refused.
    int closedPort = [] {
        test::FakePlatformServer gone;
        return gone.port();
    }();
    // The last three cases fail on the address itself: a space in the host gives the Unknown kind,
    // while a path with no scheme or host and a file: URL give IncorrectDataReturned; all three
    // carry the unparsable message.
    std::vector<Case> cases = {
        {"dropped mid-reply", server.baseURL() + "drop", NetworkError::ConnectionLost,
         "The connection to the server was lost."},
        {"no answer in time", server.baseURL() + "slow", NetworkError::TimedOut, "The server took too long to answer."},
        {"connection refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/p", NetworkError::ConnectionRefused,
         "The server refused the connection."},
        {"unparsable URL text", "http://exa mple.com/p", NetworkError::Unknown, unparsable},
        {"empty server address", "zidedova-api/api/payments/init", NetworkError::IncorrectDataReturned, unparsable},
        {"other scheme", "file:///etc/passwd", NetworkError::IncorrectDataReturned, unparsable},
    };
    // Short enough that the slow route times out quickly; TearDown puts 300 back.
    BaseApiManager::setRequestTimeout(0.3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case, so the console checks see only this case's lines.
        console::Capture console;
        auto outcome =
            call(HTTPMethod::post, "", json::Json::object(), false, {{"Content-Type", "application/json"}}, c.url);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->errorCode, 102);
        EXPECT_EQ(outcome.error->message, c.message);
        EXPECT_EQ(outcome.error->networkError, c.kind);
        EXPECT_FALSE(outcome.dictionary);
        // For these two kinds the transport's own error text must appear in the log after
        // "RESPONSE ERROR: ".
        if (c.kind == NetworkError::ConnectionRefused) {
            EXPECT_TRUE(console.contains("RESPONSE ERROR: Could not connect to the server: Connection refused"))
                << console.joined();
        }
        if (c.kind == NetworkError::TimedOut) {
            EXPECT_TRUE(console.contains("RESPONSE ERROR: Operation timed out")) << console.joined();
        }
    }
}

TEST_F(ApiRequestTest, HeaderValuesCannotAddHeaderLines) {
    server.route("GET", "/p", FakeReply::json(200, "{}"));
    // A CR LF inside a header value would start a new header line if it were sent as it is.
    auto outcome = call(HTTPMethod::get, "p", std::nullopt, false, {{"Authorization", "Bearer abc\r\nX-Injected: 1"}});
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->networkError, NetworkError::Unknown);
    // The server records no such request, so the failure happens before anything is sent.
    EXPECT_EQ(server.requestCount("GET", "/p"), 0u);
}

TEST_F(ApiRequestTest, ConsoleLinesCarryNoSecrets) {
    // The secrets sit in every place a log line could show them: the query, the Authorization
    // header, the request body, and the bodies of JSON, HTML and text error replies.
    server.route("DELETE", "/zidedova-api/api/customers/addresses/5",
                 FakeReply::json(404, R"({"description":"card 4111111111111111"})"));
    server.route("GET", "/g", FakeReply::text(500, "<p>signature=ABCDEF0123</p>"));
    console::Capture capture;
    call(HTTPMethod::delete_, "zidedova-api/api/customers/addresses/5?token=SECRETTOKEN", json::Json::object(), false,
         {{"Authorization", "Bearer BEARERSECRET"}});
    call(HTTPMethod::get, "g?signature=SIGSECRET", std::nullopt, false, {{"Authorization", "Bearer BEARERSECRET"}});
    // Registered after the first two calls; it only has to exist before the third request arrives.
    server.route("POST", "/bad", FakeReply::text(400, "cvv=123 not json"));
    call(HTTPMethod::post, "bad?cardToken=TOKSECRET", json::Json{{"cvv", "999"}}, true);

    // The server's address goes first: its port may hold any digits, a CVV's among them.
    auto all = capture.joined();
    // The replacement "SERVER/" cannot recreate the address, so the loop ends once every copy has
    // been replaced.
    for (auto at = all.find(server.baseURL()); at != std::string::npos; at = all.find(server.baseURL()))
        all.replace(at, server.baseURL().size(), "SERVER/");
    // "cvv" and "999" also catch the body parameter's key and value and the text reply's
    // "cvv=123".
    for (const char* secret :
         {"SECRETTOKEN", "BEARERSECRET", "SIGSECRET", "TOKSECRET", "4111111111111111", "ABCDEF0123", "cvv", "999"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret << " in " << all;
    // The log still identifies the call: the method, the path with its query value masked as ***,
    // the status and the error markers.
    ASSERT_TRUE(capture.contains("Delete Response: "));
    EXPECT_TRUE(capture.contains("DELETE"));
    EXPECT_TRUE(capture.contains("/zidedova-api/api/customers/addresses/5?token=***"));
    EXPECT_TRUE(capture.contains("404"));
    EXPECT_TRUE(capture.contains("RESPONSE ERROR: "));
    EXPECT_TRUE(capture.contains("*** ERROR *** "));
}

}  // namespace
}  // namespace zidedova
