#pragma once
// Where the maps web service (reverse geocoding, place search) is reached and
// with which key. A host configures both; the key has no built-in value.

#include <string>

#include "zidedova/platform/foundation/SharedState.h"

namespace zidedova::location {

struct MapsServiceSettings {
    std::string baseAddress;  // set by the host, e.g. "https://maps.example.com"
    std::string key;

    static MapsServiceSettings& shared() {
        static MapsServiceSettings* settings = [] {
            SharedStateRegistry::add("MapsServiceSettings", [] { *settings = MapsServiceSettings(); });
            return new MapsServiceSettings();
        }();
        return *settings;
    }
};

}  // namespace zidedova::location
