#pragma once
// Whether a text shows a secret: the secret found as a whole, not inside a
// longer run of letters and digits ("987" inside the port 39871 is not the
// CVV). Header-only, for the tests' scan and the example host's.

#include <cctype>
#include <string>

namespace zidedova::test {

inline bool showsSecret(const std::string& text, const std::string& secret) {
    if (secret.empty()) return false;
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 1)) {
        bool before = at > 0 && word(text[at - 1]) && word(secret.front());
        auto end = at + secret.size();
        bool after = end < text.size() && word(text[end]) && word(secret.back());
        if (!before && !after) return true;
    }
    return false;
}

}  // namespace zidedova::test
