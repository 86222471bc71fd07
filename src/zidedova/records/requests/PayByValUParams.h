/*
 * Declares the lender charge record and its nested bill data, both coded to JSON through their key
 * tables. The constructor fills the top-level fields, then builds `ValUBillData` separately and
 * stores it as an optional.
 */
#pragma once
// The charge body of a payment through the installment lender, with the
// chosen plan and the one-time password in its bill data.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/ChargeBodyTypes.h"

namespace zidedova {

// The nested bill sent under "valUBillData". Every member is optional, so an unset tenure or
// password stays unset.
struct ValUBillData {
    std::optional<int64_t> tenure;
    std::optional<double> amountPaid;
    std::optional<std::string> otpValue;
    std::optional<std::string> orderRefNo;
    std::optional<std::string> customerCode;
    // Sent under the key "transactionId", with a lower-case "d".
    std::optional<std::string> transactionID;
    std::optional<std::string> purchaseDesc;

    // The keys follow their own order rather than member order; only `transactionID` is renamed.
    static auto keyTable() {
        using R = ValUBillData;
        return std::tuple{json::field("tenure", &R::tenure),
                          json::field("otpValue", &R::otpValue),
                          json::field("orderRefNo", &R::orderRefNo),
                          json::field("customerCode", &R::customerCode),
                          json::field("transactionId", &R::transactionID),
                          json::field("amountPaid", &R::amountPaid),
                          json::field("purchaseDesc", &R::purchaseDesc)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(ValUBillData);

// Its profile-id member uses a capital "ID" but is sent as "customerProfileId".
class PayByValUParams {
public:
    std::optional<std::string> merchantCode;
    std::optional<std::string> merchantRefNum;
    std::optional<std::string> customerProfileID;
    std::optional<std::string> customerMobile;
    std::optional<std::string> customerEmail;
    std::optional<std::string> customerName;
    std::optional<std::string> paymentMethod;
    std::optional<double> amount;
    std::optional<std::string> currencyCode;
    // Sent under "description".
    std::optional<std::string> valUPaymentParamsDescription;
    std::optional<ChargeItemList> chargeItems;
    // The same code also appears in the bill data as "customerCode".
    std::optional<std::string> valuCustomerCode;
    std::optional<ValUBillData> valUBillData;
    std::optional<std::string> language;
    std::optional<std::string> signature;
    std::optional<PayWithAddress> address;
    // A plain member sent under "selectedDeliveryType".
    DeliveryOption deliveryType;
    // Held but never sent: the lender charge carries no CIF or branch.
    std::optional<std::string> customerCif;
    std::optional<std::string> branchCode;
    // Sent, unlike the CIF and branch fields above.
    std::optional<std::string> scheduledTime;

    // `installments` is the plan reply the checkout holds; of `plan` only the tenure is read.
    PayByValUParams(const std::string& valuCustomerCode, const LenderPlansReply& installments,
                    const std::optional<LenderPlan>& plan, std::optional<std::string> otp, std::optional<double> amount,
                    const DeliveryAddress& address);
    // Leaves every optional unset.
    PayByValUParams() = default;  // for decoding

    // Signs "VALU" with the member `amount` and the given code as an extra value.
    std::string generateSignature(const std::string& valuCustomerCode) const;

    // All members except `customerCif` and `branchCode` are listed; `address` is sent as
    // "selectedShippingAddress".
    static auto keyTable() {
        using R = PayByValUParams;
        return std::tuple{json::field("merchantCode", &R::merchantCode),
                          json::field("merchantRefNum", &R::merchantRefNum),
                          json::field("customerProfileId", &R::customerProfileID),
                          json::field("customerMobile", &R::customerMobile),
                          json::field("customerEmail", &R::customerEmail),
                          json::field("customerName", &R::customerName),
                          json::field("paymentMethod", &R::paymentMethod),
                          json::field("amount", &R::amount),
                          json::field("currencyCode", &R::currencyCode),
                          json::field("description", &R::valUPaymentParamsDescription),
                          json::field("chargeItems", &R::chargeItems),
                          json::field("valuCustomerCode", &R::valuCustomerCode),
                          json::field("valUBillData", &R::valUBillData),
                          json::field("language", &R::language),
                          json::field("signature", &R::signature),
                          json::field("selectedShippingAddress", &R::address),
                          json::field("selectedDeliveryType", &R::deliveryType),
                          json::field("scheduledTime", &R::scheduledTime)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PayByValUParams);

}  // namespace zidedova
