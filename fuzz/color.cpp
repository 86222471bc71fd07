// The hex colour parser takes texts from the host's style and the server's
// configuration.
#include "zidedova/platform/ui/Color.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto color = zidedova::ui::colorWithHexString(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)color;
    return 0;
}
