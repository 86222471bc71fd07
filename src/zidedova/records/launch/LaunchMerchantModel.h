#pragma once
// For which merchant and order: the merchant part of the launch model.
// `secureKey` is the merchant's signing secret; it never appears in a log line.

#include <optional>
#include <string>

#include "zidedova/core/PaymentConstants.h"
#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

class LaunchMerchantModel {
public:
    LaunchMerchantModel() = default;  // for decoding
    LaunchMerchantModel(std::optional<std::string> merchantCode, std::optional<std::string> merchantRefNum,
                        std::optional<std::string> secureKey)
        : merchantCode(std::move(merchantCode)),
          merchantRefNum(std::move(merchantRefNum)),
          secureKey(std::move(secureKey)) {}

    std::optional<std::string> merchantCode;
    std::optional<std::string> merchantRefNum;
    std::optional<PaymentMethod> paymentMethod;
    std::optional<std::string> secureKey;
    std::optional<std::string> branch;
    std::optional<std::string> branchCode;
    std::optional<std::string> serviceType;

    // The payment method travels as its raw text; an unknown text fails decoding.
    static std::optional<LaunchMerchantModel> fromJson(const json::Json& j, json::DecodeContext& c);
    json::Json toJson() const;
};

}  // namespace zidedova
