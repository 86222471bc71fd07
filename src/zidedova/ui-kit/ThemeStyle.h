/*
 * Plain holder whose fields the colour accessors read through member pointers. Any field left
 * unset makes its accessor parse a fixed fallback instead.
 */
#pragma once
// The twelve named colours a theme can supply; an unset one falls back.

#include <optional>

#include "zidedova/platform/ui/Color.h"

namespace zidedova {

class ThemeStyle {
public:
    // Every colour is a positional argument, in the order of the fields below. Pass std::nullopt
    // for any colour the theme leaves to its fallback.
    ThemeStyle(std::optional<ui::Color> theme, std::optional<ui::Color> lightBorder,
               std::optional<ui::Color> darkBorder, std::optional<ui::Color> shadow,
               std::optional<ui::Color> darkBackground, std::optional<ui::Color> lightBackground,
               std::optional<ui::Color> intermidiateBackground, std::optional<ui::Color> darkText,
               std::optional<ui::Color> lightText, std::optional<ui::Color> intermidiateText,
               std::optional<ui::Color> affirmation, std::optional<ui::Color> negation)
        : theme(theme),
          lightBorder(lightBorder),
          darkBorder(darkBorder),
          shadow(shadow),
          darkBackground(darkBackground),
          lightBackground(lightBackground),
          intermidiateBackground(intermidiateBackground),
          darkText(darkText),
          lightText(lightText),
          intermidiateText(intermidiateText),
          affirmation(affirmation),
          negation(negation) {}
    // Virtual, so a subclass held through a ThemeStyle pointer, as the manager holds it, is
    // destroyed completely.
    virtual ~ThemeStyle() = default;

    // Read by themeColor(). With no value here, it falls back to the same hex text as affirmation.
    std::optional<ui::Color> theme;
    std::optional<ui::Color> lightBorder;
    std::optional<ui::Color> darkBorder;
    std::optional<ui::Color> shadow;
    std::optional<ui::Color> darkBackground;
    std::optional<ui::Color> lightBackground;
    std::optional<ui::Color> intermidiateBackground;
    std::optional<ui::Color> darkText;
    std::optional<ui::Color> lightText;
    std::optional<ui::Color> intermidiateText;
    std::optional<ui::Color> affirmation;
    std::optional<ui::Color> negation;
};

}  // namespace zidedova
