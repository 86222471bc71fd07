#pragma once
// The named colours of the component's screens, and the parser of colour hex
// text. Each accessor answers the current theme's colour when one is set, else
// a fixed fallback; nothing is cached, so a theme set later takes effect at the
// next call.

#include <string_view>

#include "platform/ui/Color.h"

namespace zidedova {

// Hex text to an opaque colour: white space around is trimmed, a leading "#"
// (or "0x") is skipped, and the number's low 24 bits give red, green and blue.
// No length test: whatever the digits make is taken; text without digits is
// black and an overflowing number is white.
ui::Color colorWithHexString(std::string_view hexString);

ui::Color themeColor();
ui::Color lightBorderColor();
ui::Color darkBorderColor();
ui::Color shadowColor();
ui::Color darkBackgroundColor();
ui::Color lightBackgroundColor();
ui::Color intermidiateBackgroundColor();
ui::Color customDarkTextColor();
ui::Color customLightTextColor();
ui::Color intermidiateTextColor();
ui::Color affirmationColor();
ui::Color negationColor();

}  // namespace zidedova
