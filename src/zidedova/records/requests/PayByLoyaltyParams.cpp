/*
 * Builds the loyalty-points charge body: it fills the shared charge fields with a fixed "en-gb"
 * language, then signs them.
 */
#include "zidedova/records/requests/PayByLoyaltyParams.h"

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/ChargeBodyStep.h"
#include "zidedova/records/requests/RequestSignature.h"

namespace zidedova {

PayByLoyaltyParams::PayByLoyaltyParams(std::optional<double> amount, const DeliveryAddress& address) {
    fillChargeBody(*this, ChargeRequestFields::fromSharedState(), {"Loyalty", amount, "en-gb"}, address);
    // `generateSignature` reads the member `amount`, so it runs only after `fillChargeBody`.
    signature = generateSignature();
}

std::string PayByLoyaltyParams::generateSignature() const { return signChargeRequest("Loyalty", amount); }

ZIDEDOVA_JSON_DEFINE_RECORD(PayByLoyaltyParams)

}  // namespace zidedova
