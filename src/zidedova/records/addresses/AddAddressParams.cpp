/*
 * Builds the add-or-edit address body from the governorate, city, area and street lookup nodes the
 * customer picked, and defines the JSON coding of that body and of the records it carries. Names
 * are read once, in the configured application language, and joined into one separated line by
 * composeAddressLine. Each picked place travels only as its id and code.
 */
#include "zidedova/records/addresses/AddAddressParams.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Governorate.h"

namespace zidedova {

namespace {

// Turns a lookup node into its id/code pair; a node without an id sends "0". For example, id 12
// and code "C1" give {"12", "C1"}.
template <class Node>
AddressTypee placePair(const Node& node) {
    return AddressTypee{node.id ? std::to_string(*node.id) : "0", node.code};
}

}  // namespace

std::shared_ptr<AddAddressParams> AddAddressParams::create(
    const std::any& governorate, const std::any& city, const std::any& area, const std::any& street,
    const std::optional<std::string>& building, const std::optional<std::string>& floor,
    const std::optional<std::string>& apartment, const std::optional<std::string>& landmark,
    std::optional<std::string> receiverName, std::optional<std::string> receiverMobile, bool isDefaultAddress,
    std::optional<std::string> addressTypeCode, std::optional<std::string> addressTypeId,
    std::optional<int64_t> addressId) {
    const auto appLanguage = RazuzSDKConfigurationManager::shared().appLanguage;
    auto record = std::make_shared<AddAddressParams>();
    auto governorateNode = lookupNode<Governorate>(governorate);
    auto cityNode = lookupNode<City>(city);
    auto areaNode = lookupNode<Area>(area);
    auto streetNode = lookupNode<Street>(street);
    // If any of the four is missing or of another kind, the record comes back with every field
    // unset rather than as null.
    if (!governorateNode || !cityNode || !areaNode || !streetNode) return record;

    record->address =
        composeAddressLine({governorateNode->nameToDisplay(appLanguage), cityNode->nameToDisplay(appLanguage),
                            areaNode->nameToDisplay(appLanguage), streetNode->nameToDisplay(appLanguage),
                            building.value_or(""), floor.value_or(""), apartment.value_or(""), landmark.value_or("")});
    // The address type pair is taken as given, so its id and code may each be absent.
    record->addressTypee = AddressTypee{std::move(addressTypeId), std::move(addressTypeCode)};
    record->area = placePair(*areaNode);
    record->city = placePair(*cityNode);
    record->governorate = placePair(*governorateNode);
    record->street = placePair(*streetNode);
    // create puts building, floor, apartment and landmark only into the line, and leaves latitude,
    // longitude and addressType unset.
    record->isDefaultAddress = isDefaultAddress;
    record->receiverName = std::move(receiverName);
    record->mobilePhoneNumber = std::move(receiverMobile);
    // Only a present, non-negative id is set; -1 or no id leaves addressId unset.
    if (addressId && *addressId >= 0) record->addressId = addressId;
    return record;
}

ZIDEDOVA_JSON_DEFINE_RECORD(AddressTypee)
ZIDEDOVA_JSON_DEFINE_RECORD(AddressType)
ZIDEDOVA_JSON_DEFINE_RECORD(AddAddressParams)

}  // namespace zidedova
