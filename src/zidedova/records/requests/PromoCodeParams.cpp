/*
 * Builds the coupon validation body from the configured language and the launch charge items. It
 * also forms the validation URL, which carries the launch merchant's code as its only added query
 * item.
 */
#include "zidedova/records/requests/PromoCodeParams.h"

#include "zidedova/core/PaymentConstants.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/requests/QueryURL.h"

namespace zidedova {

// Both itemSKU and itemId take the charge item's itemId. The add-ons are copied as they are.
PurchaseItemsParamsModel::PurchaseItemsParamsModel(const ChargeItemsParamsModel& item)
    : itemSKU(item.itemId),
      quantity(item.quantity),
      price(item.price),
      description(item.charge_description),
      itemId(item.itemId),
      addons(item.addons) {}

PromoCodeParams::PromoCodeParams(std::optional<std::string> coupon, std::optional<std::string> partnerId,
                                 std::optional<double> purchaseAmount) {
    // Falls back to English when no app language is configured.
    language = RazuzSDKConfigurationManager::shared().appLanguage.value_or(std::string(AppLanguage::English));
    // A missing coupon stays unset.
    if (coupon) this->coupon = foundation::uppercased(*coupon);
    this->partnerId = std::move(partnerId);
    // The list is always present. It stays empty when the launch has no items, and null items are
    // skipped.
    purchaseItems.emplace();
    if (const auto& items = SDKInitializeModel::shared().chargeItems) {
        for (const auto& item : *items) {
            if (item) purchaseItems->push_back(std::make_shared<PurchaseItemsParamsModel>(*item));
        }
    }
    // A missing amount is sent as 0.
    this->purchaseAmount = purchaseAmount.value_or(0);
}

std::string makeCouponValidationURL() {
    std::string text =
        RazuzSDKConfigurationManager::shared().getServerAddress() + "zidedova-api/api/merchant/promo/coupons/validate";
    const auto& merchant = SDKInitializeModel::shared().merchant;
    // A missing merchant or code still adds "merchantAccNo", with an empty value.
    std::string code = merchant && merchant->merchantCode ? *merchant->merchantCode : "";
    return urlWithEncodedQuery(text, {{"merchantAccNo", encodeQueryValue(code)}});
}

ZIDEDOVA_JSON_DEFINE_RECORD(PurchaseItemsParamsModel)
ZIDEDOVA_JSON_DEFINE_RECORD(PromoCodeParams)
ZIDEDOVA_JSON_DEFINE_RECORD(CouponValidationRequestModel)
ZIDEDOVA_JSON_DEFINE_RECORD(PromoCodeParamsModel)

}  // namespace zidedova
