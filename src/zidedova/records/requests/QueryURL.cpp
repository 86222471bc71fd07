/*
 * Appends name-value pairs that are already encoded to the existing query of a URL.
 */
#include "zidedova/records/requests/QueryURL.h"

#include "zidedova/platform/net/URL.h"

namespace zidedova {

std::string encodeQueryValue(std::string_view value) { return net::percentEncodeQueryValue(value); }

std::string urlWithEncodedQuery(std::string_view address, const std::vector<EncodedQueryItem>& items) {
    // If the address fails as a URL or as components, the result is the empty text.
    if (!net::URL::fromString(address)) return "";
    auto components = net::URLComponents::fromString(address);
    if (!components) return "";
    std::string query = components->percentEncodedQuery.value_or("");
    for (const auto& [name, value] : items) {
        // Items are joined with "&" after any existing query. For example, the query "a=1" with
        // ("b","2") and ("c", none) becomes "a=1&b=2&c".
        if (!query.empty()) query += '&';
        query += name;
        if (value) {
            query += '=';
            query += *value;
        }
    }
    components->percentEncodedQuery = std::move(query);
    auto url = components->url();
    return url ? url->absoluteString() : "";
}

}  // namespace zidedova
