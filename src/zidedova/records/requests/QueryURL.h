#pragma once
// URLs whose input travels in the query. Each value is percent-encoded once,
// as a query value, and the finished text is never decoded again.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zidedova {

// A query value as the server reads it: the query-item encoding, with "+"
// encoded too (a bare "+" would reach the server as a space).
std::string encodeQueryValue(std::string_view value);

// A name and its already encoded value; no value gives the bare name.
using EncodedQueryItem = std::pair<std::string, std::optional<std::string>>;

// `address` followed by the items, after any query it already has; the empty
// text when `address` is not a well-formed URL.
std::string urlWithEncodedQuery(std::string_view address, const std::vector<EncodedQueryItem>& items);

}  // namespace zidedova
