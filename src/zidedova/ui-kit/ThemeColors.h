#pragma once
// The named colours of the component's screens, and the parser of colour hex
// text. Each accessor answers the current theme's colour when one is set, else
// a fixed fallback; nothing is cached, so a theme set later takes effect at the
// next call.

#include <string_view>

#include "zidedova/platform/ui/Color.h"

namespace zidedova {

using ui::colorWithHexString;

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
