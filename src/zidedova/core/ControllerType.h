/*
 * Three screen modes, each an enum paired with a RawValues table that gives every case its text.
 * The table is the only link between a case and its text, so adding a case means adding a row and
 * raising the array's declared size to match.
 */
#pragma once
// Modes in which screens run: which sections a form shows, which card flow
// runs, which history a loyalty screen lists.

#include <array>
#include <string_view>
#include <utility>

#include "zidedova/core/RawValue.h"

namespace zidedova {

enum class ControllerType {
    addAddress,
    editAddress,
    shippingAddressAnonymous,
    shippingAddressRegistered,
    paymentMethods,
    paymentWithAddress,
    myPoints,
    createVoucher,
};

template <>
struct RawValues<ControllerType> {
    // Eight rows, one per ControllerType case, in declaration order.
    static constexpr std::array<std::pair<ControllerType, std::string_view>, 8> table{{
        {ControllerType::addAddress, "addAddress"},
        {ControllerType::editAddress, "editAddress"},
        {ControllerType::shippingAddressAnonymous, "shippingAddressAnonymous"},
        {ControllerType::shippingAddressRegistered, "shippingAddressRegistered"},
        {ControllerType::paymentMethods, "paymentMethods"},
        {ControllerType::paymentWithAddress, "paymentWithAddress"},
        {ControllerType::myPoints, "myPoints"},
        {ControllerType::createVoucher, "createVoucher"},
    }};
};

enum class ViewControllerType { addCard, payWithCard, cardTokenizer };

template <>
struct RawValues<ViewControllerType> {
    // The texts are kept exactly as listed: two begin with a capital letter and cardTokenizer does
    // not. Copy a case's text from here rather than deriving it from its name.
    static constexpr std::array<std::pair<ViewControllerType, std::string_view>, 3> table{{
        {ViewControllerType::addCard, "AddCard"},
        {ViewControllerType::payWithCard, "PayWithCard"},
        {ViewControllerType::cardTokenizer, "cardTokenizer"},
    }};
};

enum class HistoryMode { pointsHistory, vouchersHistory };

template <>
struct RawValues<HistoryMode> {
    static constexpr std::array<std::pair<HistoryMode, std::string_view>, 2> table{{
        {HistoryMode::pointsHistory, "pointsHistory"},
        {HistoryMode::vouchersHistory, "vouchersHistory"},
    }};
};

}  // namespace zidedova
