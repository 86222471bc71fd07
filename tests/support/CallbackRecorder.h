#pragma once
// Records the calls of one host callback, or of a completion that hands over a
// reply and an error.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "zidedova/core/RazuzError.h"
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

// Counts the calls of a completion that hands over (reply, error) and keeps the
// last pair; fails the test when a call arrives off the main thread.
template <class Reply>
struct ReplyRecorder {
    int calls = 0;
    Reply reply{};
    std::shared_ptr<RazuzError> error;
    std::function<void(Reply, std::shared_ptr<RazuzError>)> completion() {
        return [this](Reply value, std::shared_ptr<RazuzError> failure) {
            EXPECT_TRUE(dispatch::MainQueue::main().isMainThread());
            ++calls;
            reply = std::move(value);
            error = std::move(failure);
        };
    }
};

}  // namespace zidedova::test
