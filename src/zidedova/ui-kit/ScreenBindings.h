#pragma once
// What the screens do with their view model's loading flag and errors: the
// progress overlay follows the flag; an error shows its text in the person's
// language and reaches the host's error callback.

#include <memory>
#include <string>

#include "zidedova/core/FailureText.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

// Shows the progress overlay while `loading`, hides it otherwise.
void showLoading(bool loading);

// The overlay follows the model's `isLoading`.
template <class Model>
void bindLoading(Model& model) {
    model.isLoading.bind([](const bool& loading) { showLoading(loading); });
}

template <class Model, class Bag>
void bindLoadingAndErrors(Model& model, Bag& disposeBag) {
    bindLoading(model);
    disposeBag.insert(
        model.error.observeOn(rx::MainScheduler::instance()).subscribe([](const std::shared_ptr<RazuzError>& error) {
            if (!error) return;
            showToast(failureText(error));
            LaunchChannels::shared().error.onNext(error);
        }));
}

}  // namespace zidedova
