#pragma once
// Reading a place name the way a person does: a maps service writes
// "Cairo Governorate" or "Abbas El-Akkad" where the lookups say "Cairo" and
// "Abbas El Akkad". Case, punctuation and the words that only say what kind
// of place it is ("Governorate", "Street", "محافظة") do not make another place.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zidedova {

// The name as compared: lower case (ASCII letters), punctuation and hyphens as
// blanks, the kind-of-place words left out, single blanks between words.
std::string comparablePlaceName(const std::string& name);

// Whether `found` (a maps service's name) names the lookup entry with these
// two names.
bool namesSamePlace(const std::optional<std::string>& found, const std::optional<std::string>& namePrimaryLang,
                    const std::optional<std::string>& nameSecondaryLang);

// The one entry of `nodes` that one of `candidates` names; none when no
// candidate does, or one names two entries (a guess would be worse than asking).
template <class Node>
std::shared_ptr<Node> placeNamedBy(const std::optional<std::vector<std::shared_ptr<Node>>>& nodes,
                                   const std::vector<std::optional<std::string>>& candidates) {
    if (!nodes) return nullptr;
    for (const auto& candidate : candidates) {
        if (!candidate || candidate->empty()) continue;
        std::shared_ptr<Node> found;
        int matches = 0;
        for (const auto& node : *nodes) {
            if (node && namesSamePlace(candidate, node->namePrimaryLang, node->nameSecondaryLang)) {
                found = node;
                ++matches;
            }
        }
        if (matches == 1) return found;
    }
    return nullptr;
}

}  // namespace zidedova
