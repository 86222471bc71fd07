/*
 * Defines the JSON encoding and decoding of PayWithClearCardParams.
 */
#include "zidedova/records/requests/PayWithClearCardParams.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(PayWithClearCardParams)

}  // namespace zidedova
