#pragma once
// One line item of the order. The host builds the list, the launch state keeps
// a copy of it, and every charge body sends that unchanged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

class ChargeItemsParamsModel {
public:
    ChargeItemsParamsModel() = default;  // for decoding
    ChargeItemsParamsModel(std::string itemId, std::optional<std::string> charge_description, double price,
                           int64_t quantity);
    ChargeItemsParamsModel(std::string itemId, std::optional<std::string> charge_description, double price,
                           int64_t quantity, std::string variantCode, std::vector<std::string> reservationCodes);

    std::string itemId;
    std::optional<std::string> charge_description;
    double price = 0;  // unit price
    int64_t quantity = 0;
    std::optional<std::string> imageUrl;
    std::optional<std::vector<std::shared_ptr<ChargeItemsParamsModel>>> addons;
    std::optional<double> originalPrice;
    std::optional<int64_t> width;
    std::optional<int64_t> height;
    std::optional<int64_t> length;
    std::optional<int64_t> weight;
    std::optional<std::string> variantCode;
    std::optional<std::vector<std::string>> reservationCodes;
    std::optional<std::string> earningRuleId;
    std::optional<std::string> specialRequest;
    // Never sent or read.
    std::optional<double> tax;

    static auto keyTable() {
        using M = ChargeItemsParamsModel;
        return std::tuple{json::field("itemId", &M::itemId),
                          json::field("description", &M::charge_description),
                          json::field("price", &M::price),
                          json::field("quantity", &M::quantity),
                          json::field("imageUrl", &M::imageUrl),
                          json::field("addons", &M::addons),
                          json::field("originalPrice", &M::originalPrice),
                          json::field("width", &M::width),
                          json::field("height", &M::height),
                          json::field("length", &M::length),
                          json::field("weight", &M::weight),
                          json::field("variantCode", &M::variantCode),
                          json::field("reservationCodes", &M::reservationCodes),
                          json::field("earningRuleId", &M::earningRuleId),
                          json::field("specialRequest", &M::specialRequest)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(ChargeItemsParamsModel);

using ChargeItemList = std::vector<std::shared_ptr<ChargeItemsParamsModel>>;

// The description a charge body sends: the first item's, else the empty text.
std::string chargeDescription(const std::optional<ChargeItemList>& items);

// Price × quantity of every item plus each add-on's price once.
double orderSum(const std::optional<ChargeItemList>& items);

}  // namespace zidedova
