/*
 * Builds the courier-search request body from the launch state (merchant, charge items) and the
 * configured app language, then totals the cart for `orderAmount`. The constructor copies the
 * items first so the total is computed from the same list that is sent; `toDictionary` turns the
 * finished record into JSON parameters.
 */
#include "zidedova/records/requests/FindCourierParams.h"

#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/launch/SDKInitializeModel.h"

namespace zidedova {

FindCourierParams::FindCourierParams(const DeliveryAddress& address) {
    const auto& state = SDKInitializeModel::shared();
    const auto& merchant = state.merchant;
    // Falls back to the empty text, not an unset value, when there is no merchant or it has no
    // code.
    merchantAccountNumber = merchant ? merchant->merchantCode.value_or("") : "";
    // Only Arabic is named; the test is case-sensitive on purpose, as the server expects.
    std::string configured = RazuzSDKConfigurationManager::shared().appLanguage.value_or("EN");
    // A substring test: "AR" and "AR_SA" both match, while "ar" or the "EN" fallback leave
    // `language` unset.
    if (configured.find("AR") != std::string::npos) language = "AR_EG";
    billItems = state.chargeItems;
    if (merchant) serviceTypeCode = merchant->serviceType;
    // The governorate is sent only for the "DELIVERY" service type, and only when the address and
    // its governorate are both present.
    if (serviceTypeCode == "DELIVERY" && address && address->governorate) {
        governorateCode = address->governorate->code;
    }
    if (merchant) branchCode = merchant->branchCode;
    orderAmount = calculateOrderAmount(billItems);
}

std::optional<json::Json> FindCourierParams::toDictionary() const { return asDictionary(*this); }

// Add-ons are summed even when their parent is skipped. For example, an item priced 50 with
// originalPrice 60 and quantity 2 adds 120. An item priced 0 adds nothing itself, even with
// originalPrice 80, but its add-ons still count. Null entries are skipped, and an unset list gives
// 0.
double FindCourierParams::calculateOrderAmount(const std::optional<ChargeItemList>& items) {
    double sum = 0;
    if (!items) return sum;
    for (const auto& item : *items) {
        if (!item) continue;
        double unit = item->originalPrice.value_or(item->price);
        if (item->price > 0) sum += unit * static_cast<double>(item->quantity);
        if (item->addons) sum += calculateOrderAmount(item->addons);
    }
    return sum;
}

ZIDEDOVA_JSON_DEFINE_RECORD(FindCourierParams)

}  // namespace zidedova
