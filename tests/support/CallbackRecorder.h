#pragma once
// Records the calls of one host callback.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "zidedova/platform/dispatch/MainQueue.h"

namespace zidedova::test {

// Counts the calls of one host callback and keeps their arguments; fails the
// test when a call arrives off the main thread.
template <class Arg>
struct Recorder {
    std::vector<Arg> calls;
    std::function<void(Arg)> block() {
        return [this](Arg value) {
            EXPECT_TRUE(dispatch::MainQueue::main().isMainThread());
            calls.push_back(std::move(value));
        };
    }
    size_t count() const { return calls.size(); }
};

}  // namespace zidedova::test
