/*
 * Builds the typed-in card charge body. The shared charge fields are filled first, then the card
 * data, the 3-D Secure choice and the return URL. The signature is computed last from the amount
 * already set. The amount falls back to 0 when absent, and the card parts fall back to the empty
 * text.
 */
#include "zidedova/records/requests/ChargePaymentParamsModel.h"

#include "zidedova/core/PaymentConstants.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/ChargeBodyStep.h"
#include "zidedova/records/requests/RequestSignature.h"

namespace zidedova {

namespace {
// The view points into the card's own string, so it is valid only while the card lives.
std::string_view cardField(const std::optional<std::string>& text) { return text ? std::string_view(*text) : ""; }
}  // namespace

ChargePaymentParamsModel::ChargePaymentParamsModel(const std::optional<SavedCard>& card, int64_t installmentPlanId,
                                                   bool enable3DS, std::optional<double> amount,
                                                   const std::shared_ptr<AddressList>& address) {
    // Kept in a local so that the pointer passed on below stays valid for the whole fill call.
    const std::string method(rawValue(PaymentMethod::selectedCard));
    // The default step sends the empty text as the customer name when there is none. The body has
    // no voucher member, so no coupon is filled.
    fillChargeBody(*this, ChargeRequestFields::fromSharedState(), {method.c_str(), amount, "en-gb"}, address);
    // A plan id below 1 leaves the field absent and so unsent.
    if (installmentPlanId >= 1) this->installmentPlanId = installmentPlanId;
    // Without a card, all four card fields are sent as the empty text, not left out.
    cardNumber = card ? std::string(cardField(card->cardNumber)) : "";
    cardExpiryYear = card ? std::string(cardField(card->cardExpiryYear)) : "";
    cardExpiryMonth = card ? std::string(cardField(card->cardExpiryMonth)) : "";
    cvv = card ? std::string(cardField(card->cvv)) : "";
    authCaptureModePayment = RazuzSDKConfigurationManager::shared().authCaptureModePayment;
    this->enable3DS = enable3DS;
    returnUrl = std::string(rawValue(PaymentURLs::return3DURL));
    // This must run after the fill call, because generateSignature reads the amount that step
    // stored.
    signature = generateSignature(card, installmentPlanId);
    paymentSource = "SDK_IOS";
}

std::string ChargePaymentParamsModel::generateSignature(const std::optional<SavedCard>& card,
                                                        int64_t installmentPlanId) const {
    std::string_view number, year, month, code;
    if (card) {
        number = cardField(card->cardNumber);
        year = cardField(card->cardExpiryYear);
        month = cardField(card->cardExpiryMonth);
        code = cardField(card->cvv);
    }
    // A missing card passes four empty views, matching the empty fields sent in the body.
    return signChargeRequest(rawValue(PaymentMethod::selectedCard), amount,
                             {number, year, month, code, signatureInstallmentPlanId(installmentPlanId)});
}

ZIDEDOVA_JSON_DEFINE_RECORD(ChargePaymentParamsModel)

}  // namespace zidedova
