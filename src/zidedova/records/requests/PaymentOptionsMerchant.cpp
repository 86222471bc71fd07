/*
 * Defines the JSON encoding and decoding of PaymentOptionsMerchant.
 */
#include "zidedova/records/requests/PaymentOptionsMerchant.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(PaymentOptionsMerchant)

}  // namespace zidedova
