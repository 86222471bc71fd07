/*
 * Builds the installment-lender charge. It fills the shared fields with the configured app
 * language and signs them with the lender customer code. It then assembles the bill data from the
 * chosen plan, the plan reply, the one-time password and the same request fields.
 */
#include "zidedova/records/requests/PayByValUParams.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/ChargeBodyStep.h"
#include "zidedova/records/requests/RequestSignature.h"

namespace zidedova {

PayByValUParams::PayByValUParams(const std::string& valuCustomerCode, const LenderPlansReply& installments,
                                 const std::optional<LenderPlan>& plan, std::optional<std::string> otp,
                                 std::optional<double> amount, const DeliveryAddress& address) {
    auto fields = ChargeRequestFields::fromSharedState();
    // Unlike the cash bodies, the language comes from the configuration rather than a fixed
    // "en-gb".
    fillChargeBody(*this, fields, {"VALU", amount, RazuzSDKConfigurationManager::shared().getAppLanguage()}, address);
    // The code is passed to `generateSignature` directly because the member is assigned only on
    // the next line.
    signature = generateSignature(valuCustomerCode);
    this->valuCustomerCode = valuCustomerCode;

    ValUBillData bill;
    // Without a plan, the tenure stays unset.
    if (plan) bill.tenure = plan->tenureMonth;
    // Copies the member `amount` as set by `fillChargeBody`, not the raw argument.
    bill.amountPaid = this->amount;
    bill.otpValue = std::move(otp);
    // The reference number is read only when a reply is present, and the transaction id only when
    // that reply also has a lender customer.
    if (installments) {
        bill.orderRefNo = installments->referenceNumber;
        if (installments->valUCustomer) bill.transactionID = installments->valUCustomer->transactionID;
    }
    bill.customerCode = valuCustomerCode;
    // Reuses the description from the same `fields` that filled the record.
    bill.purchaseDesc = fields.description;
    valUBillData = std::move(bill);
}

std::string PayByValUParams::generateSignature(const std::string& valuCustomerCode) const {
    return signChargeRequest("VALU", amount, {valuCustomerCode});
}

ZIDEDOVA_JSON_DEFINE_RECORD(ValUBillData)
ZIDEDOVA_JSON_DEFINE_RECORD(PayByValUParams)

}  // namespace zidedova
