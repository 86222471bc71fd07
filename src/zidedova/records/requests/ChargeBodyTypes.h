#pragma once
// The records that the charge bodies nest or take as arguments, under the
// forms in which the bodies hold them.

#include <memory>
#include <optional>

#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Courier.h"
#include "zidedova/records/checkout/valUInstallmentsPlans.h"
#include "zidedova/records/requests/ChargeItemsParamsModel.h"
#include "zidedova/records/requests/PayWithAddress.h"
#include "zidedova/records/requests/PromoCodeParams.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"

namespace zidedova {

// The first delivery option of the chosen courier, shared with the shipping selection.
using DeliveryOption = std::shared_ptr<DeliveryDataModel>;
// The coupon applied at checkout, shared with the loyalty state.
using CouponRecord = std::shared_ptr<PromoCodeParams>;
using WalletAccountRecord = std::optional<WalletAccounts>;
// The delivery address chosen on the payment screen; null for none.
using DeliveryAddress = std::shared_ptr<AddressList>;
// The lender's plan reply as the checkout holds it; null for none.
using LenderPlansReply = std::shared_ptr<valUInstallmentsPlans>;
using LenderPlan = TenureList;

}  // namespace zidedova
