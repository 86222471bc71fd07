/*
 * Declares two reply records: NextActionModel, the redirect a reply may request, and
 * PaymentChargeResponse, with nineteen optional fields covering status, customer, amounts, fees
 * and that redirect. Both map members to JSON keys through keyTable. The charge reply also offers
 * a constructor for building it outside the decoder. CardDetails reuses NextActionModel for its
 * own nextAction.
 */
#pragma once
// The outcome of a charge or of a payment-status request, shared by the
// checkout, the receipt and the host.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

// The step a reply asks for next: a redirect.
struct NextActionModel {
    std::optional<std::string> redirectUrl;
    // Stored under the JSON key "type", not "redirectType".
    std::optional<std::string> redirectType;

    static auto keyTable() {
        return std::tuple{json::field("redirectUrl", &NextActionModel::redirectUrl),
                          json::field("type", &NextActionModel::redirectType)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(NextActionModel);

// Every member is optional, so a reply missing any key can still be held, and callers must test
// each field before use.
class PaymentChargeResponse {
public:
    std::optional<std::string> merchantRefNumber;
    std::optional<std::string> statusDescription;
    std::optional<std::string> customerMail;
    std::optional<std::string> type;
    std::optional<std::string> referenceNumber;
    std::optional<std::string> customerProfileId;
    // A double, like the amounts, rather than an integer count.
    std::optional<double> expirationTime;
    std::optional<std::string> paymentMethod;
    std::optional<std::string> customerMobile;
    // Kept as received; nothing in this record checks it against the other fields.
    std::optional<std::string> signature;
    // An integer here, unlike the text statusCode of the customer profile.
    std::optional<int64_t> statusCode;
    // The fee and amount fields are independent doubles; nothing here derives paymentAmount from
    // orderAmount and the fees.
    std::optional<double> razuzFees;
    std::optional<double> paymentAmount;
    std::optional<double> orderAmount;
    std::optional<std::string> walletQr;
    std::optional<double> shippingFees;
    std::optional<NextActionModel> nextAction;
    std::optional<double> taxes;
    std::optional<double> branchServiceFees;

    // Leaves all nineteen members absent.
    PaymentChargeResponse() = default;
    // Built from a 3-D Secure return address; taxes and branch fees stay absent.
    PaymentChargeResponse(std::optional<std::string> merchantRefNumber, std::optional<std::string> statusDescription,
                          std::optional<std::string> customerMail, std::optional<std::string> type,
                          std::optional<std::string> referenceNumber, std::optional<std::string> customerProfileId,
                          std::optional<double> expirationTime, std::optional<std::string> paymentMethod,
                          std::optional<std::string> customerMobile, std::optional<std::string> signature,
                          std::optional<int64_t> statusCode, std::optional<double> razuzFees,
                          std::optional<double> paymentAmount, std::optional<double> orderAmount,
                          std::optional<std::string> walletQr, std::optional<double> shippingFees,
                          std::optional<NextActionModel> nextAction);

    // Lists all nineteen members, each under its own name except that none is renamed. Removing an
    // entry stops that field from being read or sent.
    static auto keyTable() {
        using R = PaymentChargeResponse;
        return std::tuple{json::field("merchantRefNumber", &R::merchantRefNumber),
                          json::field("statusDescription", &R::statusDescription),
                          json::field("customerMail", &R::customerMail),
                          json::field("type", &R::type),
                          json::field("referenceNumber", &R::referenceNumber),
                          json::field("customerProfileId", &R::customerProfileId),
                          json::field("expirationTime", &R::expirationTime),
                          json::field("paymentMethod", &R::paymentMethod),
                          json::field("customerMobile", &R::customerMobile),
                          json::field("signature", &R::signature),
                          json::field("statusCode", &R::statusCode),
                          json::field("razuzFees", &R::razuzFees),
                          json::field("paymentAmount", &R::paymentAmount),
                          json::field("orderAmount", &R::orderAmount),
                          json::field("walletQr", &R::walletQr),
                          json::field("shippingFees", &R::shippingFees),
                          json::field("nextAction", &R::nextAction),
                          json::field("taxes", &R::taxes),
                          json::field("branchServiceFees", &R::branchServiceFees)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PaymentChargeResponse);

}  // namespace zidedova
