/*
 * Builds the CashOnDelivery charge body through the shared fillCashChargeBody, then marks the
 * order as placed from the app.
 */
#include "models/requests/PayByCashOnDeliveryParams.h"

#include "models/requests/CashChargeBody.h"
#include "models/requests/RequestSignature.h"

namespace zidedova {

PayByCashOnDeliveryParams::PayByCashOnDeliveryParams(std::optional<double> amount, const DeliveryAddress& address) {
    fillCashChargeBody(*this, ChargeRequestFields::fromSharedState(), "CashOnDelivery", amount, address);
    orderPlacementChannel = "app";
}

// Signs the stored amount under the same method text the body was filled with.
std::string PayByCashOnDeliveryParams::generateSignature() const {
    return signChargeRequest("CashOnDelivery", amount);
}

}  // namespace zidedova
