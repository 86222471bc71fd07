/*
 * Defines the JSON coding of the older charge item record.
 */
#include "zidedova/records/launch/LaunchChargeItemsModel.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(LaunchChargeItemsModel)

}  // namespace zidedova
