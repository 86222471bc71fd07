/*
 * Keeps the tabs as child controllers and forwards appearance only to the selected one, running
 * appearance transitions when the selection changes while on screen.
 */
#include "zidedova/platform/ui/TabBarController.h"

namespace zidedova::ui {

void TabBarController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers) {
    // The loop walks a copy, so it is unaffected by how removeFromParent changes children().
    auto old = children();
    for (auto& c : old) c->removeFromParent();
    for (auto& c : controllers) {
        if (c) addChild(c);
    }
    // Reset even when the new list is empty; selectedViewController then gives null.
    selectedIndex_ = 0;
}

void TabBarController::setSelectedIndex(size_t index) {
    if (index >= children().size() || index == selectedIndex_) return;
    auto oldSelected = selectedViewController();
    bool onScreen = appearanceState() == AppearanceState::appeared;
    selectedIndex_ = index;
    auto newSelected = selectedViewController();
    if (!onScreen) return;
    // Both transitions begin before either ends, and the old tab goes first.
    if (oldSelected) oldSelected->beginAppearanceTransition(false, false);
    newSelected->beginAppearanceTransition(true, false);
    if (oldSelected) oldSelected->endAppearanceTransition();
    newSelected->endAppearanceTransition();
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    return selectedIndex_ < children().size() ? children()[selectedIndex_] : nullptr;
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
    if (auto s = selectedViewController()) return {s};
    return {};
}

}  // namespace zidedova::ui
