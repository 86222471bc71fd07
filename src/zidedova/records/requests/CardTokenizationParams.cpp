/*
 * Fills the card tokenization body from the launch state and the typed card. Every text field
 * falls back to the empty text when its source is missing. The exception is customerProfileId,
 * which stays unset when there is no customer and is otherwise copied as it is.
 */
#include "zidedova/records/requests/CardTokenizationParams.h"

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/launch/SDKInitializeModel.h"

namespace zidedova {

namespace {
std::string textOrEmpty(const std::optional<std::string>& text) { return text.value_or(""); }
}  // namespace

CardTokenizationParams::CardTokenizationParams(const std::shared_ptr<CardDetailsModel>& card,
                                               std::optional<bool> isDefault)
    : isDefault(isDefault) {
    const auto& state = SDKInitializeModel::shared();
    merchantCode = state.merchant ? textOrEmpty(state.merchant->merchantCode) : "";
    // Unlike the lines around it, this has no empty fallback: with no customer, or a customer
    // without a profile id, the key stays unset.
    if (state.customer) customerProfileId = state.customer->customerProfileId;
    customerMobile = state.customer ? textOrEmpty(state.customer->customerMobile) : "";
    customerEmail = state.customer ? textOrEmpty(state.customer->customerEmail) : "";
    cardNumber = card ? textOrEmpty(card->cardNumber) : "";
    expiryYear = card ? textOrEmpty(card->cardExpiryYear) : "";
    expiryMonth = card ? textOrEmpty(card->cardExpiryMonth) : "";
    cvv = card ? textOrEmpty(card->cvv) : "";
}

ZIDEDOVA_JSON_DEFINE_RECORD(CardTokenizationParams)

}  // namespace zidedova
