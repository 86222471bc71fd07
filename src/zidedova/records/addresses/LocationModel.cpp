/*
 * Defines the JSON records that LocationModel.h declares, LocationModel and PlacesModel.
 */
#include "zidedova/records/addresses/LocationModel.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(LocationModel)
ZIDEDOVA_JSON_DEFINE_RECORD(PlacesModel)

}  // namespace zidedova
