/*
 * Emits the JSON record definition for AppID.
 */
#include "zidedova/records/responses/AppID.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(AppID)

}  // namespace zidedova
