/*
 * Builds JSON request headers and adds a bearer token read through a provider kept in one static.
 * Each setTokenProvider call replaces that provider.
 */
#include "zidedova/core/APIHeader.h"

namespace zidedova {

namespace {
// A function-local static, so it exists on first use whatever the order of static initialisation.
APIHeader::TokenProvider& tokenProvider() {
    static APIHeader::TokenProvider provider;
    return provider;
}
}  // namespace

void APIHeader::setTokenProvider(TokenProvider provider) { tokenProvider() = std::move(provider); }

net::HTTPHeaders APIHeader::getHeaders() {
    const auto& provider = tokenProvider();
    // With no provider installed, the headers are the same as for no token.
    return headers(provider ? provider() : std::nullopt);
}

net::HTTPHeaders APIHeader::headers(const std::optional<std::string>& customerToken) {
    net::HTTPHeaders headers{
        {"Accept", "application/json"},
        {"Content-Type", "application/json"},
        {"Accept-Language", "en-gb"},
    };
    // An empty token adds no Authorization header, the same as having none.
    if (customerToken && !customerToken->empty()) headers.add("Authorization", "Bearer " + *customerToken);
    return headers;
}

}  // namespace zidedova
