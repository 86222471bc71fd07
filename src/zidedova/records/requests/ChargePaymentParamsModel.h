/*
 * Declares the body sent for a card typed in on the payment screen, along with its JSON key
 * bindings. The signing constructor fills it from the shared launch, configuration, shipping and
 * loyalty state. The key table lists the keys in wire order.
 */
#pragma once
// The charge body of a card typed in on the payment screen: the clear card
// data, 3-D Secure as the caller asks, and what every charge body carries.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Courier.h"
#include "zidedova/records/requests/ChargeItemsParamsModel.h"
#include "zidedova/records/requests/PayWithAddress.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"

namespace zidedova {

// Built either empty for decoding or by the signing constructor, which sets every field that has a
// key.
class ChargePaymentParamsModel {
public:
    ChargePaymentParamsModel() = default;  // for decoding
    // Reads the launch, configuration, loyalty and shipping state; signs.
    ChargePaymentParamsModel(const std::optional<SavedCard>& card, int64_t installmentPlanId, bool enable3DS,
                             std::optional<double> amount, const std::shared_ptr<AddressList>& address);

    // The empty text when the launch state has no merchant code.
    std::optional<std::string> merchantCode;
    // The empty text, never absent, when the launch customer has no name.
    std::optional<std::string> customerName;
    std::optional<std::string> customerMobile;
    std::optional<std::string> customerEmail;
    // Absent when the launch customer has no profile id.
    std::optional<std::string> customerProfileId;
    // This and the next three carry the clear card data, each the empty text when there is no card
    // or that part is missing.
    std::optional<std::string> cardNumber;
    std::optional<std::string> cardExpiryYear;
    std::optional<std::string> cardExpiryMonth;
    std::optional<std::string> cvv;
    std::optional<std::string> merchantRefNum;
    // 0 when the caller passes no amount, and the value the signature covers.
    std::optional<double> amount;
    std::optional<std::string> currencyCode;
    // Always "en-gb" from the constructor.
    std::optional<std::string> language;
    std::optional<ChargeItemList> chargeItems;
    std::optional<std::string> signature;
    std::optional<std::string> paymentMethod;
    // Sent under the key "description".
    std::optional<std::string> payment_description;
    std::optional<bool> enable3DS;
    // Copied from the configuration manager at build time.
    std::optional<bool> authCaptureModePayment;
    std::optional<std::string> returnUrl;
    // Absent for plan ids below 1.
    std::optional<int64_t> installmentPlanId;
    // Absent when no address was chosen; sent as "selectedShippingAddress".
    std::optional<PayWithAddress> address;
    // Null unless the service type is delivery and the chosen courier offers an option.
    std::shared_ptr<DeliveryDataModel> deliveryType;
    std::optional<std::string> customerCif;
    std::optional<std::string> branchCode;
    std::optional<std::string> scheduledTime;
    // Rounded-up points to redeem, absent unless above 0; the loyalty account comes only with
    // them.
    std::optional<double> loyaltyPoints;
    std::optional<double> loyaltyPointsMonetary;
    std::optional<WalletAccounts> loyaltyAccount;
    std::optional<std::string> serviceTypeCode;
    // Always "SDK_IOS" from the constructor.
    std::optional<std::string> paymentSource;
    // Declared but never set, sent or read.
    std::optional<std::string> itemId;
    // Like itemId, this and the next two have no key, so the codec neither writes nor reads them.
    std::optional<std::string> charge_description;
    std::optional<double> price;
    std::optional<std::string> quantity;

    // Merchant code, reference, profile id, "CARD", amount, card number,
    // expiry year, expiry month, CVV, plan id (1 or more), secure key.
    std::string generateSignature(const std::optional<SavedCard>& card, int64_t installmentPlanId) const;

    // Tuple order is wire order; for example, "customerName" is second here although
    // fillChargeBody sets it after the merchant fields.
    static auto keyTable() {
        using M = ChargePaymentParamsModel;
        return std::tuple{json::field("merchantCode", &M::merchantCode),
                          json::field("customerName", &M::customerName),
                          json::field("customerMobile", &M::customerMobile),
                          json::field("customerEmail", &M::customerEmail),
                          json::field("customerProfileId", &M::customerProfileId),
                          json::field("cardNumber", &M::cardNumber),
                          json::field("cardExpiryYear", &M::cardExpiryYear),
                          json::field("cardExpiryMonth", &M::cardExpiryMonth),
                          json::field("cvv", &M::cvv),
                          json::field("merchantRefNum", &M::merchantRefNum),
                          json::field("amount", &M::amount),
                          json::field("currencyCode", &M::currencyCode),
                          json::field("language", &M::language),
                          json::field("chargeItems", &M::chargeItems),
                          json::field("signature", &M::signature),
                          json::field("paymentMethod", &M::paymentMethod),
                          json::field("description", &M::payment_description),
                          json::field("enable3DS", &M::enable3DS),
                          json::field("authCaptureModePayment", &M::authCaptureModePayment),
                          json::field("returnUrl", &M::returnUrl),
                          json::field("installmentPlanId", &M::installmentPlanId),
                          json::field("selectedShippingAddress", &M::address),
                          json::field("selectedDeliveryType", &M::deliveryType),
                          json::field("customerCif", &M::customerCif),
                          json::field("branchCode", &M::branchCode),
                          json::field("scheduledTime", &M::scheduledTime),
                          json::field("loyaltyPoints", &M::loyaltyPoints),
                          json::field("loyaltyPointsMonetary", &M::loyaltyPointsMonetary),
                          json::field("loyaltyAccount", &M::loyaltyAccount),
                          json::field("serviceTypeCode", &M::serviceTypeCode),
                          json::field("paymentSource", &M::paymentSource)};
    }
};
// Only declares the codec for this record; the source file defines it.
ZIDEDOVA_JSON_DECLARE_RECORD(ChargePaymentParamsModel);

}  // namespace zidedova
