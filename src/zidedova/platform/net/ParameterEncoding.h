#pragma once
// How parameters go into a request: into the query string (URL encoding) or
// as the JSON body (JSON encoding).

#include <nlohmann/json.hpp>

#include <optional>

#include "zidedova/platform/net/HTTPTypes.h"

namespace zidedova::net {

// Adds the parameters to the URL's query, keys sorted ("key[]" for list
// elements, "key[sub]" for nested objects, booleans as 1 and 0). No
// parameters, or none at all, leave the URL unchanged. Fails when the URL
// cannot be taken apart.
std::optional<Error> encodeInURL(Request& request, const std::optional<nlohmann::ordered_json>& parameters);

// The parameters as the JSON body, compact, whole numbers held as doubles
// written as integers; no parameters, no body.
std::optional<Error> encodeAsJSON(Request& request, const std::optional<nlohmann::ordered_json>& parameters);

}  // namespace zidedova::net
