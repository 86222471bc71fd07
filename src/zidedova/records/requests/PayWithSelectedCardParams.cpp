#include "zidedova/records/requests/PayWithSelectedCardParams.h"

#include "zidedova/core/PaymentConstants.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/records/requests/ChargeRequestFields.h"
#include "zidedova/records/requests/RequestSignature.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

PayWithSelectedCardParams::PayWithSelectedCardParams(std::string cardToken, std::string cvv,
                                                     int64_t installmentPlanId, std::optional<double> amount,
                                                     bool enable3DS, const std::shared_ptr<AddressList>& address) {
    auto common = ChargeRequestFields::fromSharedState();
    if (installmentPlanId >= 1) this->installmentPlanId = installmentPlanId;
    merchantCode = common.merchantCode;
    customerName = common.customerName;
    customerMobile = common.customerMobile;
    customerEmail = common.customerEmail;
    customerProfileId = common.customerProfileId;
    customerCif = common.customerCif;
    branchCode = common.branchCode;
    this->cardToken = cardToken;
    this->cvv = cvv;
    merchantRefNum = common.merchantRefNum;
    this->amount = amount.value_or(0);
    currencyCode = common.currencyCode;
    language = "en-gb";
    paymentMethod = std::string(rawValue(PaymentMethod::selectedCard));
    payment_description = common.description;
    chargeItems = common.chargeItems;
    scheduledTime = common.scheduledTime;
    authCaptureModePayment = RazuzSDKConfigurationManager::shared().authCaptureModePayment;
    this->enable3DS = enable3DS;
    returnUrl = std::string(rawValue(PaymentURLs::return3DURL));
    signature = generateSignature(cardToken, cvv, installmentPlanId);
    serviceTypeCode = common.serviceTypeCode;
    deliveryType = common.deliveryType;
    if (address) this->address = PayWithAddress(address);
    loyaltyPoints = common.loyaltyPoints;
    loyaltyAccount = common.loyaltyAccount;
    loyaltyPointsMonetary = common.loyaltyPointsMonetary;
    voucher = LoyaltyInfo::shared().voucher;
}

std::string PayWithSelectedCardParams::generateSignature(std::string_view cardToken, std::string_view cvv,
                                                         int64_t installmentPlanId) const {
    return signChargeRequest(rawValue(PaymentMethod::selectedCard), amount,
                             {cardToken, cvv, signatureInstallmentPlanId(installmentPlanId)});
}

ZIDEDOVA_JSON_DEFINE_RECORD(PayWithSelectedCardParams)

}  // namespace zidedova
