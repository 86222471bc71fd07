/*
 * Defines the JSON codec for the four voucher-reply records declared in the header, including the
 * nested ones.
 */
#include "zidedova/records/responses/VoucherSubmitionResponse.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(CustomerProperties)
ZIDEDOVA_JSON_DEFINE_RECORD(DiscountInfo)
ZIDEDOVA_JSON_DEFINE_RECORD(PmtInfoValDataModel)
ZIDEDOVA_JSON_DEFINE_RECORD(VoucherSubmitionResponse)

}  // namespace zidedova
