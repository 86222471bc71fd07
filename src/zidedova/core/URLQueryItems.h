#pragma once
// Adding and reading query items of a URL.

#include <optional>
#include <string>
#include <string_view>

#include "zidedova/platform/net/URL.h"

namespace zidedova {

// Appends one item after the existing ones ("name" alone when `value` is
// none); a URL whose text cannot be taken apart is left unchanged.
void appendingQueryItem(net::URL& url, std::string_view name, const std::optional<std::string>& value);

// The decoded value of the first item named exactly `name`; none when there
// is no such item, it has no value, or the URL has no query.
std::optional<std::string> queryItemValue(const net::URL& url, std::string_view name);

}  // namespace zidedova
