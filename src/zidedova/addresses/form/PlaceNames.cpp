#include "zidedova/addresses/form/PlaceNames.h"

#include <array>
#include <cctype>
#include <sstream>
#include <string_view>

namespace zidedova {

namespace {

// Words that say what kind of place a name is, not which place.
constexpr std::array<std::string_view, 14> kKindWords{"governorate", "gov",  "province", "street", "st",
                                                      "road",        "rd",   "square",   "sq",     "district",
                                                      "محافظة",      "شارع", "ميدان",    "حي"};

bool isKindWord(std::string_view word) {
    for (auto kind : kKindWords)
        if (word == kind) return true;
    return false;
}

}  // namespace

std::string comparablePlaceName(const std::string& name) {
    std::string spaced;
    spaced.reserve(name.size());
    for (unsigned char c : name) {
        if (c < 0x80 && !std::isalnum(c)) {
            spaced += ' ';
        } else {
            spaced += c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
        }
    }
    std::istringstream words(spaced);
    std::string word;
    std::string out;
    std::string kept;  // the name's own words, should it hold only kind words
    while (words >> word) {
        kept += (kept.empty() ? "" : " ") + word;
        if (isKindWord(word)) continue;
        out += (out.empty() ? "" : " ") + word;
    }
    return out.empty() ? kept : out;
}

bool namesSamePlace(const std::optional<std::string>& found, const std::optional<std::string>& namePrimaryLang,
                    const std::optional<std::string>& nameSecondaryLang) {
    if (!found) return false;
    const auto wanted = comparablePlaceName(*found);
    if (wanted.empty()) return false;
    for (const auto* name : {&namePrimaryLang, &nameSecondaryLang}) {
        if (*name && comparablePlaceName(**name) == wanted) return true;
    }
    return false;
}

}  // namespace zidedova
