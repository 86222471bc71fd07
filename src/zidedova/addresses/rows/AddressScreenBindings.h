#pragma once
// What every address screen does with its view model's loading flag and
// errors: the loader follows the flag; an error shows its message and
// reaches the host's error callback.

#include <memory>
#include <string>

#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

template <class Model, class Bag>
void bindLoadingAndErrors(Model& model, Bag& disposeBag) {
    model.isLoading.bind([](const bool& loading) {
        if (loading) {
            Loader::shared().show();
        } else {
            Loader::shared().hide();
        }
    });
    disposeBag.insert(
        model.error.observeOn(rx::MainScheduler::instance()).subscribe([](const std::shared_ptr<RazuzError>& error) {
            showToast(error && error->message ? *error->message : std::string());
            FrameworkHelper::shared().error.onNext(error);
        }));
}

}  // namespace zidedova
