#pragma once
// The records that the charge bodies nest or take as arguments, under the
// forms in which the bodies hold them.

#include <memory>
#include <optional>

#include "addresses/AddressList.h"
#include "addresses/Courier.h"
#include "checkout/valUInstallmentsPlans.h"
#include "models/requests/ChargeItemsParamsModel.h"
#include "models/requests/PayWithAddress.h"
#include "models/requests/PromoCodeParams.h"
#include "models/responses/CardDetails.h"
#include "models/responses/CustomerLoyaltyInfo.h"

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
