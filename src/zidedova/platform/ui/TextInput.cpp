/*
 * Maps between UTF-8 bytes and the UTF-16 units in which edits are given, and splits text into
 * code points. Every function sizes a character only from its lead byte, so the functions agree
 * with each other on malformed input.
 */
#include "zidedova/platform/ui/TextInput.h"

namespace zidedova::ui {

namespace {
// Length in bytes of the UTF-8 sequence starting with `lead`.
size_t sequenceLength(unsigned char lead) {
    // The lead-byte patterns are 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx, in that order.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts as one unit
}
}  // namespace

int64_t utf16Length(std::string_view text) {
    int64_t units = 0;
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceLength(static_cast<unsigned char>(text[i]));
        // Only four-byte sequences need a surrogate pair, and so count as two units. A sequence
        // cut short by the end of the text still counts in full.
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

std::optional<size_t> utf8Offset(std::string_view text, int64_t utf16Offset) {
    if (utf16Offset < 0) return std::nullopt;
    int64_t units = 0;
    size_t i = 0;
    while (units < utf16Offset) {
        if (i >= text.size()) return std::nullopt;
        size_t n = sequenceLength(static_cast<unsigned char>(text[i]));
        units += n == 4 ? 2 : 1;
        i += n;
    }
    // The offset fails when it lands inside a pair (the count jumps from 1 to 3 past 2) or when it
    // needs bytes that a cut-off final sequence lacks. For "é" (2 bytes), offset 1 gives byte 2.
    if (units != utf16Offset || i > text.size()) return std::nullopt;
    return i;
}

std::optional<std::string> replacingCharacters(std::string_view text, Range range, std::string_view replacement) {
    if (range.location < 0 || range.length < 0) return std::nullopt;
    auto start = utf8Offset(text, range.location);
    // The length cannot be negative, so the end byte is never before the start byte.
    auto end = utf8Offset(text, range.location + range.length);
    if (!start || !end) return std::nullopt;
    std::string result;
    result.reserve(text.size() + replacement.size());
    result.append(text.substr(0, *start));
    result.append(replacement);
    result.append(text.substr(*end));
    return result;
}

std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    out.reserve(text.size());  // at most one character per byte: made once, never moved
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceLength(static_cast<unsigned char>(text[i]));
        // A sequence cut short at the end is kept as the bytes that remain.
        if (i + n > text.size()) n = text.size() - i;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string withoutWhitespace(std::string_view text) {
    std::string out;
    for (auto& character : characters(text)) {
        // Compared per code point, so the two-byte U+00A0 is matched whole.
        if (character == " " || character == "\t" || character == "\n" || character == "\r" || character == "\v" ||
            character == "\f" || character == "\u00A0")
            continue;
        out += character;
    }
    return out;
}

}  // namespace zidedova::ui
