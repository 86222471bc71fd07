/*
 * Defines the JSON records CartDetails.h declares, for cart lines and the cart.
 */
#include "zidedova/records/checkout/CartDetails.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(CartItems)
ZIDEDOVA_JSON_DEFINE_RECORD(CartDetails)

}  // namespace zidedova
