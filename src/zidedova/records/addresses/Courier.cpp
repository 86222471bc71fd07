/*
 * Defines the JSON coding of the delivery option and courier records.
 */
#include "zidedova/records/addresses/Courier.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(DeliveryDataModel)
ZIDEDOVA_JSON_DEFINE_RECORD(Courier)

}  // namespace zidedova
