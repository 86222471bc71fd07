/*
 * Builds alerts and action sheets, and keeps their actions and text fields. A text field joins the
 * view at once if the view is loaded; otherwise loadView attaches it when it builds the view. A
 * tap closes the alert first and only then runs the chosen action's handler.
 */
#include "zidedova/platform/ui/AlertController.h"

#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/Window.h"

namespace zidedova::ui {

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message, Style style)
    : message_(std::move(message)), style_(style) {
    setTitle(std::move(title));
    // Alerts float over their presenter, which stays on screen.
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
    if (action) actions_.push_back(std::move(action));
}

void AlertController::addTextField(const std::function<void(TextField&)>& configure) {
    // Action sheets ignore the request, and configure is not called.
    if (style_ != Style::alert) return;
    auto field = std::make_shared<TextField>(Rect(0, 0, 240, 30));
    if (auto v = viewIfLoaded()) v->addSubview(field);
    textFields_.push_back(field);
    if (configure) configure(*field);
}

void AlertController::loadView() {
    setView(std::make_shared<View>(Screen::main().bounds()));
    // Attaches the fields added before the view existed, in the order they were added.
    for (auto& field : textFields_) viewIfLoaded()->addSubview(field);
}

bool AlertController::tapAction(size_t index) {
    if (index >= actions_.size() || !actions_[index]->isEnabled()) return false;
    // Keeps the controller alive through dismissal and through the handler, even if its presenter
    // drops it.
    auto keepAlive = shared_from_this();
    // Copied out of the list so the handler runs on an action the controller no longer needs to
    // hold.
    auto action = actions_[index];
    // The handler reads the fields after the alert has closed.
    view()->endEditing(true);
    dismiss(true);
    if (action->handler()) action->handler()(*action);
    return true;
}

}  // namespace zidedova::ui
