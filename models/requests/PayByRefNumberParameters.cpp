/*
 * Builds a cash charge body for method DirIvUvado through fillCashChargeBody, tagging its payment
 * source as SDK_IOS.
 */
#include "models/requests/PayByRefNumberParameters.h"

#include "models/requests/CashChargeBody.h"
#include "models/requests/RequestSignature.h"

namespace zidedova {

PayByRefNumberParameters::PayByRefNumberParameters(std::optional<double> amount, const DeliveryAddress& address) {
    fillCashChargeBody(*this, ChargeRequestFields::fromSharedState(), "DirIvUvado", amount, address);
    paymentSource = "SDK_IOS";
}

// Uses the same method text as the body, so the signature matches it.
std::string PayByRefNumberParameters::generateSignature() const {
    return signChargeRequest("DirIvUvado", amount);
}

}  // namespace zidedova
