/*
 * Declares the courier and delivery-option records that the courier searches and shipping-fee
 * calls return, each coded to JSON through its keyTable.
 */
#pragma once
// A delivery company and its delivery options, as the courier searches and the
// shipping-fee call return them. Shared: the checkout, the shipping cache and
// the charge bodies hold the same instances.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

// One delivery option with its fees, totals and tax; every member is optional.
class DeliveryDataModel {
public:
    std::optional<std::string> name;
    std::optional<double> shippingFees;
    std::optional<std::string> code;
    std::optional<double> cashOnDeliveryExtraFees;
    std::optional<std::string> courierCode;
    std::optional<bool> codFeesViolatedAllowedRange;
    std::optional<double> totalAmount;
    std::optional<double> tax;

    static auto keyTable() {
        return std::tuple{json::field("name", &DeliveryDataModel::name),
                          json::field("shippingFees", &DeliveryDataModel::shippingFees),
                          json::field("code", &DeliveryDataModel::code),
                          json::field("cashOnDeliveryExtraFees", &DeliveryDataModel::cashOnDeliveryExtraFees),
                          json::field("courierCode", &DeliveryDataModel::courierCode),
                          json::field("codFeesViolatedAllowedRange", &DeliveryDataModel::codFeesViolatedAllowedRange),
                          json::field("totalAmount", &DeliveryDataModel::totalAmount),
                          json::field("tax", &DeliveryDataModel::tax)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(DeliveryDataModel);

class Courier {
public:
    std::optional<std::string> code;
    std::optional<std::string> name;
    // The options are held by shared_ptr, so copying a Courier shares the same option objects
    // instead of duplicating them.
    std::optional<std::vector<std::shared_ptr<DeliveryDataModel>>> deliveryDataModelObjects;

    Courier() = default;
    // Each argument is taken by value and moved into its member.
    Courier(std::optional<std::string> code, std::optional<std::string> name,
            std::optional<std::vector<std::shared_ptr<DeliveryDataModel>>> deliveryDataModelObjects)
        : code(std::move(code)), name(std::move(name)), deliveryDataModelObjects(std::move(deliveryDataModelObjects)) {}

    static auto keyTable() {
        // The options list is read and written under the key "deliveryDataModel", not under the
        // member's name.
        return std::tuple{json::field("code", &Courier::code), json::field("name", &Courier::name),
                          json::field("deliveryDataModel", &Courier::deliveryDataModelObjects)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(Courier);

}  // namespace zidedova
