/*
 * Declares the fields that the cash-on-delivery and reference-number bodies share, together with
 * their JSON key bindings. A body fills these fields through fillCashChargeBody and signs them
 * before the customer name, language and later fields are set. The bindings from sharedKeys give
 * the wire order, which is not the declaration order.
 */
#pragma once
// The fields and keys, in their order, that the cash-on-delivery and the
// reference-number bodies share; each adds one key of its own at the end.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/ChargeBodyTypes.h"

namespace zidedova {

class CashChargeFields {
public:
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
    std::optional<PayWithAddress> address;
    // Null unless the merchant's service type is delivery and the chosen courier has an option;
    // sent as "selectedDeliveryType".
    DeliveryOption deliveryType;
    std::optional<std::string> language;
    std::optional<std::string> branchCode;
    std::optional<std::string> serviceTypeCode;
    std::optional<std::string> customerCif;
    std::optional<std::string> scheduledTime;
    // The coupon held by the loyalty state, shared rather than copied; null means no coupon, and
    // it goes out under "couponValidationRequest".
    CouponRecord voucher;

protected:
    // Protected, so only classes deriving from this one reach it; "customerName" comes after
    // "selectedDeliveryType" here although it is declared earlier, and the payment description
    // goes out as "description".
    static auto sharedKeys() {
        using R = CashChargeFields;
        return std::tuple{json::field("merchantCode", &R::merchantCode),
                          json::field("merchantRefNum", &R::merchantRefNum),
                          json::field("customerProfileId", &R::customerProfileId),
                          json::field("customerMobile", &R::customerMobile),
                          json::field("customerEmail", &R::customerEmail),
                          json::field("paymentMethod", &R::paymentMethod),
                          json::field("amount", &R::amount),
                          json::field("currencyCode", &R::currencyCode),
                          json::field("description", &R::payment_description),
                          json::field("chargeItems", &R::chargeItems),
                          json::field("signature", &R::signature),
                          json::field("selectedShippingAddress", &R::address),
                          json::field("selectedDeliveryType", &R::deliveryType),
                          json::field("customerName", &R::customerName),
                          json::field("language", &R::language),
                          json::field("serviceTypeCode", &R::serviceTypeCode),
                          json::field("branchCode", &R::branchCode),
                          json::field("customerCif", &R::customerCif),
                          json::field("scheduledTime", &R::scheduledTime),
                          json::field("couponValidationRequest", &R::voucher)};
    }
};

}  // namespace zidedova
