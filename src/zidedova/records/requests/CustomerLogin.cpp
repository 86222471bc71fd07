/*
 * Instantiates the JSON codec definition for CustomerLogin, declared in its header.
 */
#include "zidedova/records/requests/CustomerLogin.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(CustomerLogin)

}  // namespace zidedova
