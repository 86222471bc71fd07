/*
 * Finds groups by walking the view tree: a container collects every radio button beneath it, and a
 * button's group is its nearest container ancestor. Turning a button on from code and tapping it
 * both switch the others off, but only a tap reports to the delegate.
 */
#include "zidedova/platform/ui/RadioButton.h"

namespace zidedova::ui {

namespace {
void collect(const View& view, std::vector<std::shared_ptr<RadioButton>>& out) {
    for (auto& child : view.subviews()) {
        // Depth-first in tree order; a radio button inside another radio button's subtree is
        // collected too.
        if (auto radio = std::dynamic_pointer_cast<RadioButton>(child)) out.push_back(radio);
        collect(*child, out);
    }
}
}  // namespace

std::vector<std::shared_ptr<RadioButton>> RadioButtonContainerView::buttons() const {
    std::vector<std::shared_ptr<RadioButton>> out;
    collect(*this, out);
    return out;
}

std::shared_ptr<RadioButton> RadioButtonContainerView::selectedButton() const {
    for (auto& b : buttons()) {
        if (b->isOn()) return b;
    }
    return nullptr;
}

std::shared_ptr<RadioButtonContainerView> RadioButton::container() const {
    for (auto up = superview(); up; up = up->superview()) {
        if (auto c = std::dynamic_pointer_cast<RadioButtonContainerView>(up)) return c;
    }
    return nullptr;
}

void RadioButton::setOn(bool on) {
    if (on) {
        if (auto group = container()) {
            for (auto& other : group->buttons()) {
                if (other.get() != this) other->setSelected(false);
            }
        }
    }
    // Turning off affects only this button, so a group can end up with none on.
    setSelected(on);
}

void RadioButton::sendActions(ControlEvent event) {
    if (event == ControlEvent::touchUpInside && !isOn()) {
        // The delegate may release this button; this hold keeps it alive through the base call.
        auto keepAlive = weak_from_this().lock();
        auto group = container();
        std::vector<std::shared_ptr<RadioButton>> turnedOff;
        if (group) {
            for (auto& other : group->buttons()) {
                if (other.get() != this && other->isOn()) {
                    other->setSelected(false);
                    turnedOff.push_back(other);
                }
            }
        }
        setSelected(true);
        if (auto d = group ? group->delegate() : nullptr) {
            // Deselections are reported before the selection.
            for (auto& off : turnedOff) d->radioButtonDidDeselect(*off);
            d->radioButtonDidSelect(*this);
        }
    }
    // Actions go out for every event, including taps on a button that is already on.
    Button::sendActions(event);
}

}  // namespace zidedova::ui
