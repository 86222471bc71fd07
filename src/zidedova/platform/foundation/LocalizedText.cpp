/*
 * Looks up the component's texts in the framework bundle's "Target" table, chooses plural forms
 * with ICU's cardinal rules, and records keys that were not found. On a miss, localizedText
 * returns the key and calls recordMissing, which adds the pair to two lists under one mutex.
 * "pending" is emptied by MissingTexts::take. "printed" is never emptied, so a debug line appears
 * once per key and language for the life of the process. localizedPluralText splits an entry into
 * "category {text}" forms and chooses among them with the rules of the language whose table
 * answers.
 */
#include "zidedova/platform/foundation/LocalizedText.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/foundation/Text.h"

namespace zidedova::foundation {

namespace {

// Both lists are deduplicated by linear search, so each grows by one entry per distinct key and
// language.
struct MissingRecord {
    std::mutex mutex;
    std::vector<MissingText> pending;
    std::vector<MissingText> printed;  // a debug build says it once per key and language
};

MissingRecord& missingRecord() {
    static MissingRecord record;
    return record;
}

void recordMissing(const std::string& key, const std::string& language) {
    auto& record = missingRecord();
    MissingText missing{key, language};
    bool firstTime = false;
    {
        std::lock_guard lock(record.mutex);
        if (std::find(record.pending.begin(), record.pending.end(), missing) == record.pending.end())
            record.pending.push_back(missing);
        if (std::find(record.printed.begin(), record.printed.end(), missing) == record.printed.end()) {
            record.printed.push_back(missing);
            firstTime = true;
        }
    }
#ifndef NDEBUG
    // Printed after the lock is released: the sink may look up a missing text, which would lock
    // record.mutex again.
    if (firstTime) console::print("Missing text for key \"" + key + "\" (" + language + ")");
#else
    (void)firstTime;
#endif
}

// The language whose table answers for `language`: its own, else Base's, which reads as English.
std::string tableLanguage(const std::string& language) {
    // "pt_BR" gives "pt"; an identifier without a separator is kept whole.
    const auto primary = language.substr(0, language.find_first_of("-_"));
    std::error_code error;
    const auto directory = std::filesystem::path(Bundle::framework().bundlePath());
    // The full identifier is tried before the primary subtag. The error code keeps a missing
    // bundle directory from throwing.
    for (const auto& candidate : {language, primary}) {
        if (!candidate.empty() && std::filesystem::is_directory(directory / (candidate + ".lproj"), error))
            return candidate;
    }
    return "en";
}

}  // namespace

std::string pluralCategory(double count, const std::string& language) {
    // Both the cache and select are guarded by one mutex, so any thread may call this.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<icu::PluralRules>> rulesByLanguage;
    std::lock_guard lock(mutex);
    auto found = rulesByLanguage.find(language);
    if (found == rulesByLanguage.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> rules(
            icu::PluralRules::forLocale(icu::Locale(language.c_str()), UPLURAL_TYPE_CARDINAL, status));
        // A failed lookup is cached as null, so that language answers "other" without trying
        // again.
        if (U_FAILURE(status)) rules.reset();
        found = rulesByLanguage.emplace(language, std::move(rules)).first;
    }
    if (!found->second) return "other";
    std::string category;
    found->second->select(count).toUTF8String(category);
    return category;
}

// The grammar is lowercase letters, optional blanks, then text in braces that holds no '}'.
// Anything else gives no forms, so the entry is used whole. "one {%@ Month} other {%@ Months}"
// yields ("one", "%@ Month") and ("other", "%@ Months"); an empty entry yields none.
std::vector<PluralForm> pluralForms(std::string_view entry) {
    std::vector<PluralForm> forms;
    size_t at = 0;
    auto skipSpace = [&] {
        while (at < entry.size() && isAsciiSpace(entry[at])) ++at;
    };
    skipSpace();
    while (at < entry.size()) {
        const size_t start = at;
        while (at < entry.size() && isAsciiLower(entry[at])) ++at;
        // A form that does not start with a lowercase letter, such as "One" or "{", rejects the
        // whole entry.
        if (at == start) return {};
        PluralForm form{std::string(entry.substr(start, at - start)), {}};
        skipSpace();
        if (at >= entry.size() || entry[at] != '{') return {};
        const size_t close = entry.find('}', ++at);
        if (close == std::string_view::npos) return {};
        form.text = std::string(entry.substr(at, close - at));
        forms.push_back(std::move(form));
        at = close + 1;
        skipSpace();
    }
    return forms;
}

std::string localizedPluralText(const std::string& key, std::optional<double> count, const std::string& language) {
    std::string entry = localizedText(key, language);
    const auto forms = pluralForms(entry);
    if (forms.empty()) return entry;
    // The rules follow the language whose table answered, so a language without a table is counted
    // by English rules.
    const std::string category = count ? pluralCategory(*count, tableLanguage(language)) : "other";
    const PluralForm* chosen = nullptr;
    for (const auto& form : forms) {
        if (form.category == category) return form.text;
        if (form.category == "other") chosen = &form;
    }
    // A matching category wins, then the last "other" form, then the last form. For "one {A
    // month}" with count 3, the category "other" is not present, so the result is "A month".
    return chosen ? chosen->text : forms.back().text;
}

std::string localizedText(const std::string& key, const std::string& language) {
    if (auto found = Bundle::framework().tableEntry(key, "Target", language)) return std::move(*found);
    recordMissing(key, language);
    return key;
}

bool isRightToLeftLanguage(std::string_view language) {
    auto primary = language.substr(0, language.find_first_of("-_"));
    // Only the primary subtag counts: "ar_EG" is right to left.
    return primary == "ar" || primary == "he" || primary == "fa" || primary == "ur";
}

std::vector<MissingText> MissingTexts::recorded() {
    auto& record = missingRecord();
    std::lock_guard lock(record.mutex);
    return record.pending;
}

std::vector<MissingText> MissingTexts::take() {
    auto& record = missingRecord();
    std::lock_guard lock(record.mutex);
    // Empties "pending" only; keys already printed stay silent.
    return std::exchange(record.pending, {});
}

std::string MissingTexts::describe(const std::vector<MissingText>& missing) {
    std::string out;
    for (const auto& m : missing) out += m.key + " (" + m.language + ")\n";
    return out;
}

}  // namespace zidedova::foundation
