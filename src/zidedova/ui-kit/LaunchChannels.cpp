/*
 * Holds the single process-wide channels object, and its reset, which empties every binding,
 * screen reference and callback.
 */
#include "zidedova/ui-kit/LaunchChannels.h"

#include "zidedova/platform/ui/NavigationController.h"
#include "zidedova/platform/ui/ViewController.h"

namespace zidedova {

LaunchChannels& LaunchChannels::shared() {
    static auto* channels = new LaunchChannels();  // lives for the process
    return *channels;
}

void LaunchChannels::reset() {
    // A new, empty bag replaces the one holding the last launch's bindings.
    disposeBag = rx::DisposeBag();
    navigationController.reset();
    baseController.reset();
    openedScreen.reset();
    successCardBlock = nullptr;
    errorCardBlock = nullptr;
    onPaymentCompletedBlock = nullptr;
}

}  // namespace zidedova
