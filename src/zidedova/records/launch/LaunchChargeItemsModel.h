#pragma once
// An older item record kept for hosts that still pass it as JSON; the launch
// model's items are ChargeItemsParamsModel records.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

struct LaunchChargeItemsModel {
    std::optional<std::string> itemId;
    std::optional<std::string> charge_description;
    std::optional<double> price;
    std::optional<std::string> quantity;

    static auto keyTable() {
        using M = LaunchChargeItemsModel;
        return std::tuple{json::field("itemId", &M::itemId), json::field("charge_description", &M::charge_description),
                          json::field("price", &M::price), json::field("quantity", &M::quantity)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(LaunchChargeItemsModel);

}  // namespace zidedova
