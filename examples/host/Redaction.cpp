#include "examples/host/Redaction.h"

#include <cctype>

namespace zidedova::host {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Runs of 12 to 19 digits, single spaces or dashes allowed between them,
// become "•••• " and the last four.
std::string maskCardNumbers(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i]) || (i > 0 && isDigit(text[i - 1]))) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        std::string digits;
        while (end < text.size()) {
            if (isDigit(text[end])) {
                digits += text[end++];
            } else if ((text[end] == ' ' || text[end] == '-') && end + 1 < text.size() && isDigit(text[end + 1])) {
                ++end;
            } else {
                break;
            }
        }
        if (digits.size() >= 12 && digits.size() <= 19) {
            out += "•••• " + digits.substr(digits.size() - 4);
        } else if (digits.size() > 19) {
            out += "••••";
        } else {
            out += text.substr(i, end - i);
        }
        i = end;
    }
    return out;
}

std::string dropQueries(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        auto scheme = text.find("://", i);
        if (scheme == std::string::npos) break;
        auto end = text.find_first_of(" \t\n\"'<>", scheme);
        if (end == std::string::npos) end = text.size();
        auto query = text.find_first_of("?#", scheme);
        out += text.substr(i, (query != std::string::npos && query < end ? query : end) - i);
        if (query != std::string::npos && query < end) out += "?…";
        i = end;
    }
    return out + text.substr(i);
}

}  // namespace

std::string redacted(const std::string& text) { return maskCardNumbers(dropQueries(text)); }

bool showsSecret(const std::string& text, const std::string& secret) {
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

}  // namespace zidedova::host
