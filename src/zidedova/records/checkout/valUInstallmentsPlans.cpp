/*
 * Defines the JSON coding of the three installment-plan records declared in the header.
 */
#include "zidedova/records/checkout/valUInstallmentsPlans.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(TenureList)
ZIDEDOVA_JSON_DEFINE_RECORD(ValUCustomer)
ZIDEDOVA_JSON_DEFINE_RECORD(valUInstallmentsPlans)

}  // namespace zidedova
