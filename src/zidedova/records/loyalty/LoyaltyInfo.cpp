#include "zidedova/records/loyalty/LoyaltyInfo.h"

#include "zidedova/platform/foundation/SharedState.h"

namespace zidedova {

LoyaltyInfo& LoyaltyInfo::shared() {
    static LoyaltyInfo instance;
    static const bool registered = SharedStateRegistry::add("LoyaltyInfo", [] { instance = LoyaltyInfo(); });
    (void)registered;
    return instance;
}

void LoyaltyInfo::resetCustomerState() { *this = LoyaltyInfo(); }

}  // namespace zidedova
