/*
 * Declares the record that the constructor fills from shared state and that the key table maps to
 * JSON. Every member is optional, so a default-constructed record used for decoding starts fully
 * unset.
 */
#pragma once
// The payment initialisation body: which merchant order, customer, items and
// total the coming payment is for. It carries the host's launch signature as
// given and computes none of its own.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/ChargeItemsParamsModel.h"

namespace zidedova {

// Plain data: the two-argument constructor sets every member. Customer name and profile id are the
// exception and can remain unset.
class InitPaymentParams {
public:
    InitPaymentParams() = default;  // for decoding
    // `amount` defaults to 0 when unset; `signature` is stored without change or checking.
    InitPaymentParams(std::optional<double> amount, std::optional<std::string> signature);

    std::optional<std::string> merchantCode;
    std::optional<std::string> merchantRefNum;
    std::optional<std::string> customerProfileId;
    std::optional<std::string> customerMobile;
    std::optional<std::string> customerEmail;
    std::optional<std::string> customerName;
    std::optional<std::string> language;
    std::optional<double> amount;
    std::optional<std::string> signature;
    std::optional<std::string> paymentSource;
    std::optional<std::string> returnUrl;
    std::optional<ChargeItemList> chargeItems;
    // Carried under the JSON key "description", not under its member name.
    std::optional<std::string> payment_description;

    // Each key matches its member name except `payment_description`, which maps to "description".
    static auto keyTable() {
        using M = InitPaymentParams;
        return std::tuple{json::field("merchantCode", &M::merchantCode),
                          json::field("merchantRefNum", &M::merchantRefNum),
                          json::field("customerProfileId", &M::customerProfileId),
                          json::field("customerMobile", &M::customerMobile),
                          json::field("customerEmail", &M::customerEmail),
                          json::field("customerName", &M::customerName),
                          json::field("language", &M::language),
                          json::field("amount", &M::amount),
                          json::field("signature", &M::signature),
                          json::field("paymentSource", &M::paymentSource),
                          json::field("returnUrl", &M::returnUrl),
                          json::field("chargeItems", &M::chargeItems),
                          json::field("description", &M::payment_description)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(InitPaymentParams);

}  // namespace zidedova
