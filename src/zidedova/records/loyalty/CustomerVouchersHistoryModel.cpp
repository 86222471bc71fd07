/*
 * Instantiates the JSON coding of the voucher-history records declared in the header.
 */
#include "zidedova/records/loyalty/CustomerVouchersHistoryModel.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(Vouchers)
ZIDEDOVA_JSON_DEFINE_RECORD(CustomerVouchersHistoryModel)

}  // namespace zidedova
