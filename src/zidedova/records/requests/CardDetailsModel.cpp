/*
 * Instantiates the JSON coding for the typed card details record.
 */
#include "zidedova/records/requests/CardDetailsModel.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(CardDetailsModel)

}  // namespace zidedova
