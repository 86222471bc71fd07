#include "zidedova/records/checkout/InstallmentPlansData.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(InstallmentStatus)
ZIDEDOVA_JSON_DEFINE_RECORD(InstallmentPlans)
ZIDEDOVA_JSON_DEFINE_RECORD(InstallmentPlansData)

}  // namespace zidedova
