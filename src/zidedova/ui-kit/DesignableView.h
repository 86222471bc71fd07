#pragma once
// A view whose corner, border and shadow settings layout files set by name.
// Nothing is stored here: each property reads and writes the view's layer.

#include <optional>

#include "zidedova/platform/ui/View.h"

namespace zidedova {

class DesignableView : public ui::View {
public:
    using ui::View::View;

    double cornerRadius() const { return layer().cornerRadius; }
    void setCornerRadius(double value) { layer().cornerRadius = value; }
    double borderWidth() const { return layer().borderWidth; }
    void setBorderWidth(double value) { layer().borderWidth = value; }
    std::optional<ui::Color> borderColor() const { return layer().borderColor; }
    void setBorderColor(std::optional<ui::Color> color) { layer().borderColor = color; }
    double shadowRadius() const { return layer().shadowRadius; }
    void setShadowRadius(double value) { layer().shadowRadius = value; }
    float shadowOpacity() const { return layer().shadowOpacity; }
    void setShadowOpacity(float value) { layer().shadowOpacity = value; }
    ui::Size shadowOffset() const { return layer().shadowOffset; }
    void setShadowOffset(ui::Size value) { layer().shadowOffset = value; }
    std::optional<ui::Color> shadowColor() const { return layer().shadowColor; }
    void setShadowColor(std::optional<ui::Color> color) { layer().shadowColor = color; }
};

}  // namespace zidedova
