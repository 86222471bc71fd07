/*
 * Runs scheduled work on the main queue, running it inline when already on the main thread with
 * nothing else queued or running.
 */
#include "platform/rx/PublishSubject.h"

#include <atomic>

namespace zidedova::rx {

namespace {
std::atomic<int> queuedOrRunning{0};
}

void MainScheduler::schedule(std::function<void()> work) {
    auto& queue = dispatch::MainQueue::main();
    if (queue.isMainThread() && ++queuedOrRunning == 1) {
        work();
        --queuedOrRunning;
        return;
    }
    if (!queue.isMainThread()) ++queuedOrRunning;
    queue.async([work = std::move(work)] {
        work();
        --queuedOrRunning;
    });
}

}  // namespace zidedova::rx
