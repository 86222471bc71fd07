#include "zidedova/ui-kit/Loader.h"

#include "zidedova/platform/ui/ProgressHUD.h"

namespace zidedova {

Loader& Loader::shared() {
    static Loader loader;
    return loader;
}

void Loader::show() { ui::ProgressHUD::show(); }
void Loader::hide() { ui::ProgressHUD::dismiss(); }

}  // namespace zidedova
