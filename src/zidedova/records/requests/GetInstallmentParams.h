#pragma once
// The merchant's bank installment plans are asked for by URL alone.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

// Declared with its JSON form; the query travels in the URL instead.
class GetInstallmentParams {
public:
    std::optional<std::string> accountNumber;

    static auto keyTable() { return std::tuple{json::field("accountNumber", &GetInstallmentParams::accountNumber)}; }
};
ZIDEDOVA_JSON_DECLARE_RECORD(GetInstallmentParams);

// The installment-plans URL naming the launch merchant as "accountNumber";
// the empty text when the server address does not form a URL.
std::string makeInstallmentPlansURL();

}  // namespace zidedova
