#include "zidedova/entry/ComponentScenes.h"

#include "zidedova/addresses/AddressScenes.h"
#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/ui-kit/UIKitScenes.h"

namespace zidedova {

void registerComponentScenes() {
    registerUIKitScenes();
    registerCheckoutScenes();
    registerAddressScenes();
}

}  // namespace zidedova
