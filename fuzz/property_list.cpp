// Property lists (XML and binary) that resources and hosts supply.
#include "zidedova/platform/foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto list = zidedova::foundation::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (list) (void)list->dump();
    return 0;
}
