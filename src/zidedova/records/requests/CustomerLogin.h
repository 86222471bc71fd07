#pragma once
// A customer's login request: declared with its JSON form, not sent by the component.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

class CustomerLogin {
public:
    std::optional<std::string> mobileNumber;
    std::optional<std::string> password;
    std::optional<std::string> merchantAccountNumber;

    static auto keyTable() {
        return std::tuple{json::field("mobileNumber", &CustomerLogin::mobileNumber),
                          json::field("password", &CustomerLogin::password),
                          json::field("merchantAccountNumber", &CustomerLogin::merchantAccountNumber)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CustomerLogin);

}  // namespace zidedova
