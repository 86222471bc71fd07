#include "zidedova/ui-kit/ThemeManager.h"

#include "zidedova/ui-kit/ThemeStyle.h"

namespace zidedova {

ThemeManager& ThemeManager::shared() {
    static ThemeManager* manager = new ThemeManager();  // lives for the process, never destroyed
    return *manager;
}

}  // namespace zidedova
