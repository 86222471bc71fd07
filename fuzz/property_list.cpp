// Property lists (XML and binary) that resources and hosts supply.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

#include "zidedova/platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto list = zidedova::foundation::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
    // The component writes these values with invalid UTF-8 replaced, never throwing.
    if (list) (void)list->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return 0;
}
