#pragma once
// Drives the main queue from a test: the test thread is the main thread.

#include <functional>
#include <memory>

#include "zidedova/platform/dispatch/MainQueue.h"

namespace zidedova::test {

// Installs a manual clock for the test's life and empties the queue around it.
class MainQueuePump {
public:
    MainQueuePump();
    ~MainQueuePump();

    size_t drain();
    // Moves the clock on and runs what became due.
    void advance(double seconds);
    // Pumps until `done()` or the real-time timeout; false on timeout.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds = 10);
    dispatch::ManualClock& clock() { return *clock_; }

private:
    std::shared_ptr<dispatch::ManualClock> clock_;
};

}  // namespace zidedova::test
