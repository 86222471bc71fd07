/*
 * Instantiates the JSON coding for BillData and the bill upload request.
 */
#include "zidedova/records/requests/BillUploadRequestParams.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ZIDEDOVA_JSON_DEFINE_RECORD(BillData)
ZIDEDOVA_JSON_DEFINE_RECORD(BillUploadRequestParams)

}  // namespace zidedova
