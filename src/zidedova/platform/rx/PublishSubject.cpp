#include "zidedova/platform/rx/PublishSubject.h"

#include <atomic>

namespace zidedova::rx {

namespace {
std::atomic<int> queuedOrRunning{0};

// Counts one delivery as queued or running for as long as it lives: until it
// has run, or until the queue drops it with the rest of its pending work.
std::shared_ptr<void> countDelivery() {
    ++queuedOrRunning;
    return std::shared_ptr<void>(nullptr, [](void*) { --queuedOrRunning; });
}
}  // namespace

void MainScheduler::schedule(std::function<void()> work) {
    auto& queue = dispatch::MainQueue::main();
    if (queue.isMainThread() && queuedOrRunning == 0) {
        auto running = countDelivery();
        work();
        return;
    }
    queue.async([work = std::move(work), pending = countDelivery()] { work(); });
}

}  // namespace zidedova::rx
