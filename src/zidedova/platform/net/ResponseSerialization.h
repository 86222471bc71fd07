#pragma once
// Validation and serialisation of replies, as the HTTP layer does them.

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "zidedova/platform/net/DataResponse.h"

namespace zidedova::net {

// Passes when the body is empty; otherwise the reply's MIME type (parameters
// left out) must be one of `acceptable`. A body without a Content-Type fails.
std::optional<Error> validateContentType(const Response& response, std::initializer_list<std::string_view> acceptable);
// Passes when `from` <= status < `toExcluding`.
std::optional<Error> validateStatusCode(const Response& response, int from, int toExcluding);

// JSON with fragments allowed. An empty body is a success (null) only for
// status 204 or 205 or a HEAD request. `validation` is the validators' verdict.
DataResponse<nlohmann::ordered_json> serializeJSON(Request request, Response response, std::optional<Error> validation);
// Text in the reply's declared charset, ISO Latin-1 when none is declared.
DataResponse<std::string> serializeString(Request request, Response response, std::optional<Error> validation);

}  // namespace zidedova::net
