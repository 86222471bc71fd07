#pragma once
// The drawing properties of a view, kept for whoever reads them.

#include <memory>
#include <optional>

#include "zidedova/platform/ui/Color.h"
#include "zidedova/platform/ui/Geometry.h"

namespace zidedova::ui {

// A rounded-rectangle outline: the rectangle, which corners are rounded, and
// the corner radii.
struct RoundedRectPath {
    Rect rect;
    RectCorner corners = RectCorner::allCorners;
    Size cornerRadii;
    bool operator==(const RoundedRectPath&) const = default;
};

// A layer that masks another: only its path matters here.
struct ShapeLayer {
    std::optional<RoundedRectPath> path;
};

struct Layer {
    // Kept equal to the owning view's bounds.
    Rect bounds;
    double cornerRadius = 0;
    RectCorner maskedCorners = RectCorner::allCorners;
    bool masksToBounds = false;
    double borderWidth = 0;
    std::optional<Color> borderColor;
    std::optional<Color> shadowColor;
    float shadowOpacity = 0;
    double shadowRadius = 3;
    Size shadowOffset{0, -3};
    // The shadow's outline when set; absent means the layer's own shape.
    std::optional<Rect> shadowPath;
    float opacity = 1;
    std::shared_ptr<ShapeLayer> mask;
};

}  // namespace zidedova::ui
