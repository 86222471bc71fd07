#pragma once
// The reply handling the view models share: a completion that does nothing
// once its view model is gone; else it ends the model's loading, publishes a
// failure on the model's `error` and stops there, or hands the reply on.

#include <memory>
#include <utility>

#include "zidedova/core/RazuzError.h"

namespace zidedova {

// `onReply(model, reply)` runs only when the request did not fail.
template <class Model, class OnReply>
auto replyTo(std::weak_ptr<Model> model, OnReply onReply) {
    return [weak = std::move(model), onReply = std::move(onReply)](auto reply, std::shared_ptr<RazuzError> failure) {
        auto self = weak.lock();
        if (!self) return;
        self->isLoading.setValue(false);
        if (failure) {
            self->error.onNext(failure);
            return;
        }
        onReply(*self, std::move(reply));
    };
}

template <class Model, class OnReply>
auto replyTo(const std::shared_ptr<Model>& model, OnReply onReply) {
    return replyTo(std::weak_ptr<Model>(model), std::move(onReply));
}

}  // namespace zidedova
