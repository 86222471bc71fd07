/*
 * Builds the reference-number charge body: it fills the shared cash fields for the "DirIvUvado"
 * method, signs them, then sets the payment source.
 */
#include "zidedova/records/requests/PayByRefNumberParameters.h"

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/ChargeBodyStep.h"
#include "zidedova/records/requests/RequestSignature.h"

namespace zidedova {

PayByRefNumberParameters::PayByRefNumberParameters(std::optional<double> amount, const DeliveryAddress& address) {
    // The method text must be the same one `generateSignature` signs.
    fillChargeBody(*this, ChargeRequestFields::fromSharedState(), {"DirIvUvado", amount, "en-gb", true}, address);
    // Signs the member `amount`, so it must follow `fillChargeBody`.
    signature = generateSignature();
    // Set after signing; `signChargeRequest` receives only the method and amount.
    paymentSource = "SDK_IOS";
}

std::string PayByRefNumberParameters::generateSignature() const { return signChargeRequest("DirIvUvado", amount); }

ZIDEDOVA_JSON_DEFINE_RECORD(PayByRefNumberParameters)

}  // namespace zidedova
