#include "zidedova/records/requests/ValUInstallmentsParams.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/records/requests/ChargeRequestFields.h"
#include "zidedova/records/requests/RequestSignature.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ValUInstallmentsParams::ValUInstallmentsParams(const std::string& valuCustomerCode, std::optional<double> amount) {
    auto fields = ChargeRequestFields::fromSharedState();
    merchantCode = fields.merchantCode;
    merchantRefNum = fields.merchantRefNum;
    customerProfileId = fields.customerProfileId;
    paymentMethod = "VALU";
    customerName = fields.customerName;
    customerMobile = fields.customerMobile;
    customerEmail = fields.customerEmail;
    customerCif = fields.customerCif;
    branchCode = fields.branchCode;
    this->amount = amount.value_or(0);
    currencyCode = fields.currencyCode;
    payment_description = fields.description;
    chargeItems = fields.chargeItems;
    scheduledTime = fields.scheduledTime;
    signature = generateSignature(valuCustomerCode);
    language = RazuzSDKConfigurationManager::shared().getAppLanguage();
    this->valuCustomerCode = valuCustomerCode;
}

std::string ValUInstallmentsParams::generateSignature(const std::string& valuCustomerCode) const {
    return signChargeRequest("VALU", amount, {valuCustomerCode});
}

ZIDEDOVA_JSON_DEFINE_RECORD(ValUInstallmentsParams)

}  // namespace zidedova
