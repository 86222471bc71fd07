/*
 * Declares an envelope record filled only by the codec. keyTable sends each member under a key
 * spelled like the member, "messagCode" included. The keys are written out, so renaming a member
 * does not change what goes over the wire.
 */
#pragma once
// The envelope of the message-style requests. Made only by decoding.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/PaymentOptionsMerchant.h"

namespace zidedova {

class RequestParamsBase {
public:
    std::optional<std::string> type;
    std::optional<std::string> messagCode;
    std::optional<std::string> accountNumber;
    std::optional<std::string> language;
    // Nested object whose only field is accountNumber.
    std::optional<PaymentOptionsMerchant> merchant;

    static auto keyTable() {
        return std::tuple{json::field("type", &RequestParamsBase::type),
                          json::field("messagCode", &RequestParamsBase::messagCode),
                          json::field("accountNumber", &RequestParamsBase::accountNumber),
                          json::field("language", &RequestParamsBase::language),
                          json::field("merchant", &RequestParamsBase::merchant)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(RequestParamsBase);

}  // namespace zidedova
