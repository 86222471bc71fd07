#include "zidedova/records/requests/PayByRefNumberParameters.h"

#include "zidedova/records/requests/CashChargeBody.h"
#include "zidedova/records/requests/RequestSignature.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

PayByRefNumberParameters::PayByRefNumberParameters(std::optional<double> amount, const DeliveryAddress& address) {
    fillCashChargeBody(*this, ChargeRequestFields::fromSharedState(), "DirIvUvado", amount, address);
    paymentSource = "SDK_IOS";
}

std::string PayByRefNumberParameters::generateSignature() const {
    return signChargeRequest("DirIvUvado", amount);
}

ZIDEDOVA_JSON_DEFINE_RECORD(PayByRefNumberParameters)

}  // namespace zidedova
