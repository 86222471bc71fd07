/*
 * Checks the .strings table parser and the resource bundle built on it. parseStringsTable is fed
 * text in UTF-8, UTF-8 with a byte-order mark, and UTF-16 of either byte order. It must return a
 * key-to-text map, or nothing when the input is malformed. BundleTest writes a temporary folder of
 * per-language tables and plain resource files before each test. The Bundle read from that folder
 * is then checked for its lookup order, for staying inside its own folder, and for the shared main
 * and framework bundles that a host can point elsewhere.
 */
#include <gtest/gtest.h>

#include "tests/support/TempDirectory.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/StringsTable.h"

using namespace zidedova;
using namespace zidedova::foundation;

namespace {

// Each entry exercises one rule: a block comment spanning two lines, escaped quotes and
// backslashes followed by a line comment, no spaces around the equals sign, \U escapes read as
// UTF-16 units including a surrogate pair, an unpaired high surrogate, an unquoted key, a key with
// no value, raw UTF-8, and format specifiers that must pass through untouched.
const char* kTable = R"(/* Checkout
   texts */
"Cancel" = "Cancel";
"quote" = "He said \"pay\" \\ done";   // trailing comment
"lines"="one\ntwo\tthree";
"unicode" = "\U0627\U0644\U062F\U0641\U0639 \UD83D\UDE00";
"lone" = "\UD83D!";
bare_key = "bare value";
"key only";
"utf8" = "ادفع الآن";
"percent" = "%@ has %d points";
)";

// The text in UTF-16 with a byte-order mark.
std::string utf16(std::u16string_view text, bool bigEndian) {
    // The byte-order mark comes first, FE FF for big-endian and FF FE for little-endian, so the
    // parser can tell which order follows.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        // Each UTF-16 unit is split into two bytes. For 0x00E9, high is 0x00 and low is 0xE9,
        // written 00 E9 big-endian and E9 00 little-endian. Characters beyond the basic plane
        // already arrive from the u"" literal as two surrogate units, and each unit is split the
        // same way.
        char high = char(unit >> 8), low = char(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

}  // namespace

TEST(StringsTable, ParsesEntriesEscapesAndComments) {
    auto table = parseStringsTable(kTable);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->at("Cancel"), "Cancel");
    EXPECT_EQ(table->at("quote"), "He said \"pay\" \\ done");
    EXPECT_EQ(table->at("lines"), "one\ntwo\tthree");
    // D83D followed by DE00 is a surrogate pair, so it must come out as one four-byte UTF-8
    // character rather than as two replacement characters.
    EXPECT_EQ(table->at("unicode"), "الدفع 😀");
    // A high surrogate with no low one after it becomes U+FFFD, whose UTF-8 bytes are EF BF BD,
    // and the text after it is kept.
    EXPECT_EQ(table->at("lone"), "\xEF\xBF\xBD!");
    EXPECT_EQ(table->at("bare_key"), "bare value");
    // An entry with no equals sign maps the key to itself.
    EXPECT_EQ(table->at("key only"), "key only");
    EXPECT_EQ(table->at("utf8"), "ادفع الآن");
    EXPECT_EQ(table->at("percent"), "%@ has %d points");
    // There are nine distinct keys, so neither comment style added an entry.
    EXPECT_EQ(table->size(), 9u);
}

TEST(StringsTable, ReadsUtf16WithAByteOrderMark) {
    // The same key appears twice and the later entry replaces the earlier one. The first value,
    // with its \U00E9 escape, is parsed and then dropped.
    auto le = parseStringsTable(utf16(u"\"a\" = \"b\\U00E9\";\n\"a\" = \"last wins\";", false));
    ASSERT_TRUE(le.has_value());
    EXPECT_EQ(le->at("a"), "last wins");

    // Big-endian input with a non-ASCII comment and key. U+1F600 reaches the parser as a surrogate
    // pair and must be rejoined into one character.
    auto be = parseStringsTable(utf16(u"/* \u00e9 */ \"\u00e9\" = \"\U0001F600 \u0627\";", true));
    ASSERT_TRUE(be.has_value());
    EXPECT_EQ(be->at("é"), "😀 ا");

    // A UTF-8 byte-order mark is skipped rather than read as part of the first key.
    auto bom8 = parseStringsTable("\xEF\xBB\xBF\"k\" = \"v\";");
    ASSERT_TRUE(bom8.has_value());
    EXPECT_EQ(bom8->at("k"), "v");
}

