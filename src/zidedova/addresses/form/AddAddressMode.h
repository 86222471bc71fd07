#pragma once
// Who fills the address form, and the validation failures it raises.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "zidedova/core/RawValue.h"

namespace zidedova {

// A registered customer saves on the server; an anonymous one keeps the
// address in memory.
enum class AddAddressMode { registerCustomer, anonymousCustomer };

template <>
struct RawValues<AddAddressMode> {
    static constexpr std::array<std::pair<AddAddressMode, int64_t>, 2> table{{
        {AddAddressMode::registerCustomer, 0},
        {AddAddressMode::anonymousCustomer, 1},
    }};
};

// Each raw value is also the localisation key of its message.
enum class AddressErrorMessages {
    lcoationNotFetched,
    emptyGovernorate,
    emptyCity,
    emptyArea,
    emptyStreet,
    emptyBuilding,
    emptyFloor,
    emptyApartment,
    emptyLandmark,
    emptyFullName,
    emptyMobileNumber,
    emptyAddressType,
    emptyCourier,
    emptyDeliveryType,
};

template <>
struct RawValues<AddressErrorMessages> {
    static constexpr std::array<std::pair<AddressErrorMessages, std::string_view>, 14> table{{
        {AddressErrorMessages::lcoationNotFetched, "lcoationNotFetched"},
        {AddressErrorMessages::emptyGovernorate, "emptyGovernorate"},
        {AddressErrorMessages::emptyCity, "emptyCity"},
        {AddressErrorMessages::emptyArea, "emptyArea"},
        {AddressErrorMessages::emptyStreet, "emptyStreet"},
        {AddressErrorMessages::emptyBuilding, "emptyBuilding"},
        {AddressErrorMessages::emptyFloor, "emptyFloor"},
        {AddressErrorMessages::emptyApartment, "emptyApartment"},
        {AddressErrorMessages::emptyLandmark, "emptyLandmark"},
        {AddressErrorMessages::emptyFullName, "emptyFullName"},
        {AddressErrorMessages::emptyMobileNumber, "emptyMobileNumber"},
        {AddressErrorMessages::emptyAddressType, "emptyAddressType"},
        {AddressErrorMessages::emptyCourier, "emptyCourier"},
        {AddressErrorMessages::emptyDeliveryType, "emptyDeliveryType"},
    }};
};

}  // namespace zidedova
