#pragma once
// A font is a name, a size and a weight; nothing is rasterised.

#include <string>

namespace zidedova::ui {

struct Font {
    enum class Weight { regular, medium, semibold, bold };

    std::string name = "System";
    double pointSize = 17;
    Weight weight = Weight::regular;

    static Font systemFont(double size, Weight weight = Weight::regular) { return Font{"System", size, weight}; }
    static Font boldSystemFont(double size) { return Font{"System", size, Weight::bold}; }
    // A named font (as a layout file or a screen names it).
    static Font named(std::string name, double size) { return Font{std::move(name), size, Weight::regular}; }

    Font withSize(double size) const { return Font{name, size, weight}; }
    bool operator==(const Font&) const = default;
};

}  // namespace zidedova::ui
