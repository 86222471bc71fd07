#pragma once
// The delivery address as the charge bodies send it: the address text and the
// codes (never the names) of its governorate, city and area.

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

class AddressList;

struct PayWithAddress {
    std::optional<std::string> address;
    std::optional<std::string> governorate;
    std::optional<std::string> city;
    std::optional<std::string> area;
    std::optional<std::string> receiverName;

    PayWithAddress() = default;
    PayWithAddress(std::optional<std::string> address, std::optional<std::string> governorate,
                   std::optional<std::string> city, std::optional<std::string> area,
                   std::optional<std::string> receiverName)
        : address(std::move(address)),
          governorate(std::move(governorate)),
          city(std::move(city)),
          area(std::move(area)),
          receiverName(std::move(receiverName)) {}

    // Every field present: the empty text where the address has no value.
    explicit PayWithAddress(const std::shared_ptr<AddressList>& address);

    static auto keyTable() {
        using M = PayWithAddress;
        return std::tuple{json::field("address", &M::address), json::field("governorate", &M::governorate),
                          json::field("city", &M::city), json::field("area", &M::area),
                          json::field("receiverName", &M::receiverName)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PayWithAddress);

}  // namespace zidedova
