// The component's own strings tables: every key the code asks for has a text
// in English and in Arabic, with the same arguments, and Base.lproj (the table
// of every other language) reads as English.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/LocalizedText.h"
#include "zidedova/platform/foundation/StringsTable.h"

namespace zidedova {
namespace {

namespace fs = std::filesystem;

std::string stringsFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

foundation::StringsTable componentTable(const std::string& language) {
    auto path = fs::path(foundation::Bundle::framework().bundlePath()) / (language + ".lproj") / "Target.strings";
    auto table = foundation::parseStringsTable(stringsFileText(path));
    EXPECT_TRUE(table) << path << " is missing or not a well-formed table";
    return table.value_or(foundation::StringsTable{});
}

// The arguments an entry takes, by position ("%@" counts on from 1; "%2$@" is
// the second), and its literal percent signs.
std::multiset<std::string> entryArguments(const std::string& text) {
    static const std::regex placeholder(R"(%(\d+\$)?@|%%)");
    std::multiset<std::string> found;
    int next = 1;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
        const std::string token = it->str();
        if (token == "%%")
            found.insert("%");
        else if ((*it)[1].matched)
            found.insert((*it)[1].str().substr(0, (*it)[1].length() - 1));
        else
            found.insert(std::to_string(next++));
    }
    return found;
}

// The keys the sources pass to the lookup as literals: Localized's functions
// and the screens' helpers that take a key. Keys built at run time (a validation
// message's raw value, a network error's case) are asked for by the screen
// tests, which fail on any key the tables lack.
std::set<std::string> literalKeysInSources() {
    static const std::regex call(
        R"((?:(?:Localized::(?:string|format|filledIfTemplate|withName|counted)|toastKey|titled|textRow|pickerRow|amountLine|textLine|showInputAlert|\bline)\(|componentFailure\(\s*ErrorCode::\w+,)\s*"((?:[^"\\]|\\.)*)\")");
    std::set<std::string> keys;
    const fs::path sources = fs::path(foundation::Bundle::framework().bundlePath()) / ".." / "src" / "zidedova";
    EXPECT_TRUE(fs::is_directory(sources)) << sources;
    if (!fs::is_directory(sources)) return keys;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        if (entry.path().extension() != ".cpp" || entry.path().string().find("/platform/") != std::string::npos)
            continue;
        const std::string text = stringsFileText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            // The source spells a line break as \n; the table's key holds the line break.
            keys.insert(std::regex_replace((*it)[1].str(), std::regex(R"(\\n)"), "\n"));
        }
    }
    return keys;
}

// The plural categories a language's rules give the counts a screen shows:
// whole numbers and a few with decimals.
std::set<std::string> categoriesInUse(const std::string& language) {
    std::set<std::string> used;
    for (int n = 0; n <= 1000; ++n) used.insert(foundation::pluralCategory(n, language));
    for (double n : {0.5, 1.5, 2.25, 10.75}) used.insert(foundation::pluralCategory(n, language));
    return used;
}

// An entry's arguments: a plain entry's, or, for an entry of plural forms,
// its "other" form's, after checking that each category the language's rules
// use has a form and that no form takes an argument the "other" one does not.
std::multiset<std::string> checkedArguments(const std::string& text, const std::string& language) {
    const auto forms = foundation::pluralForms(text);
    if (forms.empty()) return entryArguments(text);
    std::map<std::string, std::string> byCategory;
    for (const auto& form : forms) EXPECT_TRUE(byCategory.emplace(form.category, form.text).second) << text;
    for (const auto& category : categoriesInUse(language))
        EXPECT_TRUE(byCategory.count(category)) << "no \"" << category << "\" form (" << language << "): " << text;
    if (!byCategory.count("other")) return {};
    const auto other = entryArguments(byCategory["other"]);
    const std::set<std::string> allowed(other.begin(), other.end());
    for (const auto& form : forms) {
        for (const auto& argument : entryArguments(form.text))
            EXPECT_TRUE(allowed.count(argument)) << form.category << " form takes %" << argument << ": " << text;
    }
    return other;
}

bool entryLooksLikeAKey(const std::string& text) {
    static const std::regex key(R"([a-z]+(_[a-z0-9]+)+|[a-z]+([A-Z][a-z0-9]*)+)");
    return std::regex_match(text, key);
}

bool hasArabicLetters(const std::string& text) {
    // U+0600..U+06FF are two-byte UTF-8 sequences led by 0xD8..0xDB.
    for (unsigned char c : text)
        if (c >= 0xD8 && c <= 0xDB) return true;
    return false;
}

TEST(StringsTables, EnglishAndArabicHoldTheSameKeysWithTheSameArguments) {
    const auto english = componentTable("en");
    const auto arabic = componentTable("ar");
    const auto base = componentTable("Base");
    ASSERT_FALSE(english.empty());

    for (const auto& [key, text] : english) {
        SCOPED_TRACE(key);
        auto translated = arabic.find(key);
        ASSERT_NE(translated, arabic.end()) << "no Arabic text";
        EXPECT_EQ(checkedArguments(translated->second, "ar"), checkedArguments(text, "en"))
            << text << " / " << translated->second;
        EXPECT_TRUE(hasArabicLetters(translated->second)) << "not translated: " << translated->second;
        EXPECT_FALSE(entryLooksLikeAKey(text)) << "the English text is a key: " << text;
        EXPECT_FALSE(text.empty());
    }
    for (const auto& [key, text] : arabic) EXPECT_TRUE(english.count(key)) << "only in Arabic: " << key;
    EXPECT_EQ(base, english) << "Base.lproj, the table of any other language, differs from English";
}

TEST(StringsTables, HoldEveryKeyTheSourcesAskFor) {
    const auto english = componentTable("en");
    const auto arabic = componentTable("ar");
    const auto keys = literalKeysInSources();
    EXPECT_TRUE(keys.count("thank_you_for_choosing_us"));  // the scan reads the lookups
    for (const auto& key : keys) {
        EXPECT_TRUE(english.count(key)) << "no English text for \"" << key << "\"";
        EXPECT_TRUE(arabic.count(key)) << "no Arabic text for \"" << key << "\"";
    }
}

}  // namespace
}  // namespace zidedova
