#pragma once
#include "zidedova/platform/ui/Control.h"

namespace zidedova::ui {

class Switch : public Control {
public:
    explicit Switch(Rect frame = Rect(0, 0, 51, 31)) : Control(frame) {}

    bool isOn() const { return on_; }
    // From code: no action is sent.
    void setOn(bool on, bool animated = false) { on_ = on; }
    const std::optional<Color>& onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<Color> color) { onTint_ = color; }
    const std::optional<Color>& thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<Color> color) { thumbTint_ = color; }

    // A person flips it: the value changes and value-changed actions run.
    void toggle() {
        on_ = !on_;
        sendActions(ControlEvent::valueChanged);
    }

private:
    bool on_ = false;
    std::optional<Color> onTint_;
    std::optional<Color> thumbTint_;
};

}  // namespace zidedova::ui
