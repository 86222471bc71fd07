/*
 * Applies the reply of an address load: loading ends on every path. A failure is published and any
 * list is ignored. A reply with neither ends there. Otherwise the list is stored and then handed
 * to `then`.
 */
#include "zidedova/addresses/nearby/NearbyAddressesViewModel.h"

namespace zidedova {

void NearbyAddressesViewModel::handleAddresses(std::optional<Addresses> list,
                                               const std::shared_ptr<RazuzError>& failure,
                                               const std::function<void(const Addresses&)>& then) {
    isLoading.setValue(false);
    if (failure) {
        error.onNext(failure);
        return;
    }
    if (!list) return;
    addresses.setValue(*list);
    if (then) then(*list);
}

}  // namespace zidedova
