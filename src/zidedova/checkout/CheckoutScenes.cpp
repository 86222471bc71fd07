/*
 * Registers the shared views first, then each checkout screen's layouts in turn.
 */
#include "zidedova/checkout/CheckoutScenes.h"

#include "zidedova/ui-kit/UIKitScenes.h"

namespace zidedova {

void registerCheckoutScenes() {
    registerSharedViews();
    registerCheckoutRowLayouts();
    registerPaymentDetailsLayouts();
    registerQRCodeLayouts();
    registerCartLayouts();
    registerReceiptLayouts();
}

}  // namespace zidedova
