// The maps service's replies: the reverse-geocoding reader takes any JSON
// value and never fails.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

#include "zidedova/addresses/location/FetchLocationViewModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto reply = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (reply.is_discarded()) return 0;
    auto place = zidedova::FetchLocationViewModel::parseGeocodeResult(reply);
    (void)place;
    return 0;
}
