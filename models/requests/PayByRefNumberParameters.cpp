#include "models/requests/PayByRefNumberParameters.h"

#include "core/SDKInitializeModel.h"
#include "loyalty/LoyaltyInfo.h"
#include "models/requests/ChargeRequestFields.h"
#include "models/requests/RequestSignature.h"

namespace zidedova {

PayByRefNumberParameters::PayByRefNumberParameters(std::optional<double> amount, const DeliveryAddress& address) {
    auto fields = ChargeRequestFields::fromSharedState();
    merchantCode = fields.merchantCode;
    merchantRefNum = fields.merchantRefNum;
    customerProfileId = fields.customerProfileId;
    customerMobile = fields.customerMobile;
    customerEmail = fields.customerEmail;
    customerCif = fields.customerCif;
    paymentMethod = "DirIvUvado";
    this->amount = amount.value_or(0);
    currencyCode = fields.currencyCode;
    payment_description = fields.description;
    chargeItems = fields.chargeItems;
    signature = generateSignature();
    if (const auto& customer = SDKInitializeModel::shared().customer) customerName = customer->customerName;
    language = "en-gb";
    scheduledTime = fields.scheduledTime;
    serviceTypeCode = fields.serviceTypeCode;
    branchCode = fields.branchCode;
    if (address) this->address = PayWithAddress(address);
    deliveryType = fields.deliveryType;
    voucher = LoyaltyInfo::shared().voucher;
    paymentSource = "SDK_IOS";
}

std::string PayByRefNumberParameters::generateSignature() const {
    return signChargeRequest("DirIvUvado", amount);
}

}  // namespace zidedova
