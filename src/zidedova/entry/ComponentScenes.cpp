#include "zidedova/entry/ComponentScenes.h"

#include "zidedova/addresses/AddressScenes.h"
#include "zidedova/cards/CardsScenes.h"
#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/loyalty/LoyaltyScenes.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/ui-kit/UIKitScenes.h"

namespace zidedova {

void registerComponentScenes() {
    // A reset puts the component's own scenes back over whatever replaced them.
    static const bool registered = SharedStateRegistry::add("ComponentScenes", [] { registerComponentScenes(); });
    (void)registered;
    registerUIKitScenes();
    registerCheckoutScenes();
    registerCardsScenes();
    registerAddressScenes();
    registerLoyaltyScenes();
}

}  // namespace zidedova
