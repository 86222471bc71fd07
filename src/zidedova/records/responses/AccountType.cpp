/*
 * Emits the JSON record definitions for AccountType and AccountTypeInfo.
 */
#include "zidedova/records/responses/AccountType.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(AccountType)
ZIDEDOVA_JSON_DEFINE_RECORD(AccountTypeInfo)

}  // namespace zidedova
