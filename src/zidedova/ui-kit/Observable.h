#pragma once
// A value with one change listener. Copies share one value and one listener.
// Every write schedules one notification on the main queue; the notification
// reads the value current when it runs, so two quick writes deliver the later
// value twice.

#include <functional>
#include <memory>

#include "zidedova/platform/dispatch/MainQueue.h"

namespace zidedova {

template <class T>
class Observable {
public:
    using Listener = std::function<void(const T&)>;

    explicit Observable(T initial = T{}) : state_(std::make_shared<State>(State{std::move(initial), {}})) {}

    const T& value() const { return state_->value; }

    void setValue(T value) {
        state_->value = std::move(value);
        notify();
    }
    // In-place change of the held value; counts as one write.
    template <class F>
    void modify(F&& change) {
        change(state_->value);
        notify();
    }

    const Listener& valueChanged() const { return state_->valueChanged; }
    void setValueChanged(Listener listener) { state_->valueChanged = std::move(listener); }

    // Sets the listener and calls it at once with the current value.
    void bind(Listener listener) {
        state_->valueChanged = std::move(listener);
        if (!state_->valueChanged) return;
        auto current = state_->valueChanged;  // as in a notification: the listener may replace itself
        current(state_->value);
    }

private:
    struct State {
        T value;
        Listener valueChanged;
    };
    void notify() {
        runOnMainQueue([state = state_] {
            if (!state->valueChanged) return;
            auto listener = state->valueChanged;  // the listener may replace itself while running
            listener(state->value);
        });
    }
    std::shared_ptr<State> state_;
};

}  // namespace zidedova
