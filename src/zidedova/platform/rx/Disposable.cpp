/*
 * Disposable keeps its callback and a disposed flag in state shared by every copy, so disposing
 * any copy runs the callback once for all. DisposeBag disposes what it holds when destroyed or
 * move-assigned.
 */
#include "zidedova/platform/rx/Disposable.h"

namespace zidedova::rx {

Disposable::Disposable(std::function<void()> onDispose)
    : state_(std::make_shared<State>(State{std::move(onDispose), false})) {}

void Disposable::dispose() const {
    if (!state_ || state_->disposed) return;
    // The state is marked and emptied before the call, so a dispose reached again from inside the
    // callback returns at once.
    state_->disposed = true;
    auto onDispose = std::move(state_->onDispose);
    state_->onDispose = nullptr;
    if (onDispose) onDispose();
}

bool Disposable::isDisposed() const { return !state_ || state_->disposed; }

DisposeBag::DisposeBag(DisposeBag&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }

DisposeBag& DisposeBag::operator=(DisposeBag&& other) noexcept {
    if (this != &other) {
        disposeAll();
        items_ = std::move(other.items_);
        other.items_.clear();
    }
    return *this;
}

DisposeBag::~DisposeBag() { disposeAll(); }

void DisposeBag::insert(Disposable disposable) { items_.push_back(std::move(disposable)); }

void DisposeBag::disposeAll() {
    // The items are moved out first, so a Disposable inserted during these disposals stays in the
    // bag.
    auto items = std::move(items_);
    items_.clear();
    for (auto& item : items) item.dispose();
}

}  // namespace zidedova::rx
