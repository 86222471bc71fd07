/*
 * Defines the field-by-field constructor of the charge reply, plus the JSON record definitions for
 * it and for the next-action record it nests.
 */
#include "zidedova/records/responses/PaymentChargeResponse.h"

#include <utility>

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

// The seventeen parameters fill seventeen of the nineteen members. Strings and the next action are
// moved in, and numbers are copied.
PaymentChargeResponse::PaymentChargeResponse(
    std::optional<std::string> merchantRefNumber, std::optional<std::string> statusDescription,
    std::optional<std::string> customerMail, std::optional<std::string> type,
    std::optional<std::string> referenceNumber, std::optional<std::string> customerProfileId,
    std::optional<double> expirationTime, std::optional<std::string> paymentMethod,
    std::optional<std::string> customerMobile, std::optional<std::string> signature, std::optional<int64_t> statusCode,
    std::optional<double> razuzFees, std::optional<double> paymentAmount, std::optional<double> orderAmount,
    std::optional<std::string> walletQr, std::optional<double> shippingFees, std::optional<NextActionModel> nextAction)
    : merchantRefNumber(std::move(merchantRefNumber)),
      statusDescription(std::move(statusDescription)),
      customerMail(std::move(customerMail)),
      type(std::move(type)),
      referenceNumber(std::move(referenceNumber)),
      customerProfileId(std::move(customerProfileId)),
      expirationTime(expirationTime),
      paymentMethod(std::move(paymentMethod)),
      customerMobile(std::move(customerMobile)),
      signature(std::move(signature)),
      statusCode(statusCode),
      razuzFees(razuzFees),
      paymentAmount(paymentAmount),
      orderAmount(orderAmount),
      walletQr(std::move(walletQr)),
      shippingFees(shippingFees),
      nextAction(std::move(nextAction)) {}

// The next-action definition sits beside the charge reply's because the reply nests it under the
// key "nextAction".
ZIDEDOVA_JSON_DEFINE_RECORD(NextActionModel)
ZIDEDOVA_JSON_DEFINE_RECORD(PaymentChargeResponse)

}  // namespace zidedova
