/*
 * Builds the installment-plans URL from the configured server address, sending the launch
 * merchant's code as the accountNumber query item.
 */
#include "models/requests/GetInstallmentParams.h"

#include "core/RazuzSDKConfigurationManager.h"
#include "core/SDKInitializeModel.h"
#include "models/requests/QueryURL.h"

namespace zidedova {

std::string makeInstallmentPlansURL() {
    const auto& merchant = SDKInitializeModel::shared().merchant;
    // With no merchant or no merchant code, accountNumber is sent as an empty value.
    std::string code = merchant ? merchant->merchantCode.value_or("") : "";
    return urlWithEncodedQuery(
        RazuzSDKConfigurationManager::shared().getServerAddress() + "ECommerceWeb/api/merchant/installment-plans",
        {{"accountNumber", encodeQueryValue(code)}});
}

}  // namespace zidedova
