/*
 * Runs a control's actions for an event over a copy of their list, counts them, and folds the
 * enabled, selected and highlighted flags into one state mask.
 */
#include "zidedova/platform/ui/Control.h"

namespace zidedova::ui {

size_t Control::actionCount(ControlEvent event) const {
    auto it = actions_.find(event);
    return it == actions_.end() ? 0 : it->second.size();
}

void Control::sendActions(ControlEvent event) {
    auto it = actions_.find(event);
    if (it == actions_.end()) return;
    // Keeps the control alive while its actions run; this is null when no shared_ptr owns it.
    auto keepAlive = weak_from_this().lock();
    auto actions = it->second;  // an action may change the list
    for (auto& action : actions) {
        if (action) action(*this);
    }
}

unsigned Control::state() const {
    unsigned s = normal;
    if (highlighted_) s |= highlighted;
    if (!enabled_) s |= disabled;
    if (selected_) s |= selected;
    return s;
}

}  // namespace zidedova::ui
