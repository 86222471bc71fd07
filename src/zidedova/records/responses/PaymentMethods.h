/*
 * Describes a merchant's payment method as read from JSON, with its own fees and a nested list of
 * fee tiers that carry fees of their own. Every member is a std::optional, so each can be left
 * empty. Each record's keyTable pairs a JSON key with the member it fills. The declare macro after
 * each record pairs with the matching define in the .cpp.
 */
#pragma once
// A payment method the merchant offers and its fee tiers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

// One fee tier, for order amounts from minTierAmount to maxTierAmount inclusive.
struct PaymentMethodExtraFees {
    // Ids are whole numbers (int64_t), while every fee and amount member is a double.
    std::optional<int64_t> id;
    std::optional<double> minTierAmount;
    std::optional<double> maxTierAmount;
    std::optional<double> fixedFees;
    std::optional<double> percentageFees;
    std::optional<double> minPercentageFees;
    std::optional<double> maxPercentageFees;
    std::optional<std::string> feesTypeLookup;

    // Returns a std::tuple of key/member pairs. The key strings are what the JSON must use, so a
    // member can be renamed only if its string stays the same.
    static auto keyTable() {
        using R = PaymentMethodExtraFees;
        return std::tuple{json::field("id", &R::id),
                          json::field("minTierAmount", &R::minTierAmount),
                          json::field("maxTierAmount", &R::maxTierAmount),
                          json::field("fixedFees", &R::fixedFees),
                          json::field("percentageFees", &R::percentageFees),
                          json::field("minPercentageFees", &R::minPercentageFees),
                          json::field("maxPercentageFees", &R::maxPercentageFees),
                          json::field("feesTypeLookup", &R::feesTypeLookup)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PaymentMethodExtraFees);

// Shared by the merchant's list, the rows that show it and the selection.
class PaymentMethods {
public:
    std::optional<std::string> code;
    std::optional<bool> enable;
    std::optional<int64_t> id;
    std::optional<std::string> name;
    std::optional<bool> selected;
    std::optional<double> fixedFees;
    std::optional<double> maxPercentageFees;
    std::optional<double> minPercentageFees;
    std::optional<double> percentageFees;
    std::optional<double> balance;
    // The tiers are held by value, so each tier is a full PaymentMethodExtraFees inside the
    // vector, not a pointer to one.
    std::optional<std::vector<PaymentMethodExtraFees>> paymentMethodExtraFees;

    static auto keyTable() {
        using R = PaymentMethods;
        return std::tuple{json::field("code", &R::code),
                          json::field("enable", &R::enable),
                          json::field("id", &R::id),
                          json::field("name", &R::name),
                          json::field("selected", &R::selected),
                          json::field("fixedFees", &R::fixedFees),
                          json::field("maxPercentageFees", &R::maxPercentageFees),
                          json::field("minPercentageFees", &R::minPercentageFees),
                          json::field("percentageFees", &R::percentageFees),
                          json::field("balance", &R::balance),
                          json::field("paymentMethodExtraFees", &R::paymentMethodExtraFees)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PaymentMethods);

}  // namespace zidedova
