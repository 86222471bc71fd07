#include "zidedova/entry/ComponentScenes.h"

#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/loyalty/LoyaltyScenes.h"
#include "zidedova/ui-kit/UIKitScenes.h"

namespace zidedova {

void registerComponentScenes() {
    registerUIKitScenes();
    registerCheckoutScenes();
    registerLoyaltyScenes();
}

}  // namespace zidedova
