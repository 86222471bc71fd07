/*
 * Defines the JSON records declared in RegionModel.h: regions, areas and districts, each nesting
 * its parent.
 */
#include "zidedova/records/addresses/RegionModel.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(RegionModel)
ZIDEDOVA_JSON_DEFINE_RECORD(AreaModel)
ZIDEDOVA_JSON_DEFINE_RECORD(DistrictModel)

}  // namespace zidedova
