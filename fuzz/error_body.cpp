// The reader of the platform's error bodies, and the code and message it gives.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "zidedova/core/ErrorObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    zidedova::json::DecodeError error;
    auto decoded = zidedova::ErrorObject::decode(body, &error);
    if (decoded) {
        (void)decoded->errorCode();
    }
    return 0;
}
