#pragma once
// What the layouts of scenes and cells have in common: the screen's bounds,
// labels and fields placed in a parent, and buttons whose tap calls a member
// of their owner, held weakly (a freed owner makes the tap do nothing).

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/View.h"
#include "zidedova/platform/ui/ViewController.h"

namespace zidedova::ui {
class Label;
class TextField;
}  // namespace zidedova::ui

namespace zidedova {
class BaseComponentViewController;
}  // namespace zidedova

namespace zidedova::layout {

ui::Rect screenBounds();

// A button (or a kind of button) whose tap calls `action` on `owner`; without an owner it does nothing.
template <class Owner, class B = ui::Button>
std::shared_ptr<B> actionButton(const std::shared_ptr<Owner>& owner, ui::Rect frame, void (Owner::*action)()) {
    auto button = ui::make<B>(frame);
    if (owner) button->addTarget(owner, action, ui::ControlEvent::touchUpInside);
    return button;
}

// The same for an action that takes the tapped button.
template <class Owner, class B = ui::Button>
std::shared_ptr<B> actionButton(const std::shared_ptr<Owner>& owner, ui::Rect frame,
                                void (Owner::*action)(ui::Control&)) {
    auto button = ui::make<B>(frame);
    if (owner) button->addTarget(owner, action, ui::ControlEvent::touchUpInside);
    return button;
}

std::shared_ptr<ui::Label> label(ui::Rect frame, std::optional<std::string> text = std::nullopt);
// A label added to `parent`.
std::shared_ptr<ui::Label> label(ui::View& parent, ui::Rect frame, std::optional<std::string> text = std::nullopt);
// A text field with its placeholder, added to `parent`.
std::shared_ptr<ui::TextField> field(ui::View& parent, ui::Rect frame, const std::string& placeholder);

// The back button of a title bar: it shows the arrow, is named "Back" in the
// person's language and answers to "back".
std::shared_ptr<ui::Button> backButton(std::shared_ptr<ui::Button> button);
// The close button of a panel or pop-up: it shows the cross and is named
// "Close" in the person's language.
std::shared_ptr<ui::Button> closeButton(std::shared_ptr<ui::Button> button);

void addSubviews(ui::View& parent, std::initializer_list<std::shared_ptr<ui::View>> children);

// The root of an overlay scene: clear over the screen, with a white card of
// `cardHeight` at the bottom (set in `card`), which is the overlay's container.
std::shared_ptr<ui::View> overlayRoot(BaseComponentViewController& overlay, double cardHeight,
                                      std::shared_ptr<ui::View>& card);

// A cell as wide as the tables (390 points), `height` high.
template <class Cell>
std::shared_ptr<Cell> cellOf(double height) {
    return ui::make<Cell>(ui::Rect(0, 0, 390, height));
}

// The controller a scene lays out, as the shared pointer its buttons hold weakly.
template <class C>
std::shared_ptr<C> self(ui::ViewController& controller) {
    return std::static_pointer_cast<C>(controller.shared_from_this());
}

}  // namespace zidedova::layout
