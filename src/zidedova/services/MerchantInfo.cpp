/*
 * Builds the merchant-info URL from the configured server address and the launch merchant's code,
 * then sends a GET to it. The decoded Merchant goes to the caller as a shared pointer. On failure,
 * the caller gets a null pointer and decodeReply's error instead.
 */
#include "zidedova/services/MerchantInfo.h"

#include "zidedova/core/APIHeader.h"
#include "zidedova/core/ApiManager.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/requests/QueryURL.h"
#include "zidedova/records/responses/Merchant.h"

namespace zidedova {

MerchantInfo& MerchantInfo::shared() {
    static MerchantInfo instance;
    return instance;
}

std::string MerchantInfo::merchantInfoURL() const {
    std::string address = RazuzSDKConfigurationManager::shared().getServerAddress() + "zidedova-api/api/merchant/info";
    const auto& merchant = SDKInitializeModel::shared().merchant;
    // With no merchant, or a merchant without a code, the value stays absent and
    // urlWithEncodedQuery gets the accountNumber item with no value.
    std::optional<std::string> value;
    // Only letters and digits stay as they are: "+" and "/" in a code must not
    // reach the server as a space or a path.
    if (merchant && merchant->merchantCode) value = net::percentEncode(*merchant->merchantCode, "");
    return urlWithEncodedQuery(address, {{"accountNumber", value}});
}

void MerchantInfo::getMerchantInfo(Completion completion) {
    BaseApiManager::request(
        merchantInfoURL(), net::HTTPMethod::get, json::Json::object(), APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            // Nothing is cached here, unlike the card and plan services, so each call makes a new
            // request.
            auto reply = ApiManager::decodeReply<Merchant>(dictionary, data, std::move(error));
            if (!reply.record) {
                completion(nullptr, std::move(reply.error));
                return;
            }
            completion(std::make_shared<Merchant>(std::move(*reply.record)), nullptr);
        });
}

}  // namespace zidedova
