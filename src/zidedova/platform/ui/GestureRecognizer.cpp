#include "zidedova/platform/ui/GestureRecognizer.h"

namespace zidedova::ui {

bool GestureRecognizer::recognize() {
    if (!enabled_) return false;
    auto keepAlive = shared_from_this();
    if (auto d = delegate_.lock(); d && !d->gestureRecognizerShouldBegin(*this)) return false;
    auto actions = actions_;  // an action may add or remove actions
    for (auto& action : actions) {
        if (action) action(*this);
    }
    return true;
}

}  // namespace zidedova::ui
