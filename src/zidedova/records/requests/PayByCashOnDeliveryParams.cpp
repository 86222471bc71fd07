/*
 * Builds the cash-on-delivery charge body. It fills the shared cash fields, signs them, and then
 * sets the placement channel.
 */
#include "zidedova/records/requests/PayByCashOnDeliveryParams.h"

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/ChargeBodyStep.h"
#include "zidedova/records/requests/RequestSignature.h"

namespace zidedova {

PayByCashOnDeliveryParams::PayByCashOnDeliveryParams(std::optional<double> amount, const DeliveryAddress& address) {
    // The method text here must match the one `generateSignature` signs.
    fillChargeBody(*this, ChargeRequestFields::fromSharedState(), {"CashOnDelivery", amount, "en-gb", true}, address);
    // Signs the member `amount`, so it has to follow `fillChargeBody`.
    signature = generateSignature();
    // Set after signing and not passed to `signChargeRequest`.
    orderPlacementChannel = "app";
}

std::string PayByCashOnDeliveryParams::generateSignature() const { return signChargeRequest("CashOnDelivery", amount); }

ZIDEDOVA_JSON_DEFINE_RECORD(PayByCashOnDeliveryParams)

}  // namespace zidedova
