/*
 * Builds the card charge body for wallet transfers. The constructor takes the fields it shares
 * with other charges from ChargeRequestFields, copies the card values, signs the request and
 * attaches the four transfer properties. Only when 3-D Secure is asked for does it also add the
 * return-URL keys. generateSignature reads the card through the same cardPart helper, so the
 * signature and the body agree on each card field.
 */
#include "zidedova/records/requests/AVLParams.h"

#include "zidedova/core/PaymentConstants.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/ChargeBodyStep.h"
#include "zidedova/records/requests/RequestSignature.h"

namespace zidedova {

namespace {
// Reads one card field through a member pointer. An absent card and an absent field both give the
// empty text, so the body carries "" for that key.
std::string cardPart(const std::optional<SavedCard>& card, std::optional<std::string> SavedCard::*field) {
    return card ? ((*card).*field).value_or("") : std::string();
}
}  // namespace

AVLParams::AVLParams(const std::optional<SavedCard>& card, std::optional<bool> enable3DS, std::optional<double> amount,
                     std::optional<std::string> senderName, std::optional<std::string> transactionPurpose,
                     std::optional<std::string> beneficiaryName, std::optional<std::string> beneficiaryWalletNumber) {
    auto fields = ChargeRequestFields::fromSharedState();
    // Sets the fields this body shares with the other charge builders from the shared state and
    // the three values given.
    fillChargeIdentity(*this, fields, {"CARD", amount, "en-gb"});
    customerProfileId = fields.customerProfileId.value_or("");  // sent even when missing
    cardNumber = cardPart(card, &SavedCard::cardNumber);
    cardExpiryYear = cardPart(card, &SavedCard::cardExpiryYear);
    cardExpiryMonth = cardPart(card, &SavedCard::cardExpiryMonth);
    cvv = cardPart(card, &SavedCard::cvv);
    // The signature is computed over the same card values placed in the body above; an amount of
    // nullopt is passed through unchanged.
    signature = generateSignature(card, amount);
    customProperties = std::vector<CustomProperty>{
        {"senderName", senderName.value_or("")},
        {"transactionPurpose", transactionPurpose.value_or("")},
        {"beneficiaryName", beneficiaryName.value_or("")},
        {"beneficiaryWalletNumber", beneficiaryWalletNumber.value_or("")},
    };
    // The list is set to empty rather than left unset.
    extraBillingAccKeys = std::vector<zidedova::extraBillingAccKeys>{};
    // Without 3-D Secure the three keys stay out: the body never says "enable3DS": false.
    if (enable3DS.value_or(false)) {
        this->enable3DS = true;
        authCaptureModePayment = false;
        returnUrl = rawValue(PaymentURLs::return3DURL);
    }
}

std::string AVLParams::generateSignature(const std::optional<SavedCard>& card, std::optional<double> amount) const {
    return signChargeRequest("CARD", amount,
                             {cardPart(card, &SavedCard::cardNumber), cardPart(card, &SavedCard::cardExpiryYear),
                              cardPart(card, &SavedCard::cardExpiryMonth), cardPart(card, &SavedCard::cvv),
                              rawValue(PaymentURLs::return3DURL)});
}

// Instantiates the JSON coding for the three records of this body.
ZIDEDOVA_JSON_DEFINE_RECORD(CustomProperty)
ZIDEDOVA_JSON_DEFINE_RECORD(extraBillingAccKeys)
ZIDEDOVA_JSON_DEFINE_RECORD(AVLParams)

}  // namespace zidedova
