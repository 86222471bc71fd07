/*
 * Fills the payment-initialisation body from the launch state in one pass. Missing merchant or
 * contact values become empty text, while name and profile id stay unset. Language, source and
 * return URL are fixed, and the description is derived from the charge items.
 */
#include "zidedova/records/requests/InitPaymentParams.h"

#include "zidedova/core/PaymentConstants.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/launch/SDKInitializeModel.h"

namespace zidedova {

InitPaymentParams::InitPaymentParams(std::optional<double> amount, std::optional<std::string> signature) {
    const auto& state = SDKInitializeModel::shared();
    const auto& merchant = state.merchant;
    const auto& customer = state.customer;
    // Empty text when the merchant or its code is absent; the same holds for the reference number,
    // mobile and email below.
    merchantCode = merchant && merchant->merchantCode ? *merchant->merchantCode : "";
    merchantRefNum = merchant && merchant->merchantRefNum ? *merchant->merchantRefNum : "";
    // Name and profile id are copied as optionals, so without a customer they stay unset rather
    // than empty.
    if (customer) {
        customerName = customer->customerName;
        customerProfileId = customer->customerProfileId;
    }
    customerMobile = customer && customer->customerMobile ? *customer->customerMobile : "";
    customerEmail = customer && customer->customerEmail ? *customer->customerEmail : "";
    chargeItems = state.chargeItems;
    // An unset amount is sent as 0.
    this->amount = amount.value_or(0);
    language = "en-gb";
    // `chargeDescription` derives the description from the same launch charge items copied just
    // above.
    payment_description = chargeDescription(state.chargeItems);
    this->signature = std::move(signature);
    paymentSource = "SDK_IOS";
    returnUrl = std::string(rawValue(PaymentURLs::return3DURL));
}

ZIDEDOVA_JSON_DEFINE_RECORD(InitPaymentParams)

}  // namespace zidedova
