#include "zidedova/records/addresses/ShippingInfo.h"

namespace zidedova {

ShippingInfo& ShippingInfo::shared() {
    static ShippingInfo instance;
    return instance;
}

void ShippingInfo::resetCustomerState() { *this = ShippingInfo(); }

}  // namespace zidedova
