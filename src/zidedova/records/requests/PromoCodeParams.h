#pragma once
// The coupon validation body, its cart lines and its URL. After a successful
// validation the checkout keeps a second PromoCodeParams as the applied
// coupon, which some charge bodies nest under "couponValidationRequest".

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/ChargeItemsParamsModel.h"

namespace zidedova {

class PurchaseItemsParamsModel {
public:
    std::optional<std::string> itemSKU;
    std::optional<int64_t> quantity;
    std::optional<double> price;  // unit price
    std::optional<std::string> description;
    std::optional<std::string> itemId;
    std::optional<ChargeItemList> addons;

    PurchaseItemsParamsModel() = default;
    explicit PurchaseItemsParamsModel(const ChargeItemsParamsModel& item);

    static auto keyTable() {
        using M = PurchaseItemsParamsModel;
        return std::tuple{json::field("itemSKU", &M::itemSKU), json::field("quantity", &M::quantity),
                          json::field("price", &M::price),     json::field("description", &M::description),
                          json::field("itemId", &M::itemId),   json::field("addons", &M::addons)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PurchaseItemsParamsModel);

class PromoCodeParams {
public:
    std::optional<std::string> language;
    std::optional<std::string> coupon;
    std::optional<std::string> partnerId;
    std::optional<std::vector<std::shared_ptr<PurchaseItemsParamsModel>>> purchaseItems;
    std::optional<double> purchaseAmount;

    PromoCodeParams() = default;  // for decoding
    // Reads the configured language and the launch items; the code is sent in
    // upper case.
    PromoCodeParams(std::optional<std::string> coupon, std::optional<std::string> partnerId,
                    std::optional<double> purchaseAmount);

    static auto keyTable() {
        using M = PromoCodeParams;
        return std::tuple{json::field("language", &M::language), json::field("coupon", &M::coupon),
                          json::field("partnerId", &M::partnerId), json::field("purchaseItems", &M::purchaseItems),
                          json::field("purchaseAmount", &M::purchaseAmount)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PromoCodeParams);

// The coupon record as the coupon charge record declares it.
struct CouponValidationRequestModel {
    std::optional<std::string> language;
    std::optional<std::string> coupon;
    std::optional<std::string> partnerId;
    std::optional<std::vector<std::shared_ptr<PurchaseItemsParamsModel>>> purchaseItems;
    std::optional<double> purchaseAmount;

    static auto keyTable() {
        using M = CouponValidationRequestModel;
        return std::tuple{json::field("language", &M::language), json::field("coupon", &M::coupon),
                          json::field("partnerId", &M::partnerId), json::field("purchaseItems", &M::purchaseItems),
                          json::field("purchaseAmount", &M::purchaseAmount)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CouponValidationRequestModel);

// A record without fields: an empty JSON object.
struct PromoCodeParamsModel {
    static auto keyTable() { return std::tuple<>{}; }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PromoCodeParamsModel);

// The server address + "zidedova-api/api/merchant/promo/coupons/validate" with
// the query item "merchantAccNo" (the launch merchant's code, empty when
// none); the empty text when no URL can be formed.
std::string makeCouponValidationURL();

}  // namespace zidedova
