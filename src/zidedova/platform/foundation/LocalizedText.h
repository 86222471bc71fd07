#pragma once
// The component's own texts: the table "Target" of the framework's bundle.
// A key that no table holds is a fault that shows: the lookup records it
// (and, in debug builds, prints one console line the first time), and the
// person sees the key, as the lookup's fallback.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zidedova::foundation {

// The entry for `key` in the language's table ("ar", "en", ...), then in
// "Base.lproj"; else `key` itself, and the key is recorded as missing.
std::string localizedText(const std::string& key, const std::string& language);

// A text where a count meets a noun. Its entry may hold one form per plural
// category of its language, "one {%@ Month} other {%@ Months}", each form
// with the same "%@" fillers as a plain entry (a form may leave the count out:
// "one {A month}"). The form that `language`'s plural rules (ICU's) give
// `count`, else (and without a count) the "other" one; an entry without forms
// is taken whole.
std::string localizedPluralText(const std::string& key, std::optional<double> count, const std::string& language);

// The plural category ("zero", "one", "two", "few", "many" or "other") that
// `language`'s rules give `count`; "other" for a language ICU has no rules for.
std::string pluralCategory(double count, const std::string& language);

// An entry's forms by category, in the entry's order; none when the entry is
// not made of forms.
struct PluralForm {
    std::string category;
    std::string text;
};
std::vector<PluralForm> pluralForms(std::string_view entry);

// Languages whose screens read from right to left.
bool isRightToLeftLanguage(std::string_view language);

struct MissingText {
    std::string key;
    std::string language;
    bool operator==(const MissingText&) const = default;
};

// Every key looked up and not found since the last take, each once per
// language, in the order first asked. Any thread.
class MissingTexts {
public:
    static std::vector<MissingText> recorded();
    static std::vector<MissingText> take();
    // "key (language)" lines, one per missing key.
    static std::string describe(const std::vector<MissingText>& missing);
};

}  // namespace zidedova::foundation
