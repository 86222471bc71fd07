/*
 * Drives the process's main dispatch queue from the test thread on a manual clock. Construction
 * makes this thread the queue's own, drops work left from earlier and installs the manual clock.
 * Destruction runs what is still ready, drops the rest and puts the steady clock back.
 */
#include "tests/support/MainQueuePump.h"

namespace zidedova::test {

MainQueuePump::MainQueuePump() {
    auto& queue = dispatch::MainQueue::main();
    queue.adoptCurrentThread();
    queue.discardPending();
    clock_ = queue.useManualClock();
}

MainQueuePump::~MainQueuePump() {
    auto& queue = dispatch::MainQueue::main();
    queue.runUntilIdle();
    queue.discardPending();
    queue.useSteadyClock();
}

size_t MainQueuePump::drain() { return dispatch::MainQueue::main().runUntilIdle(); }

void MainQueuePump::advance(double seconds) {
    // Step through due times so that work scheduled by earlier work runs at its own time.
    auto& queue = dispatch::MainQueue::main();
    double target = clock_->now() + seconds;
    drain();
    while (true) {
        auto next = queue.nextDueTime();
        if (!next || *next > target) break;
        // The check keeps the clock from moving backwards when the next due time is already behind
        // it.
        if (*next > clock_->now()) clock_->advance(*next - clock_->now());
        drain();
    }
    // Example: now 0, advance(5), timers at 1 and at 3 (the second set by the first): the clock
    // stops at 1, then at 3, then goes to 5.
    if (target > clock_->now()) clock_->advance(target - clock_->now());
    drain();
}

bool MainQueuePump::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    return dispatch::MainQueue::main().runUntil(done, timeoutSeconds);
}

}  // namespace zidedova::test
