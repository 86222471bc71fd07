#include "zidedova/checkout/cart/CartDetailsViewModel.h"

namespace zidedova {

void CartDetailsViewModel::loadCartDetails() {
    isLoading.setValue(true);
    source_ = makeCartDetailsAPI();
    std::weak_ptr<CartDetailsViewModel> weak = weak_from_this();
    auto source = source_;
    source->fetchCartDetails([weak](std::optional<std::vector<CartItems>> lines, std::shared_ptr<RazuzError> failure) {
        auto self = weak.lock();
        if (!self) return;
        self->isLoading.setValue(false);
        if (failure) {
            self->error.onNext(failure);
        } else if (lines) {
            self->cartItems.setValue(std::move(*lines));
        }
    });
}

}  // namespace zidedova
