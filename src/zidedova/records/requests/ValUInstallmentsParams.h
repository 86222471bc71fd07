/*
 * Declares the ValU plan-inquiry request as seventeen optional fields, a signing constructor and a
 * key table. The constructor fills the charge fields, signs them and then stores the customer
 * code. The default constructor leaves every field absent so the decoder can fill them. keyTable
 * pairs each member with its JSON name, and the macro at the end declares the record to the JSON
 * layer, pairing with the definition in the source.
 */
#pragma once
// Asks the installment lender which plans it offers for the order.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/ChargeBodyTypes.h"

namespace zidedova {

class ValUInstallmentsParams {
public:
    std::optional<std::string> merchantCode;
    std::optional<std::string> merchantRefNum;
    std::optional<std::string> customerProfileId;
    std::optional<std::string> customerMobile;
    std::optional<std::string> customerEmail;
    std::optional<std::string> customerName;
    std::optional<std::string> paymentMethod;
    // generateSignature reads this member rather than the constructor argument, so changing it
    // after construction leaves signature stale until a new signature is generated and stored.
    std::optional<double> amount;
    std::optional<std::string> currencyCode;
    std::optional<std::string> payment_description;
    std::optional<ChargeItemList> chargeItems;
    // Set once by the constructor; nothing here recomputes it when other fields change.
    std::optional<std::string> signature;
    std::optional<std::string> valuCustomerCode;
    std::optional<std::string> language;
    std::optional<std::string> customerCif;
    std::optional<std::string> branchCode;
    std::optional<std::string> scheduledTime;

    ValUInstallmentsParams(const std::string& valuCustomerCode, std::optional<double> amount);
    ValUInstallmentsParams() = default;  // for decoding

    // The same parts as the lender charge's, so both carry one signature.
    std::string generateSignature(const std::string& valuCustomerCode) const;

    // payment_description is sent under the key "description", and every other member uses its own
    // name. Renaming a member therefore leaves the wire key alone, but editing a string here
    // changes it.
    static auto keyTable() {
        using R = ValUInstallmentsParams;
        return std::tuple{json::field("merchantCode", &R::merchantCode),
                          json::field("merchantRefNum", &R::merchantRefNum),
                          json::field("customerProfileId", &R::customerProfileId),
                          json::field("customerMobile", &R::customerMobile),
                          json::field("customerEmail", &R::customerEmail),
                          json::field("customerName", &R::customerName),
                          json::field("paymentMethod", &R::paymentMethod),
                          json::field("amount", &R::amount),
                          json::field("currencyCode", &R::currencyCode),
                          json::field("description", &R::payment_description),
                          json::field("chargeItems", &R::chargeItems),
                          json::field("signature", &R::signature),
                          json::field("valuCustomerCode", &R::valuCustomerCode),
                          json::field("language", &R::language),
                          json::field("customerCif", &R::customerCif),
                          json::field("branchCode", &R::branchCode),
                          json::field("scheduledTime", &R::scheduledTime)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(ValUInstallmentsParams);

}  // namespace zidedova
