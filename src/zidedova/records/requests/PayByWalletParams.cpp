#include "zidedova/records/requests/PayByWalletParams.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/records/requests/ChargeRequestFields.h"
#include "zidedova/records/requests/RequestSignature.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

PayByWalletParams::PayByWalletParams(std::optional<std::string> walletNumber, std::optional<double> amount,
                                     const DeliveryAddress& address) {
    auto fields = ChargeRequestFields::fromSharedState();
    merchantCode = fields.merchantCode;
    merchantRefNum = fields.merchantRefNum;
    customerProfileId = fields.customerProfileId;
    paymentMethod = "MWALLET";
    customerName = fields.customerName;
    customerMobile = fields.customerMobile;
    customerEmail = fields.customerEmail;
    customerCif = fields.customerCif;
    branchCode = fields.branchCode;
    this->amount = amount.value_or(0);
    payment_description = fields.description;
    language = RazuzSDKConfigurationManager::shared().getAppLanguage();
    chargeItems = fields.chargeItems;
    scheduledTime = fields.scheduledTime;
    currencyCode = fields.currencyCode;
    signature = generateSignature(walletNumber);
    debitMobileWalletNo = std::move(walletNumber);
    if (address) this->address = PayWithAddress(address);
    deliveryType = fields.deliveryType;
    paymentSource = "SDK_IOS";
}

std::string PayByWalletParams::generateSignature(const std::optional<std::string>& walletNumber) const {
    return signChargeRequest("MWALLET", amount, {walletNumber.value_or("")});
}

ZIDEDOVA_JSON_DEFINE_RECORD(PayByWalletParams)

}  // namespace zidedova
