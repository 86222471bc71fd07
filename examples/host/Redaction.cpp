/*
 * Cleans text before the host prints it. redacted escapes terminal-acting characters, cuts each
 * address's query and fragment, then masks long digit runs. dotsForTypedSecrets hides values the
 * host typed, but only on field lines. showsSecret tells whether a secret still appears as a whole
 * word.
 */
#include "examples/host/Redaction.h"

#include <cstdio>

#include "examples/host/AsciiText.h"

namespace zidedova::host {

namespace {

bool isDigit(char c) { return isAsciiDigit(c); }

// Runs of 12 to 19 digits, single spaces or dashes allowed between them,
// become "•••• " and the last four.
std::string maskCardNumbers(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // Only a digit with no digit before it starts a run, so each run is read once from its
        // start.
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
        // "4111-1111-1111-1111" gives sixteen digits, so the output is the dots and "1111". Eleven
        // digits or fewer are copied unchanged, separators included.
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

bool isWordCharacter(char c) { return isAsciiAlnum(c); }

// Where `secret` stands whole in `text` from `from` on (not inside a longer
// run of letters and digits), or npos.
size_t findWhole(const std::string& text, const std::string& secret, size_t from) {
    // Each hit is tested, and the search moves on by one, so a hit embedded in a word does not
    // hide a later whole one.
    for (auto at = text.find(secret, from); at != std::string::npos; at = text.find(secret, at + 1)) {
        // A boundary matters only on a side where the secret itself has a letter or digit.
        bool before = at > 0 && isWordCharacter(text[at - 1]) && isWordCharacter(secret.front());
        auto end = at + secret.size();
        bool after = end < text.size() && isWordCharacter(text[end]) && isWordCharacter(secret.back());
        if (!before && !after) return at;
    }
    return std::string::npos;
}

std::string dotsFor(const std::string& secret) {
    std::string out;
    for (char c : secret)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) out += "•";
    return out;
}

std::string dotsInField(const std::string& line, const std::vector<std::string>& typed) {
    auto field = line.find("Field");
    if (field == std::string::npos) return line;
    auto named = line.find("\": ", field);
    // The value starts after the quoted name's "\": " when there is one, otherwise after the first
    // ": " following "Field".
    auto value = named != std::string::npos ? named + 3 : line.find(": ", field);
    if (value == std::string::npos) return line;
    if (named == std::string::npos) value += 2;
    std::string out = line.substr(value);
    for (const auto& secret : typed) {
        if (secret.empty()) continue;
        const std::string shown = dotsFor(secret);
        // The search resumes past the dots just written, so the replacement never rescans them.
        for (auto at = findWhole(out, secret, 0); at != std::string::npos;
             at = findWhole(out, secret, at + shown.size()))
            out.replace(at, secret.size(), shown);
    }
    return line.substr(0, value) + out;
}

// The length of the UTF-8 sequence at `at` and its code point; 0 when the
// bytes there are not one (a stray or cut byte, an overlong form, a surrogate).
size_t utf8Sequence(const std::string& text, size_t at, char32_t& c) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    // Lead bytes 0xC0, 0xC1 and those above 0xF4 give length 0, because they could only start
    // overlong forms or code points past U+10FFFF.
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4                                ? 4
                                                                                        : 0;
    if (length == 0 || at + length > text.size()) return 0;
    c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if ((byte & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte & 0x3F);
    }
    // least[length] is the smallest code point that needs that many bytes; anything below it is an
    // overlong form.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

// Characters that act on a terminal or change how the text around them reads.
bool isControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string escapeFor(char32_t c) {
    switch (c) {
    case 0: return "\\0";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
    }
    char text[12];
    std::snprintf(text, sizeof text, c < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c));
    return text;
}

}  // namespace

std::string escapedControls(const std::string& text, bool keepLineFeeds) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        char32_t c = 0;
        const size_t length = utf8Sequence(text, at, c);
        // A byte that starts no valid sequence is escaped alone, and decoding resumes at the next
        // byte, so one bad byte never swallows the bytes after it.
        if (length == 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(text[at])));
            out += byte;
            ++at;
            continue;
        }
        // With keepLineFeeds only '\n' passes through; '\r' is still escaped, so it cannot rewrite
        // a printed line.
        if (isControlCharacter(c) && !(keepLineFeeds && c == '\n')) {
            out += escapeFor(c);
        } else {
            out.append(text, at, length);
        }
        at += length;
    }
    return out;
}

std::string dotsForTypedSecrets(const std::string& text, const std::vector<std::string>& typed) {
    // Each line is handled alone. A final line feed adds no empty line, because the loop stops at
    // the text's end.
    if (typed.empty()) return text;
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out += dotsInField(text.substr(start, end - start), typed);
        if (end < text.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

// Queries are cut before card masking runs.
std::string redacted(const std::string& text) { return maskCardNumbers(dropQueries(escapedControls(text, true))); }

bool showsSecret(const std::string& text, const std::string& secret) {
    return !secret.empty() && findWhole(text, secret, 0) != std::string::npos;
}

}  // namespace zidedova::host
