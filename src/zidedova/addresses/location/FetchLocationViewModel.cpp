#include "zidedova/addresses/location/FetchLocationViewModel.h"

#include <cstdio>

#include "zidedova/core/ApiManager.h"
#include "zidedova/platform/foundation/UserDefaults.h"
#include "zidedova/platform/location/MapsServiceSettings.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

namespace {

using location::AuthorizationStatus;

bool isAuthorized(AuthorizationStatus status) {
    return status == AuthorizationStatus::authorizedAlways || status == AuthorizationStatus::authorizedWhenInUse;
}

std::optional<std::string> textOf(const json::Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

}  // namespace

void FetchLocationViewModel::fetchCurrentLocation() {
    if (!location::LocationManager::hasProvider()) {
        unavailable.onNext(Localized::string("location_not_available"));
        return;
    }
    if (!location::LocationManager::locationServicesEnabled()) {
        reportPermissionDenied();
        return;
    }
    locationManager = location::LocationManager::create();
    locationManager->setDelegate(weak_from_this());
    locationManager->setDesiredAccuracy(location::kLocationAccuracyBest);
    locationManager->setDistanceFilter(70);
    if (isAuthorized(location::LocationManager::authorizationStatus())) locationManager->startUpdatingLocation();
    // Otherwise the authorisation callback (the new delegate always hears one) decides.
}

void FetchLocationViewModel::didChangeAuthorization(location::LocationManager& manager, AuthorizationStatus status) {
    if (&manager != locationManager.get()) return;  // a manager of an earlier start
    switch (status) {
    case AuthorizationStatus::notDetermined:
        manager.requestAlwaysAuthorization();
        break;
    case AuthorizationStatus::authorizedAlways:
    case AuthorizationStatus::authorizedWhenInUse:
        if (!manager.isUpdatingLocation() && manager.lastLocations().empty()) manager.startUpdatingLocation();
        break;
    case AuthorizationStatus::restricted:
    case AuthorizationStatus::denied:
        reportPermissionDenied();
        break;
    }
}

void FetchLocationViewModel::didUpdateLocations(location::LocationManager& manager,
                                                const std::vector<location::Location>& locations) {
    manager.stopUpdatingLocation();
    if (locations.empty()) return;
    const auto& fix = locations.back().coordinate;
    auto& defaults = foundation::UserDefaults::standard();
    defaults.set("latitude", fix.latitude);
    defaults.set("longitude", fix.longitude);
    location.onNext(LocationModel{fix.latitude, fix.longitude});
}

void FetchLocationViewModel::didFailWithError(location::LocationManager&, const location::LocationError&) {
    reportPermissionDenied();
}

void FetchLocationViewModel::reportPermissionDenied() {
    error.setValue(Localized::string("Location Permissions Denied"));
}

void FetchLocationViewModel::reverseGeocode(std::optional<double> latitude, std::optional<double> longitude,
                                            GeocodeCompletion completion) {
    if (!latitude || !longitude) return;
    const auto& settings = location::MapsServiceSettings::shared();
    char coordinates[96];
    std::snprintf(coordinates, sizeof coordinates, "%f,%f", *latitude, *longitude);
    std::string url = settings.baseAddress + "/maps/api/geocode/json?latlng=" + coordinates + "&key=" + settings.key;
    // The maps service is not the platform: it gets no customer token.
    BaseApiManager::request(
        url, net::HTTPMethod::post, json::Json::object(), net::HTTPHeaders{}, false,
        [completion = std::move(completion)](std::optional<json::Json> reply, std::optional<std::string>,
                                             std::shared_ptr<RazuzError> failure) {
            if (failure) {
                completion(std::nullopt, std::move(failure));
                return;
            }
            completion(parseGeocodeResult(reply ? *reply : json::Json()), nullptr);
        });
}

PlacesModel FetchLocationViewModel::parseGeocodeResult(const json::Json& reply) {
    PlacesModel place;
    const auto& results = json::memberOrNull(reply, "results");
    if (!results.is_array() || results.empty()) return place;
    const auto& first = results.front();
    const auto& components = json::memberOrNull(first, "address_components");
    if (components.is_array()) {
        for (const auto& component : components) {
            const auto& types = json::memberOrNull(component, "types");
            if (!types.is_array()) continue;
            auto has = [&](const char* type) {
                for (const auto& t : types)
                    if (t.is_string() && t.get<std::string>() == type) return true;
                return false;
            };
            auto name = textOf(json::memberOrNull(component, "long_name"));
            if (has("country")) place.country = name;
            if (has("administrative_area_level_1")) place.state = name;
            if (has("administrative_area_level_2")) place.city = name;
            if (has("sublocality_level_1")) place.area = name;
        }
    }
    const auto& formatted = json::memberOrNull(first, "formatted_address");
    if (formatted.is_string()) place.street = formatted.get<std::string>();
    return place;
}

}  // namespace zidedova
