/*
 * Resolves each named colour by reading one optional field of the shared manager's theme through a
 * pointer to a ThemeStyle member. It parses the fixed hex text only when there is no theme or that
 * field is unset.
 */
#include "zidedova/ui-kit/ThemeColors.h"

#include <optional>

#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/ThemeManager.h"
#include "zidedova/ui-kit/ThemeStyle.h"

namespace zidedova {

namespace {

// `field` picks which colour to read. For example, negationColor() with a theme whose negation is
// unset parses "#ff3300", and with no theme at all every accessor parses its own fallback.
ui::Color themed(std::optional<ui::Color> ThemeStyle::*field, std::string_view fallback) {
    const auto& style = ThemeManager::shared().themeStyle;
    // The shared_ptr is checked first because the manager starts with no theme, and the field
    // second because each colour is optional.
    if (style && ((*style).*field)) return *((*style).*field);
    return colorWithHexString(fallback);
}

}  // namespace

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
