/*
 * Starts the cart fetch: raises isLoading, keeps the source in source_ while it works, and writes
 * any returned lines into cartItems through a reply bound weakly to the model.
 */
#include "zidedova/checkout/cart/CartDetailsViewModel.h"

#include "zidedova/ui-kit/ViewModelReply.h"

namespace zidedova {

void CartDetailsViewModel::loadCartDetails() {
    isLoading.setValue(true);
    source_ = makeCartDetailsAPI();
    auto source = source_;
    source->fetchCartDetails(
        replyTo(weak_from_this(), [](CartDetailsViewModel& model, std::optional<std::vector<CartItems>> lines) {
            if (lines) model.cartItems.setValue(std::move(*lines));
        }));
}

}  // namespace zidedova
