/*
 * Builds the process-wide theme manager on first use and registers under "ThemeManager" a closure
 * that replaces it with a default one that has no theme.
 */
#include "zidedova/ui-kit/ThemeManager.h"

#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/ui-kit/ThemeStyle.h"

namespace zidedova {

ThemeManager& ThemeManager::shared() {
    static ThemeManager* manager = [] {
        SharedStateRegistry::add("ThemeManager", [] { *manager = ThemeManager(); });
        return new ThemeManager();  // lives for the process, never destroyed
    }();
    return *manager;
}

}  // namespace zidedova
