#include "zidedova/records/requests/PayByLoyaltyParams.h"

#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/records/requests/ChargeRequestFields.h"
#include "zidedova/records/requests/RequestSignature.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

PayByLoyaltyParams::PayByLoyaltyParams(std::optional<double> amount, const DeliveryAddress& address) {
    auto fields = ChargeRequestFields::fromSharedState();
    merchantCode = fields.merchantCode;
    merchantRefNum = fields.merchantRefNum;
    customerProfileId = fields.customerProfileId;
    customerMobile = fields.customerMobile;
    customerEmail = fields.customerEmail;
    customerName = fields.customerName;
    customerCif = fields.customerCif;
    branchCode = fields.branchCode;
    paymentMethod = "Loyalty";
    this->amount = amount.value_or(0);
    currencyCode = fields.currencyCode;
    payment_description = fields.description;
    chargeItems = fields.chargeItems;
    scheduledTime = fields.scheduledTime;
    signature = generateSignature();
    if (address) this->address = PayWithAddress(address);
    loyaltyPoints = fields.loyaltyPoints;
    loyaltyAccount = fields.loyaltyAccount;
    loyaltyPointsMonetary = fields.loyaltyPointsMonetary;
    voucher = LoyaltyInfo::shared().voucher;
    language = "en-gb";
    serviceTypeCode = fields.serviceTypeCode;
    deliveryType = fields.deliveryType;
}

std::string PayByLoyaltyParams::generateSignature() const { return signChargeRequest("Loyalty", amount); }

ZIDEDOVA_JSON_DEFINE_RECORD(PayByLoyaltyParams)

}  // namespace zidedova
