/*
 * Builds the CashAccount charge body. Most fields are copied from
 * ChargeRequestFields::fromSharedState(), and the voucher and cash balance account come from the
 * shared LoyaltyInfo. The body is signed while it is being built.
 */
#include "models/requests/PayByCashAccountParams.h"

#include "loyalty/LoyaltyInfo.h"
#include "models/requests/ChargeRequestFields.h"
#include "models/requests/RequestSignature.h"

namespace zidedova {

PayByCashAccountParams::PayByCashAccountParams(std::optional<double> amount, const DeliveryAddress& address) {
    auto fields = ChargeRequestFields::fromSharedState();
    merchantCode = fields.merchantCode;
    merchantRefNum = fields.merchantRefNum;
    customerProfileId = fields.customerProfileId;
    customerMobile = fields.customerMobile;
    customerEmail = fields.customerEmail;
    customerCif = fields.customerCif;
    paymentMethod = "CashAccount";
    // A missing amount is sent as 0, and that 0 is also what gets signed.
    this->amount = amount.value_or(0);
    currencyCode = fields.currencyCode;
    payment_description = fields.description;
    chargeItems = fields.chargeItems;
    // This must come after the amount is set, since generateSignature reads this->amount; moving
    // it earlier would sign the member's prior value.
    signature = generateSignature();
    customerName = fields.customerName;
    language = "en-gb";
    scheduledTime = fields.scheduledTime;
    serviceTypeCode = fields.serviceTypeCode;
    branchCode = fields.branchCode;
    // The address is set only when one was chosen; a null pointer leaves the field as it was.
    if (address) this->address = PayWithAddress(address);
    deliveryType = fields.deliveryType;
    const auto& loyalty = LoyaltyInfo::shared();
    voucher = loyalty.voucher;
    orderPlacementChannel = "app";

    loyaltyPoints = fields.loyaltyPoints;
    loyaltyAccount = fields.loyaltyAccount;
    loyaltyPointsMonetary = fields.loyaltyPointsMonetary;
    // The cash balance travels whether or not points are redeemed.
    if (loyalty.customerInfo) cashAccount = loyalty.customerInfo->cashBalanceAccount();
}

// The signature covers only the method text and the stored amount.
std::string PayByCashAccountParams::generateSignature() const { return signChargeRequest("CashAccount", amount); }

}  // namespace zidedova
