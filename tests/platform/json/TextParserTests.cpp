/*
 * Holds the fast reader json::parseText to the library-backed reference parser from
 * ReferenceParse.h. For every text both must accept or refuse together, and when they accept,
 * reference::same must find the two values alike in type, key order and number bits. The case
 * table covers structure, literals, the UTF-8 byte-order mark, duplicate keys, numbers, escapes,
 * raw UTF-8 and the nesting limit. Large objects get their own checks, and a last test confirms
 * that same tells apart values that == may treat as equal.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/json/ReferenceParse.h"
#include "zidedova/platform/json/Codec.h"

using namespace zidedova;
using json::Json;

namespace {
// Wraps inner in depth opening and depth closing brackets; for example, nested(2, '[', ']', "1")
// gives [[1]].
std::string nested(size_t depth, char open, char close, std::string_view inner = "") {
    return std::string(depth, open) + std::string(inner) + std::string(depth, close);
}
}  // namespace

// Every text reads to the value nlohmann's parser gives, number types and key
// order included, or to nothing exactly when it refuses the text.
TEST(TextParser, ReadsWhatTheLibraryParserReads) {
    // parses records the reference's verdict. It is checked as well, so a wrong expectation fails
    // the test instead of passing silently.
    struct Case {
        std::string text;
        bool parses;
    };
    // Rules the table pins down. Only space, tab, CR and LF count as whitespace. A byte-order mark
    // is read once, and only at the very start. Integers beyond 64 bits still parse. A double that
    // overflows to infinity is refused, but one that underflows to zero is not. A high surrogate
    // escape needs a low one right after it. Raw control bytes in strings are refused, but DEL is
    // not. Overlong UTF-8, encoded surrogates and code points past U+10FFFF are refused. An object
    // inside the brackets adds a level, but a string does not.
    const Case cases[] = {
        // Structure and whitespace.
        {"", false},
        {" \t\r\n", false},
        {" \t\r\n{ \"a\" : [ 1 , 2 ] }\r\n", true},
        {"\f1", false},
        {"1\v", false},
        {"\xC2\xA0"
         "1",
         false},
        {"{}", true},
        {"[]", true},
        {"[1,]", false},
        {"[,1]", false},
        {"{\"a\":1,}", false},
        {"{\"a\" 1}", false},
        {"{1:1}", false},
        {"[1 2]", false},
        {"[1}", false},
        {"{\"a\":1]", false},
        {"1 2", false},
        {"{} x", false},
        {"[1]]", false},
        // A NUL byte is no end of the text: what follows it is trailing data.
        {std::string("1\0", 2), false},
        {std::string("{} \0 x", 6), false},
        {std::string("\0", 1), false},
        {std::string("[1\0]", 4), false},
        {std::string("tr\0ue", 5), false},
        {"true", true},
        {"false", true},
        {"null", true},
        {"tru", false},
        {"nul", false},
        {"True", false},
        {"nullx", false},
        {"\xEF\xBB\xBF{\"a\":1}", true},
        {"\xEF\xBB{}", false},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}", false},
        {" \xEF\xBB\xBF{}", false},
        // Duplicate keys: the last value, at the first key's place.
        {R"({"a":1,"b":2,"a":3})", true},
        {R"({"a":{"x":1},"b":2,"a":null})", true},
        {R"({"a":[1,2],"a":"s","a":true,"c":0})", true},
        {R"({"":1,"":2})", true},
        {R"({"a":1,"\u0061":2})", true},
        // Numbers.
        {"0", true},
        {"-0", true},
        {"-0.0", true},
        {"0.0", true},
        {"1.0", true},
        {"1E+2", true},
        {"1e-2", true},
        {"1E2", true},
        {"-1.5e-3", true},
        {"1e400", false},
        {"-1e400", false},
        {"1.7976931348623157e308", true},
        {"1.7976931348623159e308", false},
        {"1e-400", true},
        {"-1e-400", true},
        {"4.9e-324", true},
        {"2.4e-324", true},
        {"0.1", true},
        {"3.141592653589793238462643383279", true},
        {"18446744073709551615", true},
        {"18446744073709551616", true},
        {"99999999999999999999", true},
        {"123456789012345678901234567890", true},
        {"9223372036854775807", true},
        {"-9223372036854775807", true},
        {"-9223372036854775808", true},
        {"-9223372036854775809", true},
        {"-18446744073709551616", true},
        {"01", false},
        {"-01", false},
        {"00", false},
        {"1.", false},
        {".5", false},
        {"1.e5", false},
        {"1e", false},
        {"1e+", false},
        {"-", false},
        {"+1", false},
        {"- 1", false},
        {"0x10", false},
        {"NaN", false},
        {"Infinity", false},
        {"9007199254740992.0", true},
        {"9007199254740993.0", true},
        {"4503599627370497.5", true},
        {"1e22", true},
        {"1e23", true},
        {"1.5e-22", true},
        {"1e-23", true},
        {"123456789012345678e-5", true},
        {"0.1e1", true},
        {"0.000001", true},
        {"2.2250738585072011e-308", true},
        {"1e00000000000000000001", true},
        {"1.5E-0", true},
        {"[1,-0,2.5,18446744073709551616]", true},
        // Strings: escapes.
        {R"("\"\\\/\b\f\n\r\t")", true},
        {R"("a\u0000b")", true},
        {R"("\u00e9\u00E9\u20AC\uFFFF")", true},
        {R"("\uD83D\uDE00")", true},
        {R"("\ud83d\ude00 tail")", true},
        {R"("\uD83D")", false},
        {R"("\uD83Dx")", false},
        {R"("\uD83D\u0041")", false},
        {R"("\uD83D\uD83D")", false},
        {R"("\uDE00")", false},
        {R"("\uDE00\uD83D")", false},
        {R"("\u12")", false},
        {R"("\u12G4")", false},
        {R"("\x41")", false},
        {R"("\a")", false},
        {R"("\'")", false},
        {R"("\)", false},
        {R"("abc)", false},
        {"\"", false},
        // Strings: raw bytes.
        {"\"tab\there\"", false},
        {"\"line\nbreak\"", false},
        {std::string("\"a\0b\"", 5), false},
        {"\"\x1F\"", false},
        {"\"\x7F\"", true},
        {"\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\"", true},
        {"\"\xC0\xAF\"", false},
        {"\"\xC1\xBF\"", false},
        {"\"\xE0\x80\xAF\"", false},
        {"\"\xE0\x9F\xBF\"", false},
        {"\"\xF0\x80\x80\xAF\"", false},
        {"\"\xF0\x8F\xBF\xBF\"", false},
        {"\"\xED\xA0\x80\"", false},
        {"\"\xED\x9F\xBF\"", true},
        {"\"\xF4\x90\x80\x80\"", false},
        {"\"\xF5\x80\x80\x80\"", false},
        {"\"\xFF\"", false},
        {"\"\x80\"", false},
        {"\"\xC3\"", false},
        {"\"\xE2\x82\"", false},
        {"\"\xE2\x82\x41\"", false},
        {"\"\xC3", false},
        {"{\"k\xC3\xA9y\":\"\xC3\xA9\"}", true},
        {"\"\xC3\xA9\\n\xC3\xA9 plain text \\t more plain text\"", true},
        {"\xC3\xA9", false},
        // Nesting: 512 levels read, 513 do not, whatever the brackets.
        {nested(json::kMaxNestingDepth, '[', ']'), true},
        {nested(json::kMaxNestingDepth + 1, '[', ']'), false},
        {nested(json::kMaxNestingDepth - 1, '[', ']', "{\"a\":1}"), true},
        {nested(json::kMaxNestingDepth, '[', ']', "{\"a\":1}"), false},
        {nested(json::kMaxNestingDepth, '[', ']', "\"[[[[\""), true},
        {nested(json::kMaxNestingDepth + 1, '[', ']', "1") + "x", false},
    };
    for (const auto& c : cases) {
        // The trace shows at most 80 characters, printed escaped, since some texts run to hundreds
        // of brackets or hold raw bytes.
        SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 80)));
        auto fast = json::parseText(c.text);
        // The reference refuses any text with a NUL byte, or one nested deeper than
        // kMaxNestingDepth, before the library sees it.
        auto reference = json::reference::parse(c.text);
        EXPECT_EQ(reference.has_value(), c.parses);
        // With two optionals, same is true when both are empty, or when both hold values with
        // matching types, keys, number bits and dumped text.
        EXPECT_TRUE(json::reference::same(fast, reference))
            << (fast ? fast->dump() : "nothing") << " vs " << (reference ? reference->dump() : "nothing");
    }
}

// Past a few keys an object's earlier keys are found through a table: the
// last value of a duplicate still lands at the first one's place, whether the
// first came before the table or after, in nested objects too.
TEST(TextParser, ReadsDuplicateKeysOfLargeObjectsAsTheLibraryDoes) {
    // members(from, to, prefix) writes entries from from through to - 1, each with a trailing
    // comma, so a fixed last entry must follow. For example, members(0, 2) gives "k0":0,"k1":1,
    // followed by a comma.
    auto members = [](int from, int to, const std::string& prefix = "k") {
        std::string text;
        for (int i = from; i < to; ++i) text += "\"" + prefix + std::to_string(i) + "\":" + std::to_string(i) + ",";
        return text;
    };
    // An inner object of 40 keys that repeats n3 and n39. The third case nests it twice under the
    // same key, so the duplicate replaces a whole object.
    const std::string inner = "{" + members(0, 40, "n") + "\"n3\":\"again\",\"n39\":[1]}";
    const std::string cases[] = {
        "{" + members(0, 100) + "\"k3\":\"x\",\"k50\":null,\"k99\":{},\"k3\":true}",
        "{" + members(0, 15) + "\"k0\":1.5," + members(15, 17) + "\"k16\":2,\"k0\":-1}",
        "{" + members(0, 30) + "\"in\":" + inner + "," + members(20, 60) + "\"in\":" + inner + "}",
        "{" + members(0, 20) + "\"\":1,\"\\u006b1\":2,\"\":3}",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        auto fast = json::parseText(text);
        auto reference = json::reference::parse(text);
        // Stops the case if the reference refuses, because a comparison against nothing would
        // prove little here.
        ASSERT_TRUE(reference.has_value());
        EXPECT_TRUE(json::reference::same(fast, reference)) << (fast ? fast->dump() : "nothing");
    }
}

// An object of a hundred thousand keys (about 1.5 MB, within the reply
// limit) is read whole, in its order. (nlohmann's parser would take seconds
// to read it, so it is no reference here.)
TEST(TextParser, ReadsAnObjectOfManyKeys) {
    constexpr size_t count = 100000;
    std::string text = "{";
    for (size_t i = 0; i < count; ++i) text += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // The closing entry repeats key7, so the object holds a hundred thousand distinct keys.
    text += "\"key7\":\"last\"}";
    auto value = json::parseText(text);
    ASSERT_TRUE(value.has_value());
    // The duplicate adds no key, so the size stays at count.
    ASSERT_EQ(value->size(), count);
    size_t i = 0;
    // Keys must come back in insertion order. key7 keeps its first position even though its value
    // is the last one written, and every other value equals its index.
    for (auto it = value->begin(); it != value->end(); ++it, ++i) {
        ASSERT_EQ(it.key(), "key" + std::to_string(i));
        if (i != 7) {
            ASSERT_EQ(*it, i);
        }
    }
    EXPECT_EQ((*value)["key7"], "last");
}

// The strict comparison that the table relies on tells apart what == does not.
TEST(TextParser, ComparisonTellsNumberTypesAndZeroSigns) {
    // 1 and 1.0 differ in number type, -0.0 and 0.0 in sign bit, unsigned and signed 1 in type,
    // and the two objects in key order.
    EXPECT_FALSE(json::reference::same(Json::parse("1"), Json::parse("1.0")));
    EXPECT_FALSE(json::reference::same(Json::parse("-0.0"), Json::parse("0.0")));
    EXPECT_FALSE(json::reference::same(Json(uint64_t{1}), Json(int64_t{1})));
    EXPECT_FALSE(json::reference::same(Json::parse(R"({"a":1,"b":2})"), Json::parse(R"({"b":2,"a":1})")));
    // Identical texts must compare equal, which shows that same does not simply answer false for
    // everything.
    EXPECT_TRUE(json::reference::same(Json::parse(R"({"a":[1,-2,0.5]})"), Json::parse(R"({"a":[1,-2,0.5]})")));
}
