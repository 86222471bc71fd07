#pragma once

#include "zidedova/platform/foundation/SharedState.h"

namespace zidedova::ui {

// The keyboard-avoidance manager: headless, so only its settings are kept.
class KeyboardManager {
public:
    static KeyboardManager& shared() {
        static KeyboardManager* manager = [] {
            SharedStateRegistry::add("KeyboardManager", [] { manager->reset(); });
            return new KeyboardManager();
        }();
        return *manager;
    }
    bool enable = false;
    bool enableAutoToolbar = true;
    bool shouldResignOnTouchOutside = false;

    void reset() { *this = KeyboardManager(); }

private:
    KeyboardManager() = default;
};

}  // namespace zidedova::ui
