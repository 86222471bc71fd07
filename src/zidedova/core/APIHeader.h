#pragma once
// The standard headers of every server call.

#include <functional>
#include <optional>
#include <string>

#include "zidedova/platform/net/HTTPTypes.h"

namespace zidedova {

class APIHeader {
public:
    // "Accept" and "Content-Type" "application/json", "Accept-Language"
    // "en-gb", and "Authorization" "Bearer <token>" when the launch customer
    // has a non-empty token. Built afresh on every call.
    static net::HTTPHeaders getHeaders();

    // The same rule for a given token.
    static net::HTTPHeaders headers(const std::optional<std::string>& customerToken);

    // Where the launch customer's token is read from; the launch state installs it.
    using TokenProvider = std::function<std::optional<std::string>()>;
    static void setTokenProvider(TokenProvider provider);
};

}  // namespace zidedova
