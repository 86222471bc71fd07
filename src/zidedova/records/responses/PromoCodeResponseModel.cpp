/*
 * Defines the JSON codec for the coupon-check records declared in the header.
 */
#include "zidedova/records/responses/PromoCodeResponseModel.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(MatchedItems)
ZIDEDOVA_JSON_DEFINE_RECORD(PromoCodeResponseModel)

}  // namespace zidedova
