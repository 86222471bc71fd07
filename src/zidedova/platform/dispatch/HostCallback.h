#pragma once
// Every callback of the host's runs through callHost. Whatever the host does
// there, the component's step that called it goes on as if it had returned:
// an exception the callback throws is not let through the component's own
// code, where it would leave a step half done (a launch undecided, its guard
// held). It is thrown again, as it was thrown, from a later turn of the main
// queue, into the host's own loop (MainQueue::run(), runDue()), once the
// component has finished the step. The component calls the host on the main
// thread; the console sink (foundation/Console.h) may be called from another,
// and its exception reaches the main queue all the same.

#include <exception>
#include <functional>
#include <utility>

namespace zidedova {

// Throws `thrown` from the main queue's next turn.
void rethrowFromHostLoop(std::exception_ptr thrown);

template <class Call>
void callHost(Call&& call) {
    try {
        std::forward<Call>(call)();
    } catch (...) {
        rethrowFromHostLoop(std::current_exception());
    }
}

// `callback` as the component calls it: through callHost. Empty stays empty.
template <class... Args>
std::function<void(Args...)> hostCallback(std::function<void(Args...)> callback) {
    if (!callback) return {};
    return [callback = std::move(callback)](Args... args) { callHost([&] { callback(std::move(args)...); }); };
}

}  // namespace zidedova
