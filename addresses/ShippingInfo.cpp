/*
 * Hands out the single ShippingInfo, built on first call and shared afterwards.
 */
#include "addresses/ShippingInfo.h"

namespace zidedova {

ShippingInfo& ShippingInfo::shared() {
    static ShippingInfo instance;
    return instance;
}

}  // namespace zidedova
