/*
 * Registers the layouts of every address screen at once, then sends each ShippingInfo message to a
 * toast so it appears on screen.
 */
#include "zidedova/addresses/AddressScenes.h"

#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

void registerAddressScenes() {
    registerAddAddressLayouts();
    registerAddressListLayouts();
    registerAddressRowLayouts();
    registerMapLayouts();
    registerSelectDeliveryLocationLayouts();
    registerNearbyAddressLayouts();

    ShippingInfo::setMessagePresenter([](const std::string& message) { showToast(message); });
}

}  // namespace zidedova
