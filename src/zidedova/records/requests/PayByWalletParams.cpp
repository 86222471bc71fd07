/*
 * Builds the mobile-wallet charge body: it fills the shared fields with the configured app
 * language, signs them with the wallet number, then stores that number and the payment source.
 */
#include "zidedova/records/requests/PayByWalletParams.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/ChargeBodyStep.h"
#include "zidedova/records/requests/RequestSignature.h"

namespace zidedova {

PayByWalletParams::PayByWalletParams(std::optional<std::string> walletNumber, std::optional<double> amount,
                                     const DeliveryAddress& address) {
    fillChargeBody(*this, ChargeRequestFields::fromSharedState(),
                   {"MWALLET", amount, RazuzSDKConfigurationManager::shared().getAppLanguage()}, address);
    // The wallet number is passed in because `debitMobileWalletNo` is set only afterwards.
    signature = generateSignature(walletNumber);
    // Stays unset for a QR payment.
    debitMobileWalletNo = std::move(walletNumber);
    // Set after signing; it is not given to `signChargeRequest`.
    paymentSource = "SDK_IOS";
}

// An absent wallet number is signed as the empty text.
std::string PayByWalletParams::generateSignature(const std::optional<std::string>& walletNumber) const {
    return signChargeRequest("MWALLET", amount, {walletNumber.value_or("")});
}

ZIDEDOVA_JSON_DEFINE_RECORD(PayByWalletParams)

}  // namespace zidedova
