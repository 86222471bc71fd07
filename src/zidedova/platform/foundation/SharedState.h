#pragma once
// Every object that lives for the process registers, on first use, how to put
// itself back as a fresh process has it; resetSharedState() runs them all, so
// a test starts from the same state whatever ran before it. Objects of higher
// layers register themselves, so this file knows none of them. Objects may
// register from any thread; resetSharedState() runs on the main thread.

#include <functional>
#include <string>
#include <vector>

namespace zidedova {

class SharedStateRegistry {
public:
    // Adds the reset under `name`, or replaces the one already there. Returns
    // true, so that a function-local static can hold the registration.
    static bool add(std::string name, std::function<void()> reset);
    // The registered names, in the order they first registered.
    static std::vector<std::string> names();
};

// Runs every registered reset, in the order the objects first registered.
void resetSharedState();

}  // namespace zidedova
