/*
 * Defines the JSON coding of the voucher purchase body.
 */
#include "zidedova/records/loyalty/CreateVoucherModel.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(CreateVoucherModel)

}  // namespace zidedova
