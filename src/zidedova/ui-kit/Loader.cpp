/*
 * One process-wide Loader hands show and hide on to the progress HUD and keeps no state.
 */
#include "zidedova/ui-kit/Loader.h"

#include "zidedova/platform/ui/ProgressHUD.h"

namespace zidedova {

Loader& Loader::shared() {
    static Loader loader;
    return loader;
}

void Loader::show() { ui::ProgressHUD::show(); }
void Loader::show(const std::shared_ptr<ui::View>& uncovered) { ui::ProgressHUD::show(uncovered); }
void Loader::hide() { ui::ProgressHUD::dismiss(); }

}  // namespace zidedova
