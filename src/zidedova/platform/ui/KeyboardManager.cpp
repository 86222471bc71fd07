/*
 * Creates the shared keyboard manager once and registers a shared-state reset that restores its
 * default settings.
 */
#include "zidedova/platform/ui/KeyboardManager.h"

#include "zidedova/platform/foundation/SharedState.h"

namespace zidedova::ui {

KeyboardManager& KeyboardManager::shared() {
    static KeyboardManager* manager = [] {
        SharedStateRegistry::add("KeyboardManager", [] { manager->reset(); });
        return new KeyboardManager();
    }();
    return *manager;
}

}  // namespace zidedova::ui
