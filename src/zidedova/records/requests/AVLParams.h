/*
 * Declares the wallet-transfer charge body and its two list entry types. CustomProperty and
 * extraBillingAccKeys are key/value pairs with required string members. In AVLParams every field
 * is optional, so a field the constructor leaves unset stays out of the body. The constructor in
 * the source file fills the record from the shared state and the card, and keyTable fixes each
 * JSON key.
 */
#pragma once
// The card charge that pays money into a beneficiary's wallet; its custom
// properties mark it as such a transfer.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/ChargeBodyTypes.h"

namespace zidedova {

// One key/value pair in customProperties; both members are plain strings, never absent.
struct CustomProperty {
    std::string key;
    std::string value;

    static auto keyTable() {
        return std::tuple{json::field("key", &CustomProperty::key), json::field("value", &CustomProperty::value)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CustomProperty);

// An entry of the list of the same name in AVLParams; the constructor always leaves that list
// empty.
struct extraBillingAccKeys {
    std::string code;
    std::string value;

    static auto keyTable() {
        return std::tuple{json::field("code", &extraBillingAccKeys::code),
                          json::field("value", &extraBillingAccKeys::value)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(extraBillingAccKeys);

class AVLParams {
public:
    std::optional<std::string> merchantCode;
    std::optional<std::string> merchantRefNum;
    // Starts as the empty text even in a default-built record.
    std::optional<std::string> customerProfileId = std::string();
    std::optional<std::string> cardNumber;
    std::optional<std::string> cardExpiryYear;
    std::optional<std::string> cardExpiryMonth;
    std::optional<std::string> cvv;
    std::optional<std::string> customerMobile;
    std::optional<std::string> customerEmail;
    std::optional<std::string> paymentMethod;
    std::optional<double> amount;
    std::optional<std::string> currencyCode;
    // Written under the JSON key "description", not under the member name.
    std::optional<std::string> payment_description;
    std::optional<ChargeItemList> chargeItems;
    std::optional<std::string> signature;
    std::optional<std::vector<CustomProperty>> customProperties;
    // The type is qualified because this member takes the same name as the type.
    std::optional<std::vector<zidedova::extraBillingAccKeys>> extraBillingAccKeys;
    std::optional<std::string> returnUrl;
    // The constructor either sets this to true or leaves it unset; it never sets it to false.
    std::optional<bool> enable3DS;
    // Set only to false, and only together with enable3DS and returnUrl.
    std::optional<bool> authCaptureModePayment;
    std::optional<std::string> language;

    AVLParams(const std::optional<SavedCard>& card, std::optional<bool> enable3DS, std::optional<double> amount,
              std::optional<std::string> senderName, std::optional<std::string> transactionPurpose,
              std::optional<std::string> beneficiaryName, std::optional<std::string> beneficiaryWalletNumber);
    AVLParams() = default;  // for decoding

    // Always covers the fixed return URL, whether or not the body carries it.
    std::string generateSignature(const std::optional<SavedCard>& card, std::optional<double> amount) const;

    // Keys equal the member names, except payment_description, which is written as "description".
    static auto keyTable() {
        using R = AVLParams;
        return std::tuple{json::field("merchantCode", &R::merchantCode),
                          json::field("merchantRefNum", &R::merchantRefNum),
                          json::field("customerProfileId", &R::customerProfileId),
                          json::field("cardNumber", &R::cardNumber),
                          json::field("cardExpiryYear", &R::cardExpiryYear),
                          json::field("cardExpiryMonth", &R::cardExpiryMonth),
                          json::field("cvv", &R::cvv),
                          json::field("customerMobile", &R::customerMobile),
                          json::field("customerEmail", &R::customerEmail),
                          json::field("paymentMethod", &R::paymentMethod),
                          json::field("amount", &R::amount),
                          json::field("currencyCode", &R::currencyCode),
                          json::field("description", &R::payment_description),
                          json::field("chargeItems", &R::chargeItems),
                          json::field("signature", &R::signature),
                          json::field("customProperties", &R::customProperties),
                          json::field("extraBillingAccKeys", &R::extraBillingAccKeys),
                          json::field("returnUrl", &R::returnUrl),
                          json::field("enable3DS", &R::enable3DS),
                          json::field("authCaptureModePayment", &R::authCaptureModePayment),
                          json::field("language", &R::language)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(AVLParams);

}  // namespace zidedova
