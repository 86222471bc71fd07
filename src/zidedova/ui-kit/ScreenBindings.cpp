/*
 * Drives the shared Loader overlay from a loading flag: true shows it, false hides it.
 */
#include "zidedova/ui-kit/ScreenBindings.h"

#include "zidedova/ui-kit/Loader.h"

namespace zidedova {

void showLoading(bool loading) {
    if (loading) {
        Loader::shared().show();
    } else {
        Loader::shared().hide();
    }
}

}  // namespace zidedova
