/*
 * Registers the points screen's layouts, then the voucher-creation screen's.
 */
#include "zidedova/loyalty/LoyaltyScenes.h"

namespace zidedova {

void registerLoyaltyScenes() {
    registerMyPointsLayouts();
    registerCreateVoucherLayouts();
}

}  // namespace zidedova
