/*
 * Tests that parsePropertyList turns the same property list, given as XML text or as libplist's
 * binary form, into one JSON value whose keys keep file order. It also tests that readPropertyList
 * and parsePropertyList return no value for missing, truncated, non-plist, empty or directory
 * input. toBinary builds the binary input from the same XML text, so both parses start from
 * identical content.
 */
#include <gtest/gtest.h>

#include <plist/plist.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/PropertyList.h"
#include "tests/foundation/TempDirectory.h"

using namespace zidedova;
using namespace zidedova::foundation;

namespace {

// Covers every value kind the expected JSON maps: string, negative integer, real, both booleans,
// nested dict, empty array, date and data. The expected text keeps date and data as their XML
// text. 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so it only matches if it
// stays an integer.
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

// Copies the bytes libplist writes into the returned string before freeing them. The byte buffer
// is freed with plist_to_bin_free and the parsed tree with plist_free.
std::string toBinary(std::string_view xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), uint32_t(xml.size()), &root);
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string binary(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return binary;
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
    // rfind at position 0 is a prefix test: it proves toBinary produced the binary format, so the
    // parse below takes the binary path rather than reading XML again.
    ASSERT_EQ(binary.rfind("bplist", 0), 0u);
    auto fromBinary = parsePropertyList(binary);
    ASSERT_TRUE(fromBinary.has_value());
    EXPECT_EQ(fromBinary->dump(), expected.dump());
    // Checks the real's number kind directly, since the dump text alone does not state which JSON
    // number type the binary reader chose.
    EXPECT_TRUE((*fromBinary)["nested"]["list"][0].is_number_float());
}

TEST(PropertyList, ReadsFilesAndRefusesWhatIsNotAPropertyList) {
    test::TempDirectory dir;
    dir.write("Configuration.plist", kXml);
    // The first 200 characters cut the XML off mid-document, giving a file that starts like a
    // plist but cannot finish parsing.
    dir.write("broken.plist", std::string(kXml).substr(0, 200));
    dir.write("text.plist", "just some text");

    auto read = readPropertyList(dir.file("Configuration.plist"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)["serverAddress"], "https://example.test/");

    EXPECT_FALSE(readPropertyList(dir.file("missing.plist")).has_value());
    EXPECT_FALSE(readPropertyList(dir.file("broken.plist")).has_value());
    EXPECT_FALSE(readPropertyList(dir.file("text.plist")).has_value());
    // The directory itself must fail too, as must empty text and a bplist00 header followed by
    // bytes that are not a binary plist.
    EXPECT_FALSE(readPropertyList(dir.path()).has_value());
    EXPECT_FALSE(parsePropertyList("").has_value());
    EXPECT_FALSE(parsePropertyList("bplist00garbage").has_value());
}
