/*
 * Declares the enums whose raw values the payment code sends to and reads from the server, each
 * with a RawValues table that rawValue and fromRawValue scan in order, plus two structs of plain
 * text constants. Matching is exact and case-sensitive, so a server text that differs only in case
 * decodes to nothing. The array size written in each table must equal its number of entries,
 * because a larger size still compiles and fills the extra slots with default pairs.
 */
#pragma once
// The fixed vocabularies that the payment code shares: payment-method codes,
// wallet payment ways, the 3-D Secure return address, currency, languages and
// merchant service types.

#include <array>
#include <string_view>
#include <utility>

#include "zidedova/core/RawValue.h"

namespace zidedova {

enum class PaymentMethod {
    dirIvUvado,
    card,
    mWallet,
    valu,
    installment,
    selectedCard,
    loyalty,
    cashOnDelivery,
    cashAccount,
    creditCard,
};

template <>
struct RawValues<PaymentMethod> {
    // Raw values are the server's texts, not the enumerator names: card is sent as "PayUsingCC",
    // selectedCard as "CARD", and creditCard as "Credit Card" with a space; fromRawValue("card")
    // finds nothing.
    static constexpr std::array<std::pair<PaymentMethod, std::string_view>, 10> table{{
        {PaymentMethod::dirIvUvado, "DirIvUvado"},
        {PaymentMethod::card, "PayUsingCC"},
        {PaymentMethod::mWallet, "MWALLET"},
        {PaymentMethod::valu, "VALU"},
        {PaymentMethod::installment, "Installment"},
        {PaymentMethod::selectedCard, "CARD"},
        {PaymentMethod::loyalty, "Loyalty"},
        {PaymentMethod::cashOnDelivery, "CashOnDelivery"},
        {PaymentMethod::cashAccount, "CashAccount"},
        {PaymentMethod::creditCard, "Credit Card"},
    }};
};

enum class WalletPaymentMethods { scanQR, notification, none };

template <>
struct RawValues<WalletPaymentMethods> {
    static constexpr std::array<std::pair<WalletPaymentMethods, std::string_view>, 3> table{{
        {WalletPaymentMethods::scanQR, "scanQR"},
        {WalletPaymentMethods::notification, "sendNotification"},
        {WalletPaymentMethods::none, ""},
    }};
};

enum class PaymentURLs { return3DURL };

template <>
struct RawValues<PaymentURLs> {
    // Agreed with the server: it sends the customer here when 3-D Secure is over.
    static constexpr std::array<std::pair<PaymentURLs, std::string_view>, 1> table{{
        {PaymentURLs::return3DURL, "https://zidedova.io/3d"},
    }};
};

// These are plain constants, not RawValues enums, so rawValue and fromRawValue do not apply to
// them.
struct Currency {
    static constexpr std::string_view egp = "EGP";
};

struct AppLanguage {
    static constexpr std::string_view English = "EN";
    // Arabic carries a region; textLanguageOf cuts "ar-eg" to "ar" for the component's texts.
    static constexpr std::string_view Arabic = "ar-eg";
};

enum class ServiceTypeCode { pickup, delivery, dineIn };

template <>
struct RawValues<ServiceTypeCode> {
    // dineIn is sent as "DINING_IN", not as its name in upper case.
    static constexpr std::array<std::pair<ServiceTypeCode, std::string_view>, 3> table{{
        {ServiceTypeCode::pickup, "PICKUP"},
        {ServiceTypeCode::delivery, "DELIVERY"},
        {ServiceTypeCode::dineIn, "DINING_IN"},
    }};
};

}  // namespace zidedova
