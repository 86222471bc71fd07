/*
 * Builds the pieces that scene and cell layouts share: frames from the main screen's bounds,
 * labels and text fields placed in a parent, back and close buttons given their image and
 * accessible name, and the root of an overlay scene. Each builder makes its view with `ui::make`,
 * sets it up and returns the shared pointer, so the caller keeps a handle after the view is added
 * to its parent.
 */
#include "zidedova/ui-kit/Layout.h"

#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/ui-kit/BaseComponentViewController.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova::layout {

// Read again on each call, so it follows the current main screen.
ui::Rect screenBounds() { return ui::Screen::main().bounds(); }

std::shared_ptr<ui::Label> label(ui::Rect frame, std::optional<std::string> text) {
    auto made = ui::make<ui::Label>(frame);
    made->setText(std::move(text));
    return made;
}

// Builds through the frame-only overload, then adds the label to `parent`.
std::shared_ptr<ui::Label> label(ui::View& parent, ui::Rect frame, std::optional<std::string> text) {
    auto made = label(frame, std::move(text));
    parent.addSubview(made);
    return made;
}

std::shared_ptr<ui::TextField> field(ui::View& parent, ui::Rect frame, const std::string& placeholder) {
    auto made = ui::make<ui::TextField>(frame);
    made->setPlaceholder(placeholder);
    parent.addSubview(made);
    return made;
}

// Changes the given button in place and returns the same pointer, so it can wrap an `actionButton`
// call.
std::shared_ptr<ui::Button> backButton(std::shared_ptr<ui::Button> button) {
    button->setImage(ImageClass::image("back"), ui::ControlState::normal);
    button->setAccessibilityIdentifier("back");
    button->setAccessibilityLabel(Localized::string("Back"));
    return button;
}

// Unlike `backButton`, no accessibility identifier is set here.
std::shared_ptr<ui::Button> closeButton(std::shared_ptr<ui::Button> button) {
    button->setImage(ImageClass::image("cross"), ui::ControlState::normal);
    button->setAccessibilityLabel(Localized::string("Close"));
    return button;
}

// With a screen 844 high and `cardHeight` 300, the card starts at y 544 and spans the full width;
// the root stays clear around it.
std::shared_ptr<ui::View> overlayRoot(BaseComponentViewController& overlay, double cardHeight,
                                      std::shared_ptr<ui::View>& card) {
    auto bounds = screenBounds();
    auto root = ui::make<ui::View>(bounds);
    root->setBackgroundColor(ui::Color::clear());
    card = ui::make<ui::View>(ui::Rect(0, bounds.height() - cardHeight, bounds.width(), cardHeight));
    card->setBackgroundColor(ui::Color::white());
    root->addSubview(card);
    overlay.containerView = card;
    return root;
}

// Children are added in the order listed.
void addSubviews(ui::View& parent, std::initializer_list<std::shared_ptr<ui::View>> children) {
    for (const auto& child : children) parent.addSubview(child);
}

}  // namespace zidedova::layout
