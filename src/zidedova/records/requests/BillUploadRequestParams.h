/*
 * Declares the bill upload body. BillUploadRequestParams wraps a BillData of bill items and
 * totals, together with the customer data, the merchant and the message codes. Each record's
 * keyTable pairs a JSON key with its member. The declare macros, with the define macros in the
 * source file, give each record JSON coding.
 */
#pragma once
// The message-style record of a bill upload: declared with its JSON form only.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/PaymentOptionsMerchant.h"
#include "zidedova/records/requests/ShippingFeeRequestParamsModel.h"

namespace zidedova {

// totalAmount is held beside the bill items; nothing here computes it from them.
struct BillData {
    std::optional<std::vector<BillItems>> billItems;
    std::optional<std::string> currencyCode;
    std::optional<std::string> merchantRefNum;
    std::optional<double> totalAmount;

    static auto keyTable() {
        return std::tuple{json::field("billItems", &BillData::billItems),
                          json::field("currencyCode", &BillData::currencyCode),
                          json::field("merchantRefNum", &BillData::merchantRefNum),
                          json::field("totalAmount", &BillData::totalAmount)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(BillData);

// Its keys are written in alphabetical order, unlike the shipping-fee request.
class BillUploadRequestParams {
public:
    std::optional<BillData> billData;
    std::optional<CustomerDataModel> customerData;
    std::optional<std::string> language;
    std::optional<PaymentOptionsMerchant> merchant;
    // The JSON keys are these member names exactly as spelled, so changing a spelling changes what
    // the server receives.
    std::optional<std::string> messagCode;
    std::optional<std::string> recieverCode;
    std::optional<std::string> senderCode;
    std::optional<std::string> type;

    static auto keyTable() {
        using R = BillUploadRequestParams;
        // customerData and merchant are encoded through the records of the included headers.
        return std::tuple{json::field("billData", &R::billData),     json::field("customerData", &R::customerData),
                          json::field("language", &R::language),     json::field("merchant", &R::merchant),
                          json::field("messagCode", &R::messagCode), json::field("recieverCode", &R::recieverCode),
                          json::field("senderCode", &R::senderCode), json::field("type", &R::type)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(BillUploadRequestParams);

}  // namespace zidedova
