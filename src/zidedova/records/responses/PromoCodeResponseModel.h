/*
 * Holds a coupon check's answer: an optional gift description, the total discount, and one line
 * per matched item with its original price, discount and resulting price. Both records map JSON
 * keys to members through keyTable, and every member is optional.
 */
#pragma once
// The answer to a coupon check: the items it applies to and the discount.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

// One cart item the coupon matched, keyed by SKU. priceAfterDiscount is read as given and is not
// computed here from the other two amounts.
struct MatchedItems {
    std::optional<std::string> itemSKU;
    std::optional<double> originalPrice;
    std::optional<double> discountValue;
    std::optional<double> priceAfterDiscount;

    static auto keyTable() {
        return std::tuple{json::field("itemSKU", &MatchedItems::itemSKU),
                          json::field("originalPrice", &MatchedItems::originalPrice),
                          json::field("discountValue", &MatchedItems::discountValue),
                          json::field("priceAfterDiscount", &MatchedItems::priceAfterDiscount)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(MatchedItems);

struct PromoCodeResponseModel {
    std::optional<std::string> giftDescription;
    std::optional<std::vector<MatchedItems>> matchedItems;
    std::optional<double> discountAmount;

    static auto keyTable() {
        return std::tuple{json::field("giftDescription", &PromoCodeResponseModel::giftDescription),
                          json::field("matchedItems", &PromoCodeResponseModel::matchedItems),
                          json::field("discountAmount", &PromoCodeResponseModel::discountAmount)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PromoCodeResponseModel);

}  // namespace zidedova
