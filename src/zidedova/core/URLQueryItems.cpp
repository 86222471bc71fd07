/*
 * Reads and appends URL query items by parsing the URL's absolute text into components anew on
 * each call.
 */
#include "zidedova/core/URLQueryItems.h"

namespace zidedova {

void appendingQueryItem(net::URL& url, std::string_view name, const std::optional<std::string>& value) {
    auto components = net::URLComponents::fromString(url.absoluteString());
    if (!components) return;
    auto items = components->queryItems().value_or(std::vector<net::URLQueryItem>{});
    // An existing item of the same name stays. Appending a=2 to "?a=1" gives "?a=1&a=2", and
    // queryItemValue then still returns "1".
    items.push_back({std::string(name), value});
    components->setQueryItems(items);
    // If rebuilding the URL from its components fails, the URL is left as it was.
    if (auto updated = components->url()) url = *updated;
}

std::optional<std::string> queryItemValue(const net::URL& url, std::string_view name) {
    auto components = net::URLComponents::fromString(url.absoluteString());
    if (!components) return std::nullopt;
    auto items = components->queryItems();
    if (!items) return std::nullopt;
    for (const auto& item : *items)
        if (item.name == name) return item.value;
    return std::nullopt;
}

}  // namespace zidedova
