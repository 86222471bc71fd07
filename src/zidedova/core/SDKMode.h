/*
 * Names the framework's screens and pairs each with the text it is known by, through RawValues
 * tables.
 */
#pragma once
// Public names of the framework's screens.

#include <array>
#include <string_view>
#include <utility>

#include "zidedova/core/RawValue.h"

namespace zidedova {

enum class SDKMode {
    addCard,
    choosePaymentMethod,
    addressManager,
    listAddresses,
    addAddress,
    savedCards,
    cartDetails,
    addressShipping,
    myPoints,
    createVoucher,
    selectAddress,
};

template <>
struct RawValues<SDKMode> {
    // Eleven entries, one per SDKMode case in declaration order. The texts are written out as they
    // stand rather than derived from the case names: some are lower-case ("myPoints"), some end in
    // "ViewController".
    static constexpr std::array<std::pair<SDKMode, std::string_view>, 11> table{{
        {SDKMode::addCard, "AddCardViewController"},
        {SDKMode::choosePaymentMethod, "ChoosePaymentMethod"},
        {SDKMode::addressManager, "AddressManager"},
        {SDKMode::listAddresses, "ListAddresses"},
        {SDKMode::addAddress, "addAddress"},
        {SDKMode::savedCards, "SavedCardsViewController"},
        {SDKMode::cartDetails, "CartDetailsViewController"},
        {SDKMode::addressShipping, "AddressShipping"},
        {SDKMode::myPoints, "myPoints"},
        {SDKMode::createVoucher, "CreateVoucher"},
        {SDKMode::selectAddress, "selectAddress"},
    }};
};

enum class ViewType { addCard };

template <>
struct RawValues<ViewType> {
    // The single ViewType case maps to "AddCardView", which differs from addCard's
    // "AddCardViewController" above.
    static constexpr std::array<std::pair<ViewType, std::string_view>, 1> table{{{ViewType::addCard, "AddCardView"}}};
};

}  // namespace zidedova
