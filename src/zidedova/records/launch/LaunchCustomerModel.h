#pragma once
// Who pays: the customer part of the launch model.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

class LaunchCustomerModel {
public:
    LaunchCustomerModel() = default;  // for decoding
    // Profile id, password and token become the empty text; no CIF.
    LaunchCustomerModel(std::optional<std::string> customerName, std::optional<std::string> customerEmail,
                        std::optional<std::string> customerMobile);
    // Password and token become the empty text; no CIF.
    LaunchCustomerModel(std::optional<std::string> customerName, std::optional<std::string> customerEmail,
                        std::optional<std::string> customerMobile, std::optional<std::string> customerProfileId);

    std::optional<std::string> customerName;
    std::optional<std::string> customerEmail;
    std::optional<std::string> customerMobile;
    std::optional<std::string> customerProfileId;
    std::optional<std::string> password;
    std::optional<std::string> token;  // bearer token of the request headers
    std::optional<std::string> customerCif;

    static auto keyTable() {
        using M = LaunchCustomerModel;
        return std::tuple{json::field("customerName", &M::customerName),
                          json::field("customerEmail", &M::customerEmail),
                          json::field("customerMobile", &M::customerMobile),
                          json::field("customerProfileId", &M::customerProfileId),
                          json::field("password", &M::password),
                          json::field("token", &M::token),
                          json::field("customerCif", &M::customerCif)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(LaunchCustomerModel);

}  // namespace zidedova
