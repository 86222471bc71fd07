/*
 * Instantiates the JSON codec definition for ChargeWithCouponParams, declared in its header.
 */
#include "zidedova/records/requests/ChargeWithCouponParams.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(ChargeWithCouponParams)

}  // namespace zidedova
