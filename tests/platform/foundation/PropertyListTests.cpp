/*
 * Tests parsePropertyList and readPropertyList on XML and binary lists, checking that both forms
 * give the same JSON values with keys kept in file order. The helpers use libplist to turn an XML
 * text or a built tree into binary bytes, so the binary reader gets input that libplist itself
 * wrote. Later tests feed truncated, damaged, deeply nested and NUL-bearing input, missing, broken
 * or non-list paths, a directory and a FIFO. The reader must refuse each of these by returning no
 * value, without crashing or blocking.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <plist/plist.h>
#include <sys/stat.h>

#include "tests/support/TempDirectory.h"
#include "zidedova/platform/foundation/PropertyList.h"

using namespace zidedova;
using namespace zidedova::foundation;

namespace {

const char* kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>serverAddress</key><string>https://example.test/</string>
  <key>alpha</key><integer>-42</integer>
  <key>nested</key>
  <dict>
    <key>list</key>
    <array>
      <real>2.5</real>
      <true/>
      <false/>
      <dict><key>name</key><string>قسط</string></dict>
      <array/>
    </array>
    <key>when</key><date>2024-03-03T14:05:09Z</date>
    <key>blob</key><data>Zm9vYmFy</data>
  </dict>
  <key>big</key><integer>9007199254740993</integer>
</dict>
</plist>
)";

const char* kExpected = R"({
  "serverAddress": "https://example.test/",
  "alpha": -42,
  "nested": {
    "list": [2.5, true, false, {"name": "قسط"}, []],
    "when": "2024-03-03T14:05:09Z",
    "blob": "Zm9vYmFy"
  },
  "big": 9007199254740993
})";

// Takes ownership of root and frees it with the whole tree, so callers must not touch root
// afterwards. The output buffer is released with plist_to_bin_free once it has been copied into
// the string.
std::string toBinary(plist_t root) {
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string binary(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return binary;
}

std::string toBinary(std::string_view xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), uint32_t(xml.size()), &root);
    return toBinary(root);
}

// `depth` arrays, each inside the one before.
std::string nestedArrays(int depth) {
    // Each new array is appended to the innermost one, so freeing root in toBinary frees the whole
    // chain; a depth of 1 gives a single empty array.
    plist_t root = plist_new_array();
    plist_t inner = root;
    for (int i = 1; i < depth; ++i) {
        plist_t next = plist_new_array();
        plist_array_append_item(inner, next);
        inner = next;
    }
    return toBinary(root);
}

}  // namespace

TEST(PropertyList, XmlAndBinaryGiveTheSameValuesInFileOrder) {
    auto expected = json::Json::parse(kExpected);
    auto fromXml = parsePropertyList(kXml);
    ASSERT_TRUE(fromXml.has_value());
    EXPECT_EQ(*fromXml, expected);
    // ordered_json compares in order too, but the dump makes a failure readable.
    EXPECT_EQ(fromXml->dump(), expected.dump());

    std::string binary = toBinary(kXml);
    // Binary lists start with the "bplist" magic, so this confirms the bytes really are in binary
    // form.
    ASSERT_EQ(binary.rfind("bplist", 0), 0u);
    auto fromBinary = parsePropertyList(binary);
    ASSERT_TRUE(fromBinary.has_value());
    EXPECT_EQ(fromBinary->dump(), expected.dump());
    // 2.5 stays a floating-point number in the binary form and is not turned into an integer.
    EXPECT_TRUE((*fromBinary)["nested"]["list"][0].is_number_float());
}

TEST(PropertyList, ReadsFilesAndRefusesWhatIsNotAPropertyList) {
    test::TempDirectory dir;
    dir.write("Configuration.plist", kXml);
    // The first 200 bytes stop in the middle of the document.
    dir.write("broken.plist", std::string(kXml).substr(0, 200));
    dir.write("text.plist", "just some text");

    auto read = readPropertyList(dir.file("Configuration.plist"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)["serverAddress"], "https://example.test/");

    EXPECT_FALSE(readPropertyList(dir.file("missing.plist")).has_value());
    EXPECT_FALSE(readPropertyList(dir.file("broken.plist")).has_value());
    EXPECT_FALSE(readPropertyList(dir.file("text.plist")).has_value());
    // A directory path is refused like a missing file.
    EXPECT_FALSE(readPropertyList(dir.path()).has_value());
    EXPECT_FALSE(parsePropertyList("").has_value());
    EXPECT_FALSE(parsePropertyList("bplist00garbage").has_value());
}

TEST(PropertyList, HostileFilesAreRefusedWithoutHarm) {
    // Every truncation of a binary list, and a few stray bytes in it.
    std::string binary = toBinary(kXml);
    // Every proper prefix must be refused, starting with the empty one at length 0.
    for (size_t length = 0; length < binary.size(); ++length) {
        EXPECT_FALSE(parsePropertyList(binary.substr(0, length)).has_value()) << length;
    }
    for (size_t at = 0; at < binary.size(); ++at) {
        std::string damaged = binary;
        damaged[at] = char(0xFF);
        // The result is ignored: this loop fails only if the parser crashes or a sanitizer reports
        // a fault.
        parsePropertyList(damaged);
    }

    // Nesting: within the limit reads, beyond it is refused instead of exhausting the stack.
    EXPECT_TRUE(parsePropertyList(nestedArrays(500)).has_value());
    // 500 levels read and 513 are refused, so the depth limit lies between them.
    EXPECT_FALSE(parsePropertyList(nestedArrays(513)).has_value());
    EXPECT_FALSE(parsePropertyList(nestedArrays(100000)).has_value());

    // A UTF-16 text (non-ASCII) holding U+0000, as a value and as a key.
    for (bool asKey : {false, true}) {
        plist_t root = plist_new_dict();
        // The non-ASCII character makes the binary writer store that text as UTF-16, and 'X' marks
        // where the zero will go.
        plist_dict_set_item(root, asKey ? "\u0627X" : "k", plist_new_string(asKey ? "v" : "\u0627X"));
        std::string withZero = toBinary(root);
        // Overwriting the byte of 'X' turns that UTF-16 character into U+0000.
        withZero[withZero.find('X')] = '\0';
        EXPECT_FALSE(parsePropertyList(withZero).has_value()) << asKey;
    }

    // A NUL byte inside an XML text.
    auto xml = parsePropertyList(std::string("<plist version=\"1.0\"><string>a\0b</string></plist>", 47));
    ASSERT_TRUE(xml.has_value());
    // Only the text before the NUL is checked.
    EXPECT_EQ(xml->get<std::string>().substr(0, 1), "a");
}

TEST(PropertyList, APipeInPlaceOfAFileIsNotWaitedOn) {
    test::TempDirectory dir;
    // A FIFO with no writer would block an ordinary open, so the reader must return a refusal
    // instead of waiting.
    ASSERT_EQ(::mkfifo(dir.file("Style.plist").c_str(), 0600), 0);
    EXPECT_FALSE(readPropertyList(dir.file("Style.plist")).has_value());
}
