#include "zidedova/records/addresses/ShippingInfo.h"

#include "zidedova/platform/foundation/SharedState.h"

namespace zidedova {

ShippingInfo& ShippingInfo::shared() {
    static ShippingInfo instance;
    static const bool registered = SharedStateRegistry::add("ShippingInfo", [] { instance = ShippingInfo(); });
    (void)registered;
    return instance;
}

void ShippingInfo::resetCustomerState() { *this = ShippingInfo(); }

}  // namespace zidedova
