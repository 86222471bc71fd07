/*
 * Defines the JSON coding of the four points-history records, nested parts first.
 */
#include "zidedova/records/loyalty/CustomerPointsHistoryModel.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(Branch)
ZIDEDOVA_JSON_DEFINE_RECORD(TransactionStatus)
ZIDEDOVA_JSON_DEFINE_RECORD(LoyaltyTransactionModels)
ZIDEDOVA_JSON_DEFINE_RECORD(CustomerPointsHistoryModel)

}  // namespace zidedova
