#include "zidedova/entry/ComponentScenes.h"

#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/ui-kit/UIKitScenes.h"

namespace zidedova {

void registerComponentScenes() {
    // A reset puts the component's own scenes back over whatever replaced them.
    static const bool registered = SharedStateRegistry::add("ComponentScenes", [] { registerComponentScenes(); });
    (void)registered;
    registerUIKitScenes();
    registerCheckoutScenes();
}

}  // namespace zidedova