TEST(StringsTable, RejectsMalformedTables) {
    // Each of these must fail the whole parse. A \U escape with only two hex digits is as fatal as
    // a missing semicolon or value.
    for (const char* bad : {
             "\"a\" = \"b\"",  // no semicolon
             "\"a\" = \"b;",   // unterminated text
             "\"a\" \"b\";",   // no equals sign
             "/* open comment \"a\" = \"b\";",
             "\"a\" = ;",
             "\"a\" = \"\\U12\";",
         }) {
        EXPECT_FALSE(parseStringsTable(bad).has_value()) << bad;
    }
    // A UTF-16 mark followed by three bytes leaves half a unit over, which fails the table. The
    // explicit length of 5 keeps the embedded NUL in the string.
    EXPECT_FALSE(parseStringsTable(std::string("\xFF\xFE\"\0a", 5)).has_value());  // odd UTF-16 length
    // Text with no entries is a valid, empty table, not a failure.
    auto empty = parseStringsTable("// nothing here\n");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

class BundleTest : public ::testing::Test {
protected:
    // Four language folders cover the lookup cases. en and ar have their own text. Base has a
    // fallback text plus a key that no language has. fr holds an unterminated value, so its table
    // cannot be read. The JSON and plist files serve the resource tests.
    void SetUp() override {
        dir.write("en.lproj/Target.strings", "\"pay_now\" = \"Pay now\";\n\"only_en\" = \"English\";");
        dir.write("ar.lproj/Target.strings", "\"pay_now\" = \"ادفع الآن\";");
        dir.write("Base.lproj/Target.strings", "\"pay_now\" = \"Pay\";\n\"only_base\" = \"Base text\";");
        dir.write("fr.lproj/Target.strings", "\"pay_now\" = \"broken");
        dir.write("AppBundleIds.json", "[{\"name\":\"wallet\"}]");
        dir.write("Configuration.plist", "<plist/>");
        bundle = std::make_unique<Bundle>(dir.path());
    }

    test::TempDirectory dir;
    std::unique_ptr<Bundle> bundle;
};

TEST_F(BundleTest, LooksUpLanguageThenBaseThenTheFallback) {
    struct Case {
        std::string key, value, language, expected;
    };
    // Each case gives the key, the caller's value, the language and the expected text. The
    // caller's value comes back when no table has the key, and an empty value falls back to the
    // key itself. ar-eg reaches the ar table, de and fr reach Base, and en is never consulted for
    // ar. A language that climbs out of its folder gets the caller's value, not even the Base
    // text.
    const std::vector<Case> cases = {
        {"pay_now", "pay_now", "en", "Pay now"},
        {"pay_now", "pay_now", "ar", "ادفع الآن"},
        {"pay_now", "pay_now", "ar-eg", "ادفع الآن"},
        {"pay_now", "pay_now", "de", "Pay"},
        {"pay_now", "pay_now", "fr", "Pay"},  // an unreadable table is skipped
        {"only_base", "only_base", "ar", "Base text"},
        {"only_en", "only_en", "ar", "only_en"},
        {"missing_key", "missing_key", "en", "missing_key"},
        {"missing_key", "", "en", "missing_key"},
        {"missing_key", "Shown instead", "en", "Shown instead"},
        {"pay_now", "pay_now", "../en.lproj", "pay_now"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bundle->localizedString(c.key, c.value, "Target", c.language), c.expected)
            << c.key << " / " << c.language;
    }
    // A table name with no file, or one that climbs out of the .lproj folder, yields the caller's
    // value.
    EXPECT_EQ(bundle->localizedString("pay_now", "pay_now", "Other", "en"), "pay_now");
    EXPECT_EQ(bundle->localizedString("pay_now", "pay_now", "../en.lproj/Target", "en"), "pay_now");
}

TEST_F(BundleTest, FindsResourcesByNameAndTypeOnlyInsideTheBundle) {
    EXPECT_EQ(bundle->pathForResource("AppBundleIds", "json"), dir.file("AppBundleIds.json"));
    EXPECT_EQ(bundle->contentsOfResource("AppBundleIds", "json"), "[{\"name\":\"wallet\"}]");
    // A name that already carries its extension, given with an empty type, finds the same file as
    // name plus type.
    EXPECT_EQ(bundle->pathForResource("AppBundleIds.json", ""), dir.file("AppBundleIds.json"));
    // The type must match exactly: Configuration exists only as a plist.
    EXPECT_FALSE(bundle->pathForResource("Configuration", "json").has_value());
    EXPECT_FALSE(bundle->pathForResource("en", "lproj").has_value());  // a folder is not a resource
    // An empty name finds nothing, even though a .json file exists.
    EXPECT_FALSE(bundle->pathForResource("", "json").has_value());

    test::TempDirectory outside;
    outside.write("secret.json", "{}");
    // Builds ../<sibling temp folder>/secret, a path that leaves the bundle to reach a real file,
    // which must not be found.
    std::string relative = "../" + outside.path().substr(outside.path().rfind('/') + 1) + "/secret";
    EXPECT_FALSE(bundle->pathForResource(relative, "json").has_value());
    // Even a real file in a subfolder of the bundle is refused when named by a path.
    EXPECT_FALSE(bundle->pathForResource("en.lproj/Target", "strings").has_value());
    // A type carrying path separators cannot reach a file either.
    EXPECT_FALSE(bundle->pathForResource("Configuration", "/../Configuration.plist").has_value());
}

TEST_F(BundleTest, SharedBundlesFollowTheHostsPaths) {
    // The shared paths are process-wide, so every path set here is reset with an empty string
    // before the test ends; otherwise later tests would see this temporary folder. With an empty
    // main path, nothing resolves.
    Bundle::setMainPath("");
    EXPECT_FALSE(Bundle::main().pathForResource("AppBundleIds", "json").has_value());
    Bundle::setMainPath(dir.path());
    EXPECT_EQ(Bundle::main().contentsOfResource("AppBundleIds", "json"), "[{\"name\":\"wallet\"}]");
    Bundle::setMainPath("");

    // The framework bundle has a non-empty default path of its own, and setting an empty path
    // restores that default rather than clearing it.
    std::string defaultPath = Bundle::framework().bundlePath();
    EXPECT_FALSE(defaultPath.empty());
    Bundle::setFrameworkPath(dir.path());
    EXPECT_EQ(Bundle::framework().localizedString("pay_now", "pay_now", "Target", "en"), "Pay now");
    Bundle::setFrameworkPath("");
    EXPECT_EQ(Bundle::framework().bundlePath(), defaultPath);
}
