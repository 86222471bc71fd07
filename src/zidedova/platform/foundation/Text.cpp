/*
 * ASCII case helpers, Unicode-aware trimming, base64 in both directions, template filling and text
 * prepared for display. Trimming works on UTF-8 directly, taking one sequence at a time from
 * either end with isContinuation and decode. displayableText and uppercased convert to ICU's
 * UTF-16 UnicodeString. displayableText also uses a character break iterator, through cutBefore,
 * to shorten long text without splitting a letter from its marks.
 */
#include "zidedova/platform/foundation/Text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace zidedova::foundation {

namespace {

// Covers tab to carriage return, space, NEL, the no-break spaces, the Unicode space separators,
// and the line and paragraph separators.
bool isWhitespaceOrNewline(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point of a UTF-8 sequence; U+FFFD (not white space) when malformed.
char32_t decode(std::string_view bytes) {
    // The caller must pass at least one byte and exactly one sequence.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return lead;
    // The lead byte sets the expected length. A stray continuation byte or a lead of 0xF8 or more
    // gives 0. A sequence whose length does not match reads as U+FFFD, so it is never trimmed.
    const size_t length = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || bytes.size() != length) return 0xFFFD;
    // The mask 0x7F >> length keeps the payload bits of the lead byte. Example: E3 80 80 gives 3,
    // then 0xC0, then 0x3000, the ideographic space.
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    return c;
}

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiLower(c);
    return out;
}

std::string asciiUppercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

bool asciiEqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

// At the front, a sequence is the lead byte plus the continuation bytes after it. At the back, the
// scan goes back to the nearest byte that is not a continuation. The result is a view into `text`.
std::string_view trimmingWhitespaceAndNewlines(std::string_view text) {
    while (!text.empty()) {
        size_t length = 1;
        while (length < text.size() && isContinuation(text[length])) ++length;
        if (!isWhitespaceOrNewline(decode(text.substr(0, length)))) break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        size_t start = text.size() - 1;
        while (start > 0 && isContinuation(text[start])) --start;
        if (!isWhitespaceOrNewline(decode(text.substr(start)))) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    // Four characters are written for each group of up to three bytes.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n =
            (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += kBase64Alphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    // Example: "Ma" is 0x4D6100; its 6-bit groups are 19, 22, 4, giving "TWE=".
    if (rest > 0) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text, bool ignoreUnknownCharacters) {
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text) {
        if (base64Value(c) >= 0 || c == '=') {
            symbols += c;
        } else if (!ignoreUnknownCharacters) {
            return std::nullopt;
        }
    }
    // Empty input passes this check and decodes to an empty string.
    if (symbols.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(symbols.size() / 4 * 3);
    for (size_t i = 0; i < symbols.size(); i += 4) {
        bool last = i + 4 == symbols.size();
        int values[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            char c = symbols[i + k];
            if (c == '=') {
                // Padding only at the very end, and only in the last two places.
                if (!last || k < 2) return std::nullopt;
                ++padding;
                values[k] = 0;
            } else {
                // A data character after '=' fails, as in "QQ=A".
                if (padding > 0) return std::nullopt;
                values[k] = base64Value(c);
            }
        }
        uint32_t n = (uint32_t(values[0]) << 18) | (uint32_t(values[1]) << 12) | (uint32_t(values[2]) << 6) |
                     uint32_t(values[3]);
        out += char((n >> 16) & 0xFF);
        // One '=' drops the last byte and two drop the last two. Example: "TWE=" decodes to "Ma".
        if (padding < 2) out += char((n >> 8) & 0xFF);
        if (padding < 1) out += char(n & 0xFF);
    }
    return out;
}

// Scans left to right. `next` counts only "%@" uses, so positional placeholders do not move it. A
// lone '%' at the very end is copied as it is.
std::string formatTemplate(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            ++i;
            continue;
        }
        char d = format[i + 1];
        if (d == '%') {
            out += '%';
            i += 2;
            continue;
        }
        if (d == '@') {
            if (next < args.size()) {
                out += args[next++];
            } else {
                out.append(format.substr(i, 2));
            }
            i += 2;
            continue;
        }
        // Positional "%n$@".
        size_t j = i + 1;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
        // Needs at least one digit, then "$@". Example: with args {"a","b"}, "%2$@" gives "b".
        // "%3$@" stays as written, and so does a number too large for from_chars.
        if (j > i + 1 && j + 1 < format.size() && format[j] == '$' && format[j + 1] == '@') {
            size_t position = 0;
            auto [end, error] = std::from_chars(format.data() + i + 1, format.data() + j, position);
            if (error == std::errc() && end == format.data() + j && position >= 1 && position <= args.size()) {
                out += args[position - 1];
            } else {
                out.append(format.substr(i, j + 2 - i));
            }
            i = j + 2;
            continue;
        }
        // Any other sequence, such as "%d", copies just the '%'; the next character is copied on
        // the following pass.
        out += c;
        ++i;
    }
    return out;
}

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Embeddings, overrides and isolates reorder what follows them; the
// deprecated format controls change how it is shaped.
bool isDirectionControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x206F);
}

// Where a text of `limit` characters or fewer may end: the last boundary
// between user-perceived characters (a letter and its marks stay together) at
// or before the code point `limit`, in UTF-16 units.
int32_t cutBefore(const icu::UnicodeString& text, size_t limit) {
    // Turns a count of code points into a UTF-16 index, since a character outside the BMP takes
    // two units.
    const int32_t at = text.moveIndex32(0, static_cast<int32_t>(limit));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // If ICU cannot build the iterator, the text is cut at the raw index, which may split a letter
    // from its marks.
    if (U_FAILURE(status) || !characters) return at;
    characters->setText(text);
    if (characters->isBoundary(at)) return at;
    const int32_t before = characters->preceding(at);
    // DONE means there is no boundary before `at`, so nothing is kept.
    return before == icu::BreakIterator::DONE ? 0 : before;
}

}  // namespace

// pendingSpace is set only after something has been shown. Leading blanks therefore vanish, a run
// of them becomes one space written before the next visible character, and trailing blanks are
// never written. `characters` counts the code points in `shown`.
std::string displayableText(std::string_view text, size_t maxCharacters) {
    const icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::UnicodeString shown;
    size_t characters = 0;
    bool pendingSpace = false;
    for (int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1)) {
        const auto c = static_cast<char32_t>(unicode.char32At(i));
        if (isDirectionControl(c)) continue;
        if (isControl(c) || isWhitespaceOrNewline(c)) {
            pendingSpace = characters > 0;
            continue;
        }
        if (pendingSpace) {
            shown.append(static_cast<UChar32>(' '));
            ++characters;
            pendingSpace = false;
        }
        shown.append(static_cast<UChar32>(c));
        ++characters;
    }
    if (characters > maxCharacters) {
        // The ellipsis counts within the bound.
        int32_t end = maxCharacters > 0 ? cutBefore(shown, maxCharacters - 1) : 0;
        while (end > 0 && shown.charAt(end - 1) == u' ') --end;
        shown.truncate(end);
        if (maxCharacters > 0) shown.append(static_cast<UChar32>(0x2026));
    }
    std::string out;
    shown.toUTF8String(out);
    return out;
}

std::string uppercased(std::string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    // The result may be longer than the input, since "ß" becomes "SS".
    unicode.toUpper(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

}  // namespace zidedova::foundation
