#include "zidedova/records/requests/PayByValUParams.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/records/requests/ChargeRequestFields.h"
#include "zidedova/records/requests/RequestSignature.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

PayByValUParams::PayByValUParams(const std::string& valuCustomerCode, const LenderPlansReply& installments,
                                 const std::optional<LenderPlan>& plan, std::optional<std::string> otp,
                                 std::optional<double> amount, const DeliveryAddress& address) {
    auto fields = ChargeRequestFields::fromSharedState();
    merchantCode = fields.merchantCode;
    merchantRefNum = fields.merchantRefNum;
    customerProfileID = fields.customerProfileId;
    paymentMethod = "VALU";
    customerName = fields.customerName;
    customerMobile = fields.customerMobile;
    customerEmail = fields.customerEmail;
    customerCif = fields.customerCif;
    branchCode = fields.branchCode;
    this->amount = amount.value_or(0);
    currencyCode = fields.currencyCode;
    valUPaymentParamsDescription = fields.description;
    chargeItems = fields.chargeItems;
    this->valuCustomerCode = valuCustomerCode;

    ValUBillData bill;
    if (plan) bill.tenure = plan->tenureMonth;
    bill.amountPaid = this->amount;
    bill.otpValue = std::move(otp);
    if (installments) {
        bill.orderRefNo = installments->referenceNumber;
        if (installments->valUCustomer) bill.transactionID = installments->valUCustomer->transactionID;
    }
    bill.customerCode = valuCustomerCode;
    bill.purchaseDesc = fields.description;
    valUBillData = std::move(bill);

    language = RazuzSDKConfigurationManager::shared().getAppLanguage();
    signature = generateSignature(valuCustomerCode);
    scheduledTime = fields.scheduledTime;
    if (address) this->address = PayWithAddress(address);
    deliveryType = fields.deliveryType;
}

std::string PayByValUParams::generateSignature(const std::string& valuCustomerCode) const {
    return signChargeRequest("VALU", amount, {valuCustomerCode});
}

ZIDEDOVA_JSON_DEFINE_RECORD(ValUBillData)
ZIDEDOVA_JSON_DEFINE_RECORD(PayByValUParams)

}  // namespace zidedova
