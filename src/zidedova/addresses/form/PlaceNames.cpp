/*
 * Brings place names to one comparable form and compares them. comparablePlaceName lower-cases
 * ASCII letters, blanks every other ASCII non-alphanumeric byte, splits on blanks and drops kind
 * words. namesSamePlace compares the found name's form against each of the two lookup names.
 */
#include "zidedova/addresses/form/PlaceNames.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "zidedova/platform/foundation/Text.h"

namespace zidedova {

namespace {

// Words that say what kind of place a name is, not which place.
constexpr std::array<std::string_view, 14> kKindWords{"governorate", "gov",  "province", "street", "st",
                                                      "road",        "rd",   "square",   "sq",     "district",
                                                      "محافظة",      "شارع", "ميدان",    "حي"};

// Exact match against the table. The callers pass words that are already lower-cased, so the ASCII
// kinds match in any case, while the Arabic ones must match byte for byte.
bool isKindWord(std::string_view word) {
    for (auto kind : kKindWords)
        if (word == kind) return true;
    return false;
}

}  // namespace

std::string comparablePlaceName(const std::string& name) {
    std::string spaced;
    spaced.reserve(name.size());
    for (char c : name) {
        // Bytes of non-ASCII characters stay as they are, case and all.
        const bool ascii = static_cast<unsigned char>(c) < 0x80;
        spaced += ascii && !foundation::isAsciiAlnum(c) ? ' ' : foundation::asciiLower(c);
    }
    std::string out;
    std::string kept;  // the name's own words, should it hold only kind words
    // find gives npos after the last word, and min clamps it to the size. So the last word runs to
    // the end, `at` passes the size, and the loop ends.
    for (size_t at = 0; at < spaced.size();) {
        const size_t end = std::min(spaced.find(' ', at), spaced.size());
        const std::string word = spaced.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        kept += (kept.empty() ? "" : " ") + word;
        if (isKindWord(word)) continue;
        out += (out.empty() ? "" : " ") + word;
    }
    // "Cairo Governorate" gives "cairo". "Governorate" alone leaves `out` empty and so gives
    // "governorate" rather than nothing.
    return out.empty() ? kept : out;
}

bool namesSamePlace(const std::optional<std::string>& found, const std::optional<std::string>& namePrimaryLang,
                    const std::optional<std::string>& nameSecondaryLang) {
    if (!found) return false;
    const auto wanted = comparablePlaceName(*found);
    // A found name made only of punctuation gives an empty form and matches nothing.
    if (wanted.empty()) return false;
    for (const auto* name : {&namePrimaryLang, &nameSecondaryLang}) {
        if (*name && comparablePlaceName(**name) == wanted) return true;
    }
    return false;
}

}  // namespace zidedova
