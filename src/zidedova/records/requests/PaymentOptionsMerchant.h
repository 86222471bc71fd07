#pragma once
// The merchant part of the message-style requests.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

struct PaymentOptionsMerchant {
    std::optional<std::string> accountNumber;

    static auto keyTable() { return std::tuple{json::field("accountNumber", &PaymentOptionsMerchant::accountNumber)}; }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PaymentOptionsMerchant);

}  // namespace zidedova
