#include "zidedova/records/requests/PayByCashAccountParams.h"

#include "zidedova/records/requests/CashChargeBody.h"
#include "zidedova/records/requests/RequestSignature.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

PayByCashAccountParams::PayByCashAccountParams(std::optional<double> amount, const DeliveryAddress& address) {
    auto fields = ChargeRequestFields::fromSharedState();
    fillCashChargeBody(*this, fields, "CashAccount", amount, address);
    customerName = fields.customerName;  // the empty text when missing: the key is always sent
    orderPlacementChannel = "app";

    loyaltyPoints = fields.loyaltyPoints;
    loyaltyAccount = fields.loyaltyAccount;
    loyaltyPointsMonetary = fields.loyaltyPointsMonetary;
    // The cash balance travels whether or not points are redeemed.
    if (const auto& info = LoyaltyInfo::shared().customerInfo) cashAccount = info->cashBalanceAccount();
}

std::string PayByCashAccountParams::generateSignature() const { return signChargeRequest("CashAccount", amount); }

ZIDEDOVA_JSON_DEFINE_RECORD(PayByCashAccountParams)

}  // namespace zidedova
