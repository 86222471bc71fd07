#pragma once
// Property lists (XML or binary) read into JSON values: dictionary -> object
// (keys in file order), array, string, integer, real, boolean, date -> text
// "yyyy-MM-dd'T'HH:mm:ss'Z'" (UTC), data -> base64 text.

#include <optional>
#include <string>
#include <string_view>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova::foundation {

// Nothing when the file cannot be read or is not a property list.
std::optional<json::Json> readPropertyList(const std::string& path);
std::optional<json::Json> parsePropertyList(std::string_view bytes);

}  // namespace zidedova::foundation
