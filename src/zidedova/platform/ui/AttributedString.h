#pragma once
// Text with one set of attributes over its whole length, which is all the
// screens use (a colour, a font and an underline).

#include <optional>
#include <string>

#include "zidedova/platform/ui/Color.h"
#include "zidedova/platform/ui/Font.h"

namespace zidedova::ui {

enum class UnderlineStyle { none = 0, single = 1, thick = 2, doubleLine = 9 };

struct TextAttributes {
    std::optional<Color> foregroundColor;
    std::optional<Font> font;
    UnderlineStyle underlineStyle = UnderlineStyle::none;
    std::optional<Color> underlineColor;
    bool operator==(const TextAttributes&) const = default;
};

struct AttributedString {
    std::string string;
    TextAttributes attributes;
    bool operator==(const AttributedString&) const = default;
};

}  // namespace zidedova::ui
