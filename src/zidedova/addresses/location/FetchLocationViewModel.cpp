/*
 * Fetches one device position and reverse-geocodes positions into postal places.
 * fetchCurrentLocation checks for a provider and enabled services, then makes a fresh location
 * manager with this object as delegate. It starts updates at once only when already authorized;
 * otherwise didChangeAuthorization requests permission or starts them. didUpdateLocations stops
 * after the first batch, stores the fix in user defaults and emits it on `location`, while denial,
 * restriction and manager failures all set `error`. reverseGeocode asks the maps service and hands
 * the reply to parseGeocodeResult.
 */
#include "zidedova/addresses/location/FetchLocationViewModel.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "zidedova/core/ApiManager.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/UserDefaults.h"
#include "zidedova/platform/location/MapsServiceSettings.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

namespace {

using location::AuthorizationStatus;

bool isAuthorized(AuthorizationStatus status) {
    return status == AuthorizationStatus::authorizedAlways || status == AuthorizationStatus::authorizedWhenInUse;
}

// Turns a member into text: null gives none, a string gives its contents, and any other JSON value
// gives its serialized form, e.g. the number 12 becomes "12".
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
    // Each call replaces the manager made at construction or by an earlier start. Authorisation
    // callbacks from the old one are then dropped by the identity check below.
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
        // Starts only when nothing is running and no fix has arrived, so a repeated authorisation
        // callback does not restart a finished fetch.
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
    // Stops before anything else, so one batch ends the fetch; an empty batch then emits nothing.
    manager.stopUpdatingLocation();
    if (locations.empty()) return;
    const auto& fix = locations.back().coordinate;
    auto& defaults = foundation::UserDefaults::standard();
    defaults.set("latitude", fix.latitude);
    defaults.set("longitude", fix.longitude);
    location.onNext(LocationModel{fix.latitude, fix.longitude});
}

// Every manager failure ends the same way as denied permission, with the settings alert.
void FetchLocationViewModel::didFailWithError(location::LocationManager&, const location::LocationError&) {
    reportPermissionDenied();
}

void FetchLocationViewModel::reportPermissionDenied() {
    error.setValue(Localized::string("Location Permissions Denied"));
}

void FetchLocationViewModel::reverseGeocode(std::optional<double> latitude, std::optional<double> longitude,
                                            GeocodeCompletion completion) {
    // With a coordinate missing, the completion is never called.
    if (!latitude || !longitude) return;
    const auto& settings = location::MapsServiceSettings::shared();
    // Six decimals: 30.0444 and 31.2357 become "30.044400,31.235700".
    const std::string coordinates = foundation::fixedText(*latitude, 6) + "," + foundation::fixedText(*longitude, 6);
    std::string url = settings.baseAddress + "/maps/api/geocode/json?latlng=" + coordinates + "&key=" + settings.key;
    // The maps service is not the platform: it gets no customer token.
    BaseApiManager::request(
        url, net::HTTPMethod::post, json::Json::object(), net::HTTPHeaders{}, false,
        [completion = std::move(completion)](std::optional<json::Json> reply, std::optional<std::string>,
                                             std::shared_ptr<RazuzError> failure) {
            // A failure passes no place. Otherwise a missing reply parses as null JSON, giving an
            // empty PlacesModel rather than none.
            if (failure) {
                completion(std::nullopt, std::move(failure));
                return;
            }
            completion(parseGeocodeResult(reply ? *reply : json::Json()), nullptr);
        });
}

// The first result's components by type. A service names the same level
// differently from place to place, so each field has its usual type and then
// the ones that stand in for it; the street is the road's own name (the
// formatted address is the whole address, not a street).
PlacesModel FetchLocationViewModel::parseGeocodeResult(const json::Json& reply) {
    PlacesModel place;
    const auto& results = json::memberOrNull(reply, "results");
    // No results gives a PlacesModel with every field unset.
    if (!results.is_array() || results.empty()) return place;
    const auto& first = results.front();
    const auto& components = json::memberOrNull(first, "address_components");
    std::vector<std::pair<std::vector<std::string>, std::optional<std::string>>> named;
    if (components.is_array()) {
        for (const auto& component : components) {
            const auto& types = json::memberOrNull(component, "types");
            // Components without a types array are skipped, and non-string entries in the array
            // are dropped.
            if (!types.is_array()) continue;
            std::vector<std::string> typeNames;
            for (const auto& t : types)
                if (t.is_string()) typeNames.push_back(t.get<std::string>());
            named.emplace_back(std::move(typeNames), textOf(json::memberOrNull(component, "long_name")));
        }
    }
    // The name of the last component of the first of `types` that occurs.
    auto byType = [&named](std::initializer_list<const char*> types) -> std::optional<std::string> {
        for (const char* type : types) {
            std::optional<std::string> found;
            bool seen = false;
            for (const auto& [typeNames, name] : named) {
                // For each type in order, every component is scanned and the last one carrying it
                // wins, even when its long_name is absent. A type that was seen with no name
                // returns none without falling back to the next type.
                if (std::find(typeNames.begin(), typeNames.end(), type) == typeNames.end()) continue;
                found = name;
                seen = true;
            }
            if (seen) return found;
        }
        return std::nullopt;
    };
    place.country = byType({"country"});
    place.state = byType({"administrative_area_level_1"});
    // Locality is used only when no component carries administrative_area_level_2, e.g. a lone
    // locality "Cairo" gives city "Cairo".
    place.city = byType({"administrative_area_level_2", "locality"});
    place.area = byType({"sublocality_level_1", "sublocality", "neighborhood"});
    place.street = byType({"route"});
    return place;
}

}  // namespace zidedova
