/*
 * CartDetails holds the customer's profile and order totals together with a list of CartItems held
 * by value. Both list their JSON keys in keyTable, and each declaration here is paired with a
 * definition in CartDetails.cpp. Every member is an optional, so a missing value stays distinct
 * from zero or an empty string.
 */
#pragma once
// A customer's cart: its owner's details and the product lines.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

struct CartItems {
    std::optional<int64_t> id;
    std::optional<std::string> productImage;  // address of the picture
    std::optional<std::string> productTitle;
    std::optional<std::string> productDescription;
    std::optional<double> price;  // per unit, in the launch currency
    std::optional<int64_t> quantity;

    static auto keyTable() {
        // Each key string must match the server's field name exactly; the member pointer only says
        // where the value is stored.
        return std::tuple{json::field("id", &CartItems::id),
                          json::field("productImage", &CartItems::productImage),
                          json::field("productTitle", &CartItems::productTitle),
                          json::field("productDescription", &CartItems::productDescription),
                          json::field("price", &CartItems::price),
                          json::field("quantity", &CartItems::quantity)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CartItems);

class CartDetails {
public:
    std::optional<int64_t> id;
    std::optional<std::string> customerName;
    std::optional<int64_t> totalOrdersCount;
    std::optional<double> totalOrdersAmt;
    std::optional<std::string> nationalityCode;
    // The customer's language as sent in the cart; the address records choose names from
    // RazuzSDKConfigurationManager's appLanguage, not from this field.
    std::optional<std::string> appLanguage;
    std::optional<std::string> mobileNumber;
    std::optional<std::string> email;
    std::optional<std::string> merchantAccountNumber;
    std::optional<std::string> customerStatus;
    // The lines are held by value, so copying a CartDetails copies every line.
    std::optional<std::vector<CartItems>> cartList;

    static auto keyTable() {
        using R = CartDetails;
        // The alias R only shortens the eleven entries; a key added here needs a matching member
        // above.
        return std::tuple{json::field("id", &R::id),
                          json::field("customerName", &R::customerName),
                          json::field("totalOrdersCount", &R::totalOrdersCount),
                          json::field("totalOrdersAmt", &R::totalOrdersAmt),
                          json::field("nationalityCode", &R::nationalityCode),
                          json::field("appLanguage", &R::appLanguage),
                          json::field("mobileNumber", &R::mobileNumber),
                          json::field("email", &R::email),
                          json::field("merchantAccountNumber", &R::merchantAccountNumber),
                          json::field("customerStatus", &R::customerStatus),
                          json::field("cartList", &R::cartList)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CartDetails);

}  // namespace zidedova
