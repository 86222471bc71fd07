/*
 * Fills the saved-card charge body from the shared launch, configuration and address state and
 * signs it.
 */
#include "zidedova/records/requests/PayWithSelectedCardParams.h"

#include "zidedova/core/PaymentConstants.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/ChargeBodyStep.h"
#include "zidedova/records/requests/RequestSignature.h"

namespace zidedova {

PayWithSelectedCardParams::PayWithSelectedCardParams(std::string cardToken, std::string cvv, int64_t installmentPlanId,
                                                     std::optional<double> amount, bool enable3DS,
                                                     const std::shared_ptr<AddressList>& address) {
    const std::string method(rawValue(PaymentMethod::selectedCard));
    // Sets the common charge fields, including amount. The card fields set below build on it, and
    // generateSignature reads that amount later.
    fillChargeBody(*this, ChargeRequestFields::fromSharedState(), {method.c_str(), amount, "en-gb"}, address);
    // A plan id below 1 leaves the field unset. signatureInstallmentPlanId drops the same ids from
    // the signature, so the body and the signature agree.
    if (installmentPlanId >= 1) this->installmentPlanId = installmentPlanId;
    this->cardToken = cardToken;
    this->cvv = cvv;
    authCaptureModePayment = RazuzSDKConfigurationManager::shared().authCaptureModePayment;
    this->enable3DS = enable3DS;
    returnUrl = std::string(rawValue(PaymentURLs::return3DURL));
    // Must come last, after amount is set. When the host gave a non-empty launch signature, that
    // signature is used instead of a digest.
    signature = generateSignature(cardToken, cvv, installmentPlanId);
}

std::string PayWithSelectedCardParams::generateSignature(std::string_view cardToken, std::string_view cvv,
                                                         int64_t installmentPlanId) const {
    // amount is read from the member rather than passed in. If the member is unset, the amount
    // signs as 0.00.
    return signChargeRequest(rawValue(PaymentMethod::selectedCard), amount,
                             {cardToken, cvv, signatureInstallmentPlanId(installmentPlanId)});
}

ZIDEDOVA_JSON_DEFINE_RECORD(PayWithSelectedCardParams)

}  // namespace zidedova
