#pragma once
// Asks which couriers can deliver the current cart, and at what cost.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/ChargeBodyTypes.h"

namespace zidedova {

class FindCourierParams {
public:
    std::optional<std::string> merchantAccountNumber;
    std::optional<std::string> language;
    std::optional<ChargeItemList> billItems;
    std::optional<std::string> governorateCode;
    std::optional<std::string> branchCode;
    std::optional<std::string> serviceTypeCode;
    std::optional<double> orderAmount;

    // `address` gives the governorate of a delivery.
    explicit FindCourierParams(const DeliveryAddress& address);
    FindCourierParams() = default;  // for decoding

    // Unit amount (the original price when there is one) × quantity of every
    // item priced above 0, plus its add-ons at any depth.
    static double calculateOrderAmount(const std::optional<ChargeItemList>& items);

    // The body as the request parameters of the courier searches; none when
    // it has no JSON form (a number JSON cannot carry).
    std::optional<json::Json> toDictionary() const;

    static auto keyTable() {
        using R = FindCourierParams;
        return std::tuple{json::field("merchantAccountNumber", &R::merchantAccountNumber),
                          json::field("language", &R::language),
                          json::field("billItems", &R::billItems),
                          json::field("governorateCode", &R::governorateCode),
                          json::field("branchCode", &R::branchCode),
                          json::field("serviceTypeCode", &R::serviceTypeCode),
                          json::field("orderAmount", &R::orderAmount)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(FindCourierParams);

}  // namespace zidedova
