#pragma once
// Plain geometry values in points, with the origin at the top left.

#include <cstdint>

namespace zidedova::ui {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // Half-open on the far edges, as hit testing counts them.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    Rect insetBy(double dx, double dy) const {
        return Rect(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
    }
    bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// A set of rectangle corners.
enum class RectCorner : uint8_t {
    topLeft = 1 << 0,
    topRight = 1 << 1,
    bottomLeft = 1 << 2,
    bottomRight = 1 << 3,
    allCorners = 0x0F,
};
constexpr RectCorner operator|(RectCorner a, RectCorner b) {
    return static_cast<RectCorner>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool contains(RectCorner set, RectCorner corner) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(corner)) == static_cast<uint8_t>(corner);
}

// The marker a layout value takes when the content decides it.
inline constexpr double automaticDimension = -1;

}  // namespace zidedova::ui
