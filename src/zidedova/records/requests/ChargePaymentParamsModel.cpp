#include "zidedova/records/requests/ChargePaymentParamsModel.h"

#include "zidedova/core/PaymentConstants.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/records/requests/ChargeRequestFields.h"
#include "zidedova/records/requests/RequestSignature.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

namespace {
std::string_view textOf(const std::optional<std::string>& text) { return text ? std::string_view(*text) : ""; }
}  // namespace

ChargePaymentParamsModel::ChargePaymentParamsModel(const std::optional<SavedCard>& card, int64_t installmentPlanId,
                                                   bool enable3DS, std::optional<double> amount,
                                                   const std::shared_ptr<AddressList>& address) {
    auto common = ChargeRequestFields::fromSharedState();
    const auto& configuration = RazuzSDKConfigurationManager::shared();
    if (installmentPlanId >= 1) this->installmentPlanId = installmentPlanId;
    merchantCode = common.merchantCode;
    customerName = common.customerName;
    customerMobile = common.customerMobile;
    customerEmail = common.customerEmail;
    customerProfileId = common.customerProfileId;
    customerCif = common.customerCif;
    branchCode = common.branchCode;
    cardNumber = card ? std::string(textOf(card->cardNumber)) : "";
    cardExpiryYear = card ? std::string(textOf(card->cardExpiryYear)) : "";
    cardExpiryMonth = card ? std::string(textOf(card->cardExpiryMonth)) : "";
    cvv = card ? std::string(textOf(card->cvv)) : "";
    merchantRefNum = common.merchantRefNum;
    this->amount = amount.value_or(0);
    currencyCode = common.currencyCode;
    language = "en-gb";
    paymentMethod = std::string(rawValue(PaymentMethod::selectedCard));
    payment_description = common.description;
    chargeItems = common.chargeItems;
    scheduledTime = common.scheduledTime;
    authCaptureModePayment = configuration.authCaptureModePayment;
    this->enable3DS = enable3DS;
    returnUrl = std::string(rawValue(PaymentURLs::return3DURL));
    serviceTypeCode = common.serviceTypeCode;
    deliveryType = common.deliveryType;
    signature = generateSignature(card, installmentPlanId);
    if (address) this->address = PayWithAddress(address);
    loyaltyPoints = common.loyaltyPoints;
    loyaltyAccount = common.loyaltyAccount;
    loyaltyPointsMonetary = common.loyaltyPointsMonetary;
    paymentSource = "SDK_IOS";
}

std::string ChargePaymentParamsModel::generateSignature(const std::optional<SavedCard>& card,
                                                        int64_t installmentPlanId) const {
    std::string_view number, year, month, code;
    if (card) {
        number = textOf(card->cardNumber);
        year = textOf(card->cardExpiryYear);
        month = textOf(card->cardExpiryMonth);
        code = textOf(card->cvv);
    }
    return signChargeRequest(rawValue(PaymentMethod::selectedCard), amount,
                             {number, year, month, code, signatureInstallmentPlanId(installmentPlanId)});
}

ZIDEDOVA_JSON_DEFINE_RECORD(ChargePaymentParamsModel)

}  // namespace zidedova
