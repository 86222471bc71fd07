/*
 * Declares the JSON charge body for paying with a saved card. The constructor fills it from the
 * arguments and the shared state and then signs it. keyTable pairs each of the 29 members with its
 * JSON key for the codec declared at the end. The body mixes optionals, two plain bools and two
 * shared pointers, so a maintainer adding a field must add it both as a member and as a keyTable
 * entry.
 */
#pragma once
// The charge body of a card the server already knows, named by its token, with
// the CVV typed for this payment and the applied coupon.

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
#include "zidedova/records/requests/PromoCodeParams.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"

namespace zidedova {

class PayWithSelectedCardParams {
public:
    // Leaves every optional unset and both flags false, ready for the codec to fill.
    PayWithSelectedCardParams() = default;  // for decoding
    // Reads the launch, configuration, loyalty and shipping state; signs.
    PayWithSelectedCardParams(std::string cardToken, std::string cvv, int64_t installmentPlanId,
                              std::optional<double> amount, bool enable3DS,
                              const std::shared_ptr<AddressList>& address);

    std::optional<std::string> merchantCode;
    std::optional<std::string> merchantRefNum;
    std::optional<std::string> customerProfileId;
    std::optional<std::string> cardToken;
    std::optional<std::string> customerMobile;
    std::optional<std::string> customerEmail;
    std::optional<std::string> paymentMethod;
    // Read by generateSignature and formatted as "%.2f". For example, 10 signs as "10.00".
    std::optional<double> amount;
    std::optional<std::string> currencyCode;
    // Sent under the key "description", not under its member name.
    std::optional<std::string> payment_description;
    // Holds either the launch signature or the upper-case hex digest of the charge layout.
    std::optional<std::string> signature;
    std::optional<ChargeItemList> chargeItems;
    // Left unset by the constructor when the given plan id is below 1.
    std::optional<int64_t> installmentPlanId;
    // Sent in the body and also part of the signed text.
    std::optional<std::string> cvv;
    // A plain bool, so it always holds a value, false by default.
    bool enable3DS = false;
    std::optional<std::string> customerName;
    std::optional<std::string> language;
    // Also a plain bool. The constructor copies it from the shared configuration.
    bool authCaptureModePayment = false;
    std::optional<std::string> returnUrl;
    // Sent as "selectedShippingAddress". Its parts carry codes, not names.
    std::optional<PayWithAddress> address;
    // Sent as "selectedDeliveryType". Held by a shared pointer, unlike the optional records around
    // it.
    std::shared_ptr<DeliveryDataModel> deliveryType;
    std::optional<std::string> customerCif;
    std::optional<std::string> branchCode;
    std::optional<std::string> scheduledTime;
    std::optional<double> loyaltyPoints;
    std::optional<double> loyaltyPointsMonetary;
    std::optional<WalletAccounts> loyaltyAccount;
    std::optional<std::string> serviceTypeCode;
    // The applied coupon, sent as "couponValidationRequest".
    std::shared_ptr<PromoCodeParams> voucher;

    // Merchant code, reference, profile id, "CARD", amount, card token, CVV,
    // plan id (1 or more), secure key.
    std::string generateSignature(std::string_view cardToken, std::string_view cvv, int64_t installmentPlanId) const;

    // Only four keys differ from their member names: description, selectedShippingAddress,
    // selectedDeliveryType and couponValidationRequest. Renaming a member leaves its JSON key
    // unchanged, because the keys are written out here.
    static auto keyTable() {
        using M = PayWithSelectedCardParams;
        return std::tuple{json::field("merchantCode", &M::merchantCode),
                          json::field("merchantRefNum", &M::merchantRefNum),
                          json::field("customerProfileId", &M::customerProfileId),
                          json::field("cardToken", &M::cardToken),
                          json::field("customerMobile", &M::customerMobile),
                          json::field("customerEmail", &M::customerEmail),
                          json::field("paymentMethod", &M::paymentMethod),
                          json::field("amount", &M::amount),
                          json::field("currencyCode", &M::currencyCode),
                          json::field("description", &M::payment_description),
                          json::field("signature", &M::signature),
                          json::field("chargeItems", &M::chargeItems),
                          json::field("installmentPlanId", &M::installmentPlanId),
                          json::field("cvv", &M::cvv),
                          json::field("enable3DS", &M::enable3DS),
                          json::field("customerName", &M::customerName),
                          json::field("language", &M::language),
                          json::field("authCaptureModePayment", &M::authCaptureModePayment),
                          json::field("returnUrl", &M::returnUrl),
                          json::field("selectedShippingAddress", &M::address),
                          json::field("selectedDeliveryType", &M::deliveryType),
                          json::field("customerCif", &M::customerCif),
                          json::field("branchCode", &M::branchCode),
                          json::field("scheduledTime", &M::scheduledTime),
                          json::field("loyaltyPoints", &M::loyaltyPoints),
                          json::field("loyaltyPointsMonetary", &M::loyaltyPointsMonetary),
                          json::field("loyaltyAccount", &M::loyaltyAccount),
                          json::field("serviceTypeCode", &M::serviceTypeCode),
                          json::field("couponValidationRequest", &M::voucher)};
    }
};
// The matching definition is ZIDEDOVA_JSON_DEFINE_RECORD in the source file.
ZIDEDOVA_JSON_DECLARE_RECORD(PayWithSelectedCardParams);

}  // namespace zidedova
