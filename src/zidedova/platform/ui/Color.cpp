/*
 * Parses hex colour text into an opaque colour. It trims white space, skips a "#" and an optional
 * "0x", then reads hex digits until the first character that is not one.
 */
#include "zidedova/platform/ui/Color.h"

#include <cstdint>
#include <limits>

#include "zidedova/platform/foundation/Text.h"

namespace zidedova::ui {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color colorWithHexString(std::string_view text) {
    text = foundation::trimmingWhitespaceAndNewlines(text);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // The scanner skips blanks before the number and takes an optional "0x".
    text = foundation::trimmingWhitespaceAndNewlines(text);
    // The prefix is skipped only when a hex digit follows it, so "0x" alone reads its leading zero
    // and gives black.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && hexDigit(text[2]) >= 0) {
        text.remove_prefix(2);
    }
    uint64_t value = 0;
    for (char c : text) {
        int digit = hexDigit(c);
        if (digit < 0) break;
        // One more digit would shift bits out of the top, so the value saturates to all ones
        // instead, which gives white.
        if (value > (std::numeric_limits<uint64_t>::max() >> 4)) {
            value = std::numeric_limits<uint64_t>::max();
            break;
        }
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    // Only the low 24 bits count: "FF8000" gives red 1, green 128/255 and blue 0, and "1FF8000"
    // gives the same colour.
    return Color::rgba(((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, 1.0);
}

}  // namespace zidedova::ui
