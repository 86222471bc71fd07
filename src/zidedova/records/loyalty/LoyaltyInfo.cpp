#include "zidedova/records/loyalty/LoyaltyInfo.h"

namespace zidedova {

LoyaltyInfo& LoyaltyInfo::shared() {
    static LoyaltyInfo instance;
    return instance;
}

void LoyaltyInfo::resetCustomerState() { *this = LoyaltyInfo(); }

}  // namespace zidedova
