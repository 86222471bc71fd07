/*
 * Defers a captured host exception onto the main queue, which rethrows it when run.
 */
#include "zidedova/platform/dispatch/HostCallback.h"

#include "zidedova/platform/dispatch/MainQueue.h"

namespace zidedova {

void rethrowFromHostLoop(std::exception_ptr thrown) {
    runOnMainQueue([thrown] { std::rethrow_exception(thrown); });
}

}  // namespace zidedova
