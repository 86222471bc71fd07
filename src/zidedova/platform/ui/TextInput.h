#pragma once
// Text values shared by labels and fields, and the UTF-16 ranges in which
// text edits are expressed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zidedova::ui {

enum class TextAlignment { left = 0, center = 1, right = 2, justified = 3, natural = 4 };
enum class LineBreakMode {
    byWordWrapping,
    byCharWrapping,
    byClipping,
    byTruncatingHead,
    byTruncatingTail,
    byTruncatingMiddle
};
enum class KeyboardType {
    defaultType,
    asciiCapable,
    numbersAndPunctuation,
    url,
    numberPad,
    phonePad,
    namePhonePad,
    emailAddress,
    decimalPad
};

// A range of text: a location and a length, both in UTF-16 units.
struct Range {
    int64_t location = 0;
    int64_t length = 0;
    int64_t end() const { return location + length; }
    bool operator==(const Range&) const = default;
};

// A selection between two offsets (UTF-16 units from the start); equal
// offsets make a caret.
struct TextRange {
    int64_t start = 0;
    int64_t end = 0;
    bool isEmpty() const { return start == end; }
    bool operator==(const TextRange&) const = default;
};

// The number of UTF-16 units of UTF-8 text.
int64_t utf16Length(std::string_view text);
// The byte offset of a UTF-16 offset, or nothing when the offset is past the
// end or falls inside a character.
std::optional<size_t> utf8Offset(std::string_view text, int64_t utf16Offset);
// `text` with `range` replaced by `replacement`; nothing when the range does
// not fit the text.
std::optional<std::string> replacingCharacters(std::string_view text, Range range, std::string_view replacement);
// Splits UTF-8 text into its characters (code points), each as UTF-8.
std::vector<std::string> characters(std::string_view text);
// The text without its blanks, line breaks and no-break spaces.
std::string withoutWhitespace(std::string_view text);

}  // namespace zidedova::ui
