#include "zidedova/entry/ComponentScenes.h"

#include "zidedova/cards/CardsScenes.h"
#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/ui-kit/UIKitScenes.h"

namespace zidedova {

void registerComponentScenes() {
    registerUIKitScenes();
    registerCheckoutScenes();
    registerCardsScenes();
}

}  // namespace zidedova
