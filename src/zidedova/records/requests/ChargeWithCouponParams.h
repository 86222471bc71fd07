/*
 * Declares a charge body that holds its coupon by value, together with its JSON key bindings. Here
 * the wire order matches the declaration order. Unlike the cash bodies, it carries no language or
 * service type, and it adds an order placement channel at the end.
 */
#pragma once
// A charge body that carries a coupon record: declared with its JSON form, not
// built or sent by the component.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/ChargeBodyTypes.h"

namespace zidedova {

class ChargeWithCouponParams {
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
    // Held by value as an optional, not as a shared pointer like the cash bodies' coupon; sent as
    // "couponValidationRequest".
    std::optional<CouponValidationRequestModel> coupon;
    std::optional<PayWithAddress> address;
    // A shared delivery option; null means none.
    DeliveryOption deliveryType;
    std::optional<std::string> customerCif;
    std::optional<std::string> branchCode;
    std::optional<std::string> scheduledTime;
    // Appears in no other charge body shown; it is the last key on the wire.
    std::optional<std::string> orderPlacementChannel;

    // Each field has a key, and the payment description goes out as "description".
    static auto keyTable() {
        using R = ChargeWithCouponParams;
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
                          json::field("couponValidationRequest", &R::coupon),
                          json::field("selectedShippingAddress", &R::address),
                          json::field("selectedDeliveryType", &R::deliveryType),
                          json::field("customerCif", &R::customerCif),
                          json::field("branchCode", &R::branchCode),
                          json::field("scheduledTime", &R::scheduledTime),
                          json::field("orderPlacementChannel", &R::orderPlacementChannel)};
    }
};
// Only declares the codec for this record; the source file defines it.
ZIDEDOVA_JSON_DECLARE_RECORD(ChargeWithCouponParams);

}  // namespace zidedova
