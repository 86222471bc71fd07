/*
 * Builds and signs the ValU plan-inquiry body in a fixed order. It first fills the shared charge
 * fields with payment method "VALU", the amount and the app language, then signs the body, and
 * finally stores the customer code.
 */
#include "zidedova/records/requests/ValUInstallmentsParams.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/ChargeBodyStep.h"
#include "zidedova/records/requests/RequestSignature.h"

namespace zidedova {

ValUInstallmentsParams::ValUInstallmentsParams(const std::string& valuCustomerCode, std::optional<double> amount) {
    fillChargeBody(*this, ChargeRequestFields::fromSharedState(),
                   {"VALU", amount, RazuzSDKConfigurationManager::shared().getAppLanguage()});
    // generateSignature reads the member amount, not the constructor argument, so this step has to
    // stay after fillChargeBody.
    signature = generateSignature(valuCustomerCode);
    this->valuCustomerCode = valuCustomerCode;
}

std::string ValUInstallmentsParams::generateSignature(const std::string& valuCustomerCode) const {
    return signChargeRequest("VALU", amount, {valuCustomerCode});
}

ZIDEDOVA_JSON_DEFINE_RECORD(ValUInstallmentsParams)

}  // namespace zidedova
