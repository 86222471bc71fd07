/*
 * Holds the state of a spinning activity indicator: its style, an optional tint and whether it is
 * animating. Starting or stopping the animation also shows or hides the view, but only while
 * hidesWhenStopped is set.
 */
#pragma once
#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

class ActivityIndicatorView : public View {
public:
    enum class Style { medium, large, white, whiteLarge, gray };

    // Every style starts with the same 20 by 20 frame.
    explicit ActivityIndicatorView(Style style = Style::medium) : View(Rect(0, 0, 20, 20)), style_(style) {}

    Style style() const { return style_; }
    void setStyle(Style style) { style_ = style; }
    const std::optional<Color>& color() const { return color_; }
    void setColor(std::optional<Color> color) { color_ = color; }
    bool isAnimating() const { return animating_; }
    void startAnimating() {
        animating_ = true;
        if (hidesWhenStopped_) setHidden(false);
    }
    void stopAnimating() {
        animating_ = false;
        if (hidesWhenStopped_) setHidden(true);
    }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    // Changing this flag does not show or hide the view by itself; it only affects the next start
    // or stop.
    void setHidesWhenStopped(bool value) { hidesWhenStopped_ = value; }

private:
    Style style_;
    std::optional<Color> color_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

}  // namespace zidedova::ui
