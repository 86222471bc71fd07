#include "zidedova/records/requests/PayByCashAccountParams.h"

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/ChargeBodyStep.h"
#include "zidedova/records/requests/RequestSignature.h"

namespace zidedova {

PayByCashAccountParams::PayByCashAccountParams(std::optional<double> amount, const DeliveryAddress& address) {
    // Unlike the other cash bodies it always sends "customerName".
    fillChargeBody(*this, ChargeRequestFields::fromSharedState(), {"CashAccount", amount, "en-gb"}, address);
    signature = generateSignature();
    orderPlacementChannel = "app";
    // The cash balance travels whether or not points are redeemed.
    if (const auto& info = LoyaltyInfo::shared().customerInfo) cashAccount = info->cashBalanceAccount();
}

std::string PayByCashAccountParams::generateSignature() const { return signChargeRequest("CashAccount", amount); }

ZIDEDOVA_JSON_DEFINE_RECORD(PayByCashAccountParams)

}  // namespace zidedova
