/*
 * Turns hex colour text into opaque colours and answers the named theme colours. Each named
 * accessor goes through themed, which reads one optional member of the shared ThemeManager's
 * current style, picked by a pointer-to-member, and parses a fixed hex fallback when there is no
 * style or that member is unset.
 */
#include "ui-kit/ThemeColors.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "ui-kit/Helpers.h"
#include "ui-kit/ThemeManager.h"
#include "ui-kit/ThemeStyle.h"

namespace zidedova {

namespace {

// Gives -1 for non-hex characters; the parser uses this both to end the scan and to check what
// follows "0x".
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

ui::Color themed(std::optional<ui::Color> ThemeStyle::*field, std::string_view fallback) {
    const auto& style = ThemeManager::shared().themeStyle;
    // Falls back even when a style is set if this particular member is empty.
    if (style && ((*style).*field)) return *((*style).*field);
    return colorWithHexString(fallback);
}

}  // namespace

ui::Color colorWithHexString(std::string_view text) {
    text = trimmingWhitespaceAndNewlines(text);
    // Trimming again after the "#" lets text such as "# 44B0A0" parse.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // The scanner skips blanks before the number and takes an optional "0x".
    text = trimmingWhitespaceAndNewlines(text);
    // Strips "0x" only when a digit follows it, so "0x" alone scans '0', stops at 'x' and gives
    // black.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && hexDigit(text[2]) >= 0) {
        text.remove_prefix(2);
    }
    uint64_t value = 0;
    for (char c : text) {
        int digit = hexDigit(c);
        // Stops at the first non-hex character and ignores the rest; "12zz" gives 0x12.
        if (digit < 0) break;
        // If the top four bits are already used, the next shift would lose digits, so the value
        // saturates to all ones, whose low 24 bits give white.
        if (value > (std::numeric_limits<uint64_t>::max() >> 4)) {
            value = std::numeric_limits<uint64_t>::max();
            break;
        }
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    // For 0x44B0A0, red is 0x44 (68/255), green is 0xB0 (176/255) and blue is 0xA0 (160/255); bits
    // above 24 are dropped.
    return ui::Color::rgba(((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, 1.0);
}

ui::Color themeColor() { return themed(&ThemeStyle::theme, "#44B0A0"); }
ui::Color lightBorderColor() { return themed(&ThemeStyle::lightBorder, "#F0F0F0"); }
ui::Color darkBorderColor() { return themed(&ThemeStyle::darkBorder, "#C4C6C6"); }
ui::Color shadowColor() { return themed(&ThemeStyle::shadow, "#ccccc"); }
ui::Color darkBackgroundColor() { return themed(&ThemeStyle::darkBackground, "#FFFFFF"); }
ui::Color lightBackgroundColor() { return themed(&ThemeStyle::lightBackground, "#F9F9F9"); }
ui::Color intermidiateBackgroundColor() { return themed(&ThemeStyle::intermidiateBackground, "#cccc99"); }
ui::Color customDarkTextColor() { return themed(&ThemeStyle::darkText, "#000000"); }
ui::Color customLightTextColor() { return themed(&ThemeStyle::lightText, "#cccccc"); }
ui::Color intermidiateTextColor() { return themed(&ThemeStyle::intermidiateText, "#898989"); }
ui::Color affirmationColor() { return themed(&ThemeStyle::affirmation, "#44B0A0"); }
ui::Color negationColor() { return themed(&ThemeStyle::negation, "#ff3300"); }

}  // namespace zidedova
