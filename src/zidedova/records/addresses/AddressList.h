#pragma once
// A saved delivery address and the code-and-name pairs that name its parts.

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

// Joins the parts of a composed address line: " $#!$ ".
inline constexpr std::string_view addressPartSeparator = " $#!$ ";

// The one-line address: governorate, city, area, street, building, floor,
// apartment and landmark, an empty part where one is missing.
std::string composeAddressLine(const std::array<std::string, 8>& parts);

// A stored address line cut at its "$#!$" marks, the blanks around each part
// kept; a line with no mark is one part.
std::vector<std::string_view> addressLineParts(std::string_view line);

struct KeyDetails {
    std::optional<int64_t> id;
    std::optional<std::string> code;
    std::optional<std::string> namePrimaryLang;
    std::optional<std::string> nameSecondaryLang;

    // In the configured application language.
    std::string nameToDisplay() const;
    std::string nameToDisplay(const std::optional<std::string>& appLanguage) const;

    static auto keyTable() {
        return std::tuple{json::field("id", &KeyDetails::id), json::field("code", &KeyDetails::code),
                          json::field("namePrimaryLang", &KeyDetails::namePrimaryLang),
                          json::field("nameSecondaryLang", &KeyDetails::nameSecondaryLang)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(KeyDetails);

// Shared by reference: a change through one holder is seen by all.
class AddressList {
public:
    std::optional<bool> isDefault;
    std::optional<int64_t> id;
    std::optional<std::string> address;  // parts joined by "$#!$"
    std::optional<KeyDetails> addressType;
    std::optional<KeyDetails> area;
    std::optional<KeyDetails> city;
    std::optional<KeyDetails> governorate;
    std::optional<KeyDetails> street;
    std::optional<bool> isDefaultAddress;
    std::optional<std::string> receiverName;
    std::optional<std::string> status;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<std::string> receiverMobile;
    std::optional<std::string> type;

    AddressList() = default;

    // Builds an address in memory from the lookup nodes the customer picked.
    // governorate, city, area and street hold std::shared_ptr<Governorate>,
    // <City>, <Area> and <Street>; without a governorate, city and area of
    // those kinds the record stays empty. The names are taken once, in the
    // configured application language.
    static std::shared_ptr<AddressList> create(
        std::optional<bool> isDefault, std::optional<int64_t> id, const std::any& governorate, const std::any& city,
        const std::any& area, const std::any& street, std::optional<bool> isDefaultAddress,
        std::optional<std::string> receiverName, std::optional<double> latitude, std::optional<double> longitude,
        std::optional<std::string> receiverMobile, const std::optional<std::string>& building,
        const std::optional<std::string>& floor, const std::optional<std::string>& apartment,
        const std::optional<std::string>& landmark, std::optional<std::string> addressType);

    // The line with every "$#!$" shown as ",".
    std::string addressToDisplay() const;
    // The line's fourth piece: the street as the address was written (a typed
    // street has no names of its own), without the separators' blanks.
    std::string streetName() const;
    // Parts 4 to 7 of the line, without the blanks of the separators around them.
    std::string building() const;
    std::string floor() const;
    std::string apartment() const;
    std::string landmark() const;

    static auto keyTable() {
        return std::tuple{json::field("isDefault", &AddressList::isDefault),
                          json::field("id", &AddressList::id),
                          json::field("address", &AddressList::address),
                          json::field("addressType", &AddressList::addressType),
                          json::field("area", &AddressList::area),
                          json::field("city", &AddressList::city),
                          json::field("governorate", &AddressList::governorate),
                          json::field("street", &AddressList::street),
                          json::field("default", &AddressList::isDefaultAddress),
                          json::field("receiverName", &AddressList::receiverName),
                          json::field("status", &AddressList::status),
                          json::field("latitude", &AddressList::latitude),
                          json::field("longitude", &AddressList::longitude),
                          json::field("receiverMobile", &AddressList::receiverMobile),
                          json::field("type", &AddressList::type)};
    }

private:
    std::string linePart(size_t index) const;
};
ZIDEDOVA_JSON_DECLARE_RECORD(AddressList);

}  // namespace zidedova
