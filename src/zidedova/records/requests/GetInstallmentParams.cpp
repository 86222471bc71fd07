/*
 * Builds the installment-plans GET URL from the configured server address, with the launch
 * merchant code as the only query item.
 */
#include "zidedova/records/requests/GetInstallmentParams.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/requests/QueryURL.h"

namespace zidedova {

std::string makeInstallmentPlansURL() {
    const auto& merchant = SDKInitializeModel::shared().merchant;
    // An absent merchant or code is sent as an empty "accountNumber" rather than being left out.
    std::string code = merchant ? merchant->merchantCode.value_or("") : "";
    return urlWithEncodedQuery(
        RazuzSDKConfigurationManager::shared().getServerAddress() + "ECommerceWeb/api/merchant/installment-plans",
        {{"accountNumber", encodeQueryValue(code)}});
}

ZIDEDOVA_JSON_DEFINE_RECORD(GetInstallmentParams)

}  // namespace zidedova
