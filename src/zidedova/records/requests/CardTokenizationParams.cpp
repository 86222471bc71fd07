#include "zidedova/records/requests/CardTokenizationParams.h"

#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

namespace {
std::string textOf(const std::optional<std::string>& text) { return text.value_or(""); }
}  // namespace

CardTokenizationParams::CardTokenizationParams(const std::shared_ptr<CardDetailsModel>& card,
                                               std::optional<bool> isDefault)
    : isDefault(isDefault) {
    const auto& state = SDKInitializeModel::shared();
    merchantCode = state.merchant ? textOf(state.merchant->merchantCode) : "";
    if (state.customer) customerProfileId = state.customer->customerProfileId;
    customerMobile = state.customer ? textOf(state.customer->customerMobile) : "";
    customerEmail = state.customer ? textOf(state.customer->customerEmail) : "";
    cardNumber = card ? textOf(card->cardNumber) : "";
    expiryYear = card ? textOf(card->cardExpiryYear) : "";
    expiryMonth = card ? textOf(card->cardExpiryMonth) : "";
    cvv = card ? textOf(card->cvv) : "";
}

ZIDEDOVA_JSON_DEFINE_RECORD(CardTokenizationParams)

}  // namespace zidedova
