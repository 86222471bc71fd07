/*
 * Instantiates the JSON coding for all seven records of the programme voucher offers.
 */
#include "zidedova/records/loyalty/ProgramVouchersModel.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(SupportedGiftTypes)
ZIDEDOVA_JSON_DEFINE_RECORD(ProgramType)
ZIDEDOVA_JSON_DEFINE_RECORD(Program)
ZIDEDOVA_JSON_DEFINE_RECORD(Gift)
ZIDEDOVA_JSON_DEFINE_RECORD(LoyaltyProgram)
ZIDEDOVA_JSON_DEFINE_RECORD(Status)
ZIDEDOVA_JSON_DEFINE_RECORD(ProgramVouchersModel)

}  // namespace zidedova
