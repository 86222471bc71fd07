#pragma once
// A colour as red, green, blue and alpha components from 0 to 1.

#include <cstdint>
#include <string_view>

namespace zidedova::ui {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr Color rgba(double r, double g, double b, double a = 1) { return Color{r, g, b, a}; }
    // Components given as 0...255.
    static constexpr Color rgb255(int r, int g, int b, double a = 1) {
        return Color{r / 255.0, g / 255.0, b / 255.0, a};
    }
    static constexpr Color white(double w = 1, double a = 1) { return Color{w, w, w, a}; }
    static constexpr Color black() { return Color{0, 0, 0, 1}; }
    static constexpr Color clear() { return Color{0, 0, 0, 0}; }
    static constexpr Color gray() { return Color{0.5, 0.5, 0.5, 1}; }
    static constexpr Color lightGray() { return Color{2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1}; }
    static constexpr Color darkGray() { return Color{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1}; }

    constexpr Color withAlphaComponent(double a) const { return Color{red, green, blue, a}; }
    bool operator==(const Color&) const = default;
};

// Hex text to an opaque colour: white space around is trimmed, a leading "#"
// (or "0x") is skipped, and the number's low 24 bits give red, green and blue.
// No length test: whatever the digits make is taken; text without digits is
// black and an overflowing number is white.
Color colorWithHexString(std::string_view hexString);

}  // namespace zidedova::ui
