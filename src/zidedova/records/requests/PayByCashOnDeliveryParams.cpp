#include "zidedova/records/requests/PayByCashOnDeliveryParams.h"

#include "zidedova/records/requests/CashChargeBody.h"
#include "zidedova/records/requests/RequestSignature.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

PayByCashOnDeliveryParams::PayByCashOnDeliveryParams(std::optional<double> amount, const DeliveryAddress& address) {
    fillCashChargeBody(*this, ChargeRequestFields::fromSharedState(), "CashOnDelivery", amount, address);
    orderPlacementChannel = "app";
}

std::string PayByCashOnDeliveryParams::generateSignature() const {
    return signChargeRequest("CashOnDelivery", amount);
}

ZIDEDOVA_JSON_DEFINE_RECORD(PayByCashOnDeliveryParams)

}  // namespace zidedova
