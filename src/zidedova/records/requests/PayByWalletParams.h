/*
 * Declares the wallet charge record that the constructor fills and `keyTable` maps to JSON. Every
 * member is listed in the table, including the CIF and branch fields.
 */
#pragma once
// The charge body of a mobile-wallet payment, by notification to a wallet
// number or by QR code (no wallet number).

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/ChargeBodyTypes.h"

namespace zidedova {

class PayByWalletParams {
public:
    std::optional<std::string> merchantCode;
    std::optional<std::string> merchantRefNum;
    std::optional<std::string> customerProfileId;
    std::optional<std::string> paymentMethod;
    std::optional<std::string> customerName;
    std::optional<std::string> customerMobile;
    std::optional<std::string> customerEmail;
    std::optional<double> amount;
    std::optional<std::string> currencyCode;
    std::optional<std::string> payment_description;
    std::optional<std::string> language;
    std::optional<ChargeItemList> chargeItems;
    std::optional<std::string> signature;
    // Unset when no wallet number is given.
    std::optional<std::string> debitMobileWalletNo;
    std::optional<PayWithAddress> address;
    // A plain member sent under "selectedDeliveryType".
    DeliveryOption deliveryType;
    std::optional<std::string> customerCif;
    std::optional<std::string> branchCode;
    std::optional<std::string> scheduledTime;
    // Set to "SDK_IOS" by the constructor after signing.
    std::optional<std::string> paymentSource;

    // `walletNumber` goes into both the signature and `debitMobileWalletNo`.
    PayByWalletParams(std::optional<std::string> walletNumber, std::optional<double> amount,
                      const DeliveryAddress& address);
    // Leaves every optional unset.
    PayByWalletParams() = default;  // for decoding

    // Signs "MWALLET" with the member `amount` and the wallet number, or the empty text when there
    // is none.
    std::string generateSignature(const std::optional<std::string>& walletNumber) const;

    // `payment_description` is sent as "description" and `address` as "selectedShippingAddress".
    static auto keyTable() {
        using R = PayByWalletParams;
        return std::tuple{json::field("merchantCode", &R::merchantCode),
                          json::field("merchantRefNum", &R::merchantRefNum),
                          json::field("customerProfileId", &R::customerProfileId),
                          json::field("paymentMethod", &R::paymentMethod),
                          json::field("customerName", &R::customerName),
                          json::field("customerMobile", &R::customerMobile),
                          json::field("customerEmail", &R::customerEmail),
                          json::field("amount", &R::amount),
                          json::field("description", &R::payment_description),
                          json::field("language", &R::language),
                          json::field("chargeItems", &R::chargeItems),
                          json::field("debitMobileWalletNo", &R::debitMobileWalletNo),
                          json::field("signature", &R::signature),
                          json::field("currencyCode", &R::currencyCode),
                          json::field("selectedShippingAddress", &R::address),
                          json::field("selectedDeliveryType", &R::deliveryType),
                          json::field("customerCif", &R::customerCif),
                          json::field("branchCode", &R::branchCode),
                          json::field("scheduledTime", &R::scheduledTime),
                          json::field("paymentSource", &R::paymentSource)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PayByWalletParams);

}  // namespace zidedova
