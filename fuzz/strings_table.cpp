// ".strings" localisation tables.
#include <cstddef>
#include <cstdint>

#include "zidedova/platform/foundation/StringsTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes are viewed as text without a copy, and the table is discarded; only the parse has
    // to return.
    auto table = zidedova::foundation::parseStringsTable(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)table;
    return 0;
}
