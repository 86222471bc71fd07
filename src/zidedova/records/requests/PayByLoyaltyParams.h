/*
 * Declares the loyalty charge record that the constructor fills and `keyTable` maps to JSON.
 * Compared with the cash-balance body, it has no card, cvv, 3DS, installment or cash-account
 * members, and no payment source.
 */
#pragma once
// The charge body of an order paid with loyalty points.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/ChargeBodyTypes.h"

namespace zidedova {

class PayByLoyaltyParams {
public:
    // Merchant and customer fields are set through `fillChargeBody` from
    // `ChargeRequestFields::fromSharedState()`.
    std::optional<std::string> merchantCode;
    std::optional<std::string> merchantRefNum;
    std::optional<std::string> customerProfileId;
    std::optional<std::string> customerMobile;
    std::optional<std::string> customerEmail;
    std::optional<std::string> customerName;
    std::optional<std::string> paymentMethod;
    std::optional<double> amount;
    std::optional<std::string> currencyCode;
    std::optional<std::string> payment_description;
    std::optional<ChargeItemList> chargeItems;
    std::optional<std::string> signature;
    // Sent under "selectedShippingAddress".
    std::optional<PayWithAddress> address;
    // A plain member sent under "selectedDeliveryType".
    DeliveryOption deliveryType;
    std::optional<std::string> customerCif;
    std::optional<std::string> branchCode;
    std::optional<std::string> scheduledTime;
    // Points and their money value, as doubles.
    std::optional<double> loyaltyPoints;
    std::optional<double> loyaltyPointsMonetary;
    // A plain member, not optional.
    WalletAccountRecord loyaltyAccount;
    // Sent under "couponValidationRequest".
    CouponRecord voucher;
    // Set to "en-gb" by the constructor, whatever the app language.
    std::optional<std::string> language;
    std::optional<std::string> serviceTypeCode;
    std::optional<std::string> orderPlacementChannel;  // never set

    // Fills the shared charge fields for the "Loyalty" method, then signs them.
    PayByLoyaltyParams(std::optional<double> amount, const DeliveryAddress& address);
    PayByLoyaltyParams() = default;  // for decoding

    // Signs "Loyalty" with the member `amount`.
    std::string generateSignature() const;

    // Every member is listed; `payment_description`, `address`, `deliveryType` and `voucher` go
    // under renamed keys.
    static auto keyTable() {
        using R = PayByLoyaltyParams;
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
                          json::field("selectedShippingAddress", &R::address),
                          json::field("selectedDeliveryType", &R::deliveryType),
                          json::field("customerCif", &R::customerCif),
                          json::field("branchCode", &R::branchCode),
                          json::field("scheduledTime", &R::scheduledTime),
                          json::field("loyaltyPoints", &R::loyaltyPoints),
                          json::field("loyaltyPointsMonetary", &R::loyaltyPointsMonetary),
                          json::field("loyaltyAccount", &R::loyaltyAccount),
                          json::field("couponValidationRequest", &R::voucher),
                          json::field("language", &R::language),
                          json::field("serviceTypeCode", &R::serviceTypeCode),
                          json::field("orderPlacementChannel", &R::orderPlacementChannel)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PayByLoyaltyParams);

}  // namespace zidedova
