/*
 * Defines the JSON codec for the two payment-method records declared in the header.
 */
#include "zidedova/records/responses/PaymentMethods.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(PaymentMethodExtraFees)
ZIDEDOVA_JSON_DEFINE_RECORD(PaymentMethods)

}  // namespace zidedova
