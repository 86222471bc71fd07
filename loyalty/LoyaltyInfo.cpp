/*
 * Provides the one process-wide LoyaltyInfo, created on first use.
 */
#include "loyalty/LoyaltyInfo.h"

namespace zidedova {

LoyaltyInfo& LoyaltyInfo::shared() {
    static LoyaltyInfo instance;
    return instance;
}

}  // namespace zidedova
