#pragma once
// The body that asks whether a payment requested through the customer's
// mobile wallet has been completed.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

class VerifyR2PPaymentParams {
public:
    VerifyR2PPaymentParams() = default;  // for decoding
    // The signature is sent in lower case, the launch signature included.
    explicit VerifyR2PPaymentParams(std::optional<std::string> orderRefNo);

    std::optional<std::string> orderRefNo;
    std::optional<std::string> merchantAccount;
    std::optional<std::string> lang;
    std::optional<std::string> signature;

    // Order reference, merchant code, language, secure key; the empty text
    // when the order reference or the language is absent.
    std::string generateSignature() const;

    static auto keyTable() {
        using M = VerifyR2PPaymentParams;
        return std::tuple{json::field("orderRefNo", &M::orderRefNo),
                          json::field("merchantAccount", &M::merchantAccount), json::field("lang", &M::lang),
                          json::field("signature", &M::signature)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(VerifyR2PPaymentParams);

}  // namespace zidedova
