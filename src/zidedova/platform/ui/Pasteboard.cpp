/*
 * Makes the single pasteboard on first use and never destroys it, and registers a shared-state
 * hook that clears it through reset.
 */
#include "zidedova/platform/ui/Pasteboard.h"

#include "zidedova/platform/foundation/SharedState.h"

namespace zidedova::ui {

Pasteboard& Pasteboard::general() {
    static Pasteboard* board = [] {
        SharedStateRegistry::add("Pasteboard", [] { board->reset(); });
        return new Pasteboard();
    }();
    return *board;
}

}  // namespace zidedova::ui
