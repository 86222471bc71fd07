#pragma once
// Where the maps web service (reverse geocoding, place search) is reached and
// with which key. A host configures both; the key has no built-in value.

#include <string>

namespace zidedova::location {

struct MapsServiceSettings {
    std::string baseAddress;  // set by the host, e.g. "https://maps.example.com"
    std::string key;

    static MapsServiceSettings& shared();
};

}  // namespace zidedova::location
