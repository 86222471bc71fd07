/*
 * Declares the request body that adds or edits an address, together with the id/code and
 * named-type records it uses. Each is coded to JSON through its keyTable of key names and members.
 * create fills the body from picked lookup nodes. Several JSON keys differ from the member names,
 * so the tables, not the members, fix what is sent.
 */
#pragma once
// The body that adds an address to the customer's address book or edits one.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

// An id/code pair naming a picked place or the address type.
struct AddressTypee {
    // Ids travel as text here, while the lookup nodes hold them as integers.
    std::optional<std::string> id;
    std::optional<std::string> code;

    static auto keyTable() {
        return std::tuple{json::field("id", &AddressTypee::id), json::field("code", &AddressTypee::code)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(AddressTypee);

// An address type with names in the primary and secondary language; AddAddressParams itself
// carries only an id/code pair, not this record.
class AddressType {
public:
    std::optional<std::string> id;
    std::optional<std::string> code;
    std::optional<std::string> namePrimaryLang;
    std::optional<std::string> nameSecondaryLang;

    static auto keyTable() {
        return std::tuple{json::field("id", &AddressType::id), json::field("code", &AddressType::code),
                          json::field("namePrimaryLang", &AddressType::namePrimaryLang),
                          json::field("nameSecondaryLang", &AddressType::nameSecondaryLang)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(AddressType);

class AddAddressParams {
public:
    // create leaves latitude and longitude unset.
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<AddressTypee> city;
    std::optional<AddressTypee> area;
    std::optional<AddressTypee> street;
    // create writes building, floor and apartment only into address and leaves these members
    // unset.
    std::optional<std::string> building;
    std::optional<std::string> floor;
    std::optional<std::string> apartment;
    std::optional<std::string> landmark;  // travels only inside `address`
    std::optional<std::string> receiverName;
    std::optional<std::string> mobilePhoneNumber;
    std::optional<bool> isDefaultAddress;
    // Sent under "address_type", apart from addressTypee, which goes under "addressType"; create
    // sets only addressTypee.
    std::optional<std::string> addressType;
    // Sent under the key "id"; create sets it only when the value is non-negative.
    std::optional<int64_t> addressId;
    std::optional<AddressTypee> governorate;
    // The composed line from composeAddressLine, with its parts joined by the separator.
    std::optional<std::string> address;
    std::optional<AddressTypee> addressTypee;

    // governorate, city, area and street hold std::shared_ptr<Governorate>,
    // <City>, <Area> and <Street>; when one is missing or of another kind the
    // record stays empty. The names are taken in the configured application
    // language. A negative addressId is not sent.
    static std::shared_ptr<AddAddressParams> create(
        const std::any& governorate, const std::any& city, const std::any& area, const std::any& street,
        const std::optional<std::string>& building, const std::optional<std::string>& floor,
        const std::optional<std::string>& apartment, const std::optional<std::string>& landmark,
        std::optional<std::string> receiverName, std::optional<std::string> receiverMobile, bool isDefaultAddress,
        std::optional<std::string> addressTypeCode, std::optional<std::string> addressTypeId,
        std::optional<int64_t> addressId);

    // Keys and members differ for mobilePhoneNumber ("receiverMobile"), isDefaultAddress
    // ("isDefault"), addressId ("id") and the two address types. Renaming a key here changes what
    // the server receives.
    static auto keyTable() {
        return std::tuple{json::field("latitude", &AddAddressParams::latitude),
                          json::field("longitude", &AddAddressParams::longitude),
                          json::field("city", &AddAddressParams::city),
                          json::field("area", &AddAddressParams::area),
                          json::field("street", &AddAddressParams::street),
                          json::field("building", &AddAddressParams::building),
                          json::field("floor", &AddAddressParams::floor),
                          json::field("apartment", &AddAddressParams::apartment),
                          json::field("receiverName", &AddAddressParams::receiverName),
                          json::field("receiverMobile", &AddAddressParams::mobilePhoneNumber),
                          json::field("isDefault", &AddAddressParams::isDefaultAddress),
                          json::field("address_type", &AddAddressParams::addressType),
                          json::field("id", &AddAddressParams::addressId),
                          json::field("governorate", &AddAddressParams::governorate),
                          json::field("address", &AddAddressParams::address),
                          json::field("addressType", &AddAddressParams::addressTypee)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(AddAddressParams);

}  // namespace zidedova
