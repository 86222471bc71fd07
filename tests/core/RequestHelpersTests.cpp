// Standard headers, query items and request records as dictionaries.

#include <gtest/gtest.h>

#include "zidedova/core/APIHeader.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/URLQueryItems.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {
namespace {

// Turns headers into an ordered list so that whole sets, order included, can be compared.
std::vector<net::HTTPHeader> pairs(const net::HTTPHeaders& headers) { return headers.pairs(); }

// Authorization is added only for a non-empty token. An absent token, an empty one and no provider
// at all each give the same three standard headers.
TEST(APIHeader, BearerOnlyWithANonEmptyToken) {
    std::vector<net::HTTPHeader> standard = {
        {"Accept", "application/json"}, {"Content-Type", "application/json"}, {"Accept-Language", "en-gb"}};
    for (auto token : {std::optional<std::string>(), std::optional<std::string>("")}) {
        APIHeader::setTokenProvider([token] { return token; });
        EXPECT_EQ(pairs(APIHeader::getHeaders()), standard);
    }
    APIHeader::setTokenProvider(nullptr);
    EXPECT_EQ(pairs(APIHeader::getHeaders()), standard);

    std::string token = "  eyJ.a b ";
    APIHeader::setTokenProvider([&] { return std::optional(token); });
    auto withToken = standard;
    // The token goes in verbatim after "Bearer ", with its spaces left untrimmed.
    withToken.push_back({"Authorization", "Bearer   eyJ.a b "});
    EXPECT_EQ(pairs(APIHeader::getHeaders()), withToken);
    // Read afresh on every call.
    token = "next";
    // The lowercase lookup finds the Authorization header, so header names are matched without
    // regard to case.
    EXPECT_EQ(APIHeader::getHeaders().value("authorization"), "Bearer next");
    // Clears the provider so that no later test sends this token.
    APIHeader::setTokenProvider(nullptr);
}

TEST(URLQueryItems, AppendEncodesAndKeepsExistingItems) {
    struct Case {
        const char* url;
        const char* name;
        std::optional<std::string> value;
        const char* expected;
    };
    // An absent value appends only the name, and an empty one appends "name=". Existing items,
    // their escapes and the fragment are kept as they were. In a value, space, '&', '=', '#' and
    // '%' are percent-encoded, while '+' and the other listed marks stay literal.
    std::vector<Case> cases = {
        {"https://h/p", "accountNumber", "123", "https://h/p?accountNumber=123"},
        {"https://h/p?a=1&b", "c", "2", "https://h/p?a=1&b&c=2"},
        {"https://h/p", "flag", std::nullopt, "https://h/p?flag"},
        {"https://h/p", "q", "a+b c&d=e#f%g", "https://h/p?q=a+b%20c%26d%3De%23f%25g"},
        {"https://h/p", "q", "-._~!$'()*+,;:@/?", "https://h/p?q=-._~!$'()*+,;:@/?"},
        {"https://h/p", "name", "\xd9\x85\xd8\xb5\xd8\xb1", "https://h/p?name=%D9%85%D8%B5%D8%B1"},
        {"https://h/p?x=%20y", "z", "", "https://h/p?x=%20y&z="},
        {"https://h/p#frag", "a", "1", "https://h/p?a=1#frag"},
        {"zidedova-api/api/merchant/info", "accountNumber", "9", "zidedova-api/api/merchant/info?accountNumber=9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto url = net::URL::fromString(c.url);
        ASSERT_TRUE(url);
        appendingQueryItem(*url, c.name, c.value);
        EXPECT_EQ(url->absoluteString(), c.expected);
        // Reading the item back must give the value exactly as it was given, so encoding and
        // decoding agree.
        EXPECT_EQ(queryItemValue(*url, c.name), c.value);
    }
}

TEST(URLQueryItems, ReadsTheFirstMatchingDecodedValue) {
    // Names match case-sensitively and the first match wins. A valueless item reads as absent, and
    // '+' stays '+' rather than becoming a space.
    auto url = net::URL::fromString("https://h/p?a=1&A=2&a=3&b&c=x%2By+z");
    ASSERT_TRUE(url);
    EXPECT_EQ(queryItemValue(*url, "a"), "1");
    EXPECT_EQ(queryItemValue(*url, "A"), "2");
    EXPECT_EQ(queryItemValue(*url, "b"), std::nullopt);
    EXPECT_EQ(queryItemValue(*url, "c"), "x+y+z");
    EXPECT_EQ(queryItemValue(*url, "d"), std::nullopt);
    EXPECT_EQ(queryItemValue(*net::URL::fromString("https://h/p"), "a"), std::nullopt);
}

TEST(URLQueryItems, OnlyWellFormedTextIsAURL) {
    // These are rejected: spaces in the host or query, bad or cut-short percent escapes, a
    // non-numeric port, a raw non-ASCII byte and a second '#'. Relative paths and a bracketed IPv6
    // host are accepted.
    for (const char* text : {"", "http://exa mple.com", "https://h/p?q=a b", "https://h/%zz", "https://h/%4",
                             "https://h:80x/p", "https://h/\xc3\xa9", "https://h/p#a#b"})
        EXPECT_FALSE(net::URL::fromString(text)) << text;
    for (const char* text : {"https://h/p", "http://127.0.0.1:8080/a?b=c#d", "relative/path", "https://[::1]:8/x"})
        EXPECT_TRUE(net::URL::fromString(text)) << text;
}

struct Record {
    std::string name;
    std::optional<double> amount;
    // Names each member's JSON key; asDictionary reads this table to build the object.
    static auto keyTable() {
        return std::tuple{json::field("name", &Record::name), json::field("amount", &Record::amount)};
    }
};

TEST(AsDictionary, ObjectsOnly) {
    EXPECT_EQ(asDictionary(Record{"x", 1.5}), (json::Json{{"name", "x"}, {"amount", 1.5}}));
    // An unset optional is left out of the dictionary rather than written as null.
    EXPECT_EQ(asDictionary(Record{"x", std::nullopt}), (json::Json{{"name", "x"}}));
    // Only values that encode to a JSON object give a dictionary; an array or a string gives none.
    EXPECT_EQ(asDictionary(std::vector<int>{1, 2}), std::nullopt);
    EXPECT_EQ(asDictionary(std::string("single")), std::nullopt);
    // JSON has no form for NaN: such a record has no dictionary rather than a null amount.
    EXPECT_EQ(asDictionary(Record{"x", std::nan("")}), std::nullopt);
}

}  // namespace
}  // namespace zidedova
