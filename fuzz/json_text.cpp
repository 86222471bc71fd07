// The component's JSON reader against nlohmann's parser: for any bytes, both
// refuse them or both give the same value, number types and key order
// included.
#include <cstdint>
#include <string_view>

#include "tests/platform/json/ReferenceParse.h"
#include "zidedova/platform/json/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!zidedova::json::reference::same(zidedova::json::parseText(text), zidedova::json::reference::parse(text))) {
        __builtin_trap();
    }
    return 0;
}
