/*
 * Defines the JSON encoding and decoding of RequestParamsBase.
 */
#include "zidedova/records/requests/RequestParamsBase.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(RequestParamsBase)

}  // namespace zidedova
