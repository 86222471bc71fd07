/*
 * Declares the cash-balance charge record: the cash-on-delivery fields plus loyalty redemption and
 * wallet accounts. The constructor fills it through `fillChargeBody`, signs it, then adds the
 * channel and the cash account. `keyTable` lists every member, several under server names that
 * differ from the member names.
 */
#pragma once
// The charge body of an order paid from the customer's cash balance.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/ChargeBodyTypes.h"

namespace zidedova {

class PayByCashAccountParams {
public:
    std::optional<std::string> merchantCode;
    std::optional<std::string> merchantRefNum;
    std::optional<std::string> customerProfileId;
    // Set by the constructor to "CashAccount" through `fillChargeBody`; the same text is signed.
    std::optional<std::string> paymentMethod;
    std::optional<std::string> cardToken;
    std::optional<std::string> cvv;
    std::optional<std::string> customerName;
    std::optional<std::string> customerMobile;
    std::optional<std::string> customerEmail;
    std::optional<double> amount;
    std::optional<std::string> payment_description;
    std::optional<std::string> language;
    std::optional<std::string> currencyCode;
    std::optional<std::string> signature;
    std::optional<ChargeItemList> chargeItems;
    // A number, unlike the string fields around it.
    std::optional<int64_t> installmentPlanId;
    // A plain member rather than an optional, so it is false until something sets it.
    bool enable3DS = false;
    // The server reads an integer here, unlike the card bodies' boolean.
    int64_t authCaptureModePayment = 0;
    std::optional<std::string> returnUrl;
    // Sent under "selectedShippingAddress".
    std::optional<PayWithAddress> address;
    // A plain value sent under "selectedDeliveryType"; it is not optional.
    DeliveryOption deliveryType;
    std::optional<std::string> customerCif;
    std::optional<std::string> branchCode;
    std::optional<std::string> scheduledTime;
    // Points to redeem and their money value, both as doubles.
    std::optional<double> loyaltyPoints;
    std::optional<double> loyaltyPointsMonetary;
    WalletAccountRecord loyaltyAccount;
    // Taken from `LoyaltyInfo::shared().customerInfo->cashBalanceAccount()` when customer info
    // exists; otherwise it keeps its default value.
    WalletAccountRecord cashAccount;
    std::optional<std::string> serviceTypeCode;
    // Sent under "couponValidationRequest".
    CouponRecord voucher;
    // Set to "app" after signing.
    std::optional<std::string> orderPlacementChannel;

    // As the cash-on-delivery body, plus the points to redeem and the
    // customer's points and cash-balance accounts from the loyalty state.
    PayByCashAccountParams(std::optional<double> amount, const DeliveryAddress& address);
    // Leaves every optional unset and the plain members at their defaults.
    PayByCashAccountParams() = default;  // for decoding

    // Signs the method name "CashAccount" with the member `amount`, so it must run after
    // `fillChargeBody` has filled the record.
    std::string generateSignature() const;

    // Renamed keys: `payment_description` → "description", `address` → "selectedShippingAddress",
    // `deliveryType` → "selectedDeliveryType", `voucher` → "couponValidationRequest".
    static auto keyTable() {
        using R = PayByCashAccountParams;
        return std::tuple{json::field("merchantCode", &R::merchantCode),
                          json::field("merchantRefNum", &R::merchantRefNum),
                          json::field("customerProfileId", &R::customerProfileId),
                          json::field("cardToken", &R::cardToken),
                          json::field("customerMobile", &R::customerMobile),
                          json::field("customerEmail", &R::customerEmail),
                          json::field("paymentMethod", &R::paymentMethod),
                          json::field("amount", &R::amount),
                          json::field("currencyCode", &R::currencyCode),
                          json::field("description", &R::payment_description),
                          json::field("signature", &R::signature),
                          json::field("chargeItems", &R::chargeItems),
                          json::field("installmentPlanId", &R::installmentPlanId),
                          json::field("cvv", &R::cvv),
                          json::field("enable3DS", &R::enable3DS),
                          json::field("customerName", &R::customerName),
                          json::field("language", &R::language),
                          json::field("authCaptureModePayment", &R::authCaptureModePayment),
                          json::field("returnUrl", &R::returnUrl),
                          json::field("selectedShippingAddress", &R::address),
                          json::field("selectedDeliveryType", &R::deliveryType),
                          json::field("customerCif", &R::customerCif),
                          json::field("branchCode", &R::branchCode),
                          json::field("scheduledTime", &R::scheduledTime),
                          json::field("loyaltyPoints", &R::loyaltyPoints),
                          json::field("loyaltyPointsMonetary", &R::loyaltyPointsMonetary),
                          json::field("loyaltyAccount", &R::loyaltyAccount),
                          json::field("serviceTypeCode", &R::serviceTypeCode),
                          json::field("couponValidationRequest", &R::voucher),
                          json::field("cashAccount", &R::cashAccount),
                          json::field("orderPlacementChannel", &R::orderPlacementChannel)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PayByCashAccountParams);

}  // namespace zidedova
