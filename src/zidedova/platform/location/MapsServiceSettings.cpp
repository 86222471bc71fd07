/*
 * Holds one settings instance for the process, created on first use and never freed. Registering
 * it lets the shared-state registry reset it to defaults.
 */
#include "zidedova/platform/location/MapsServiceSettings.h"

#include "zidedova/platform/foundation/SharedState.h"

namespace zidedova::location {

MapsServiceSettings& MapsServiceSettings::shared() {
    static MapsServiceSettings* settings = [] {
        SharedStateRegistry::add("MapsServiceSettings", [] { *settings = MapsServiceSettings(); });
        return new MapsServiceSettings();
    }();
    return *settings;
}

}  // namespace zidedova::location
