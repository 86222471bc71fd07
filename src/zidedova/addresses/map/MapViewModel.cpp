/*
 * Builds the maps service's autocomplete and place-details addresses and turns their replies into
 * results and a position. searchPlaces and choosePlace each send one request tagged with a
 * counter. A reply is used only while its tag is still the latest, so clearResults or a newer call
 * silences replies already in flight. Search replies land on addresses. Choice replies land on
 * resultLocation or error, and isLoading tracks only the latest choice.
 */
#include "zidedova/addresses/map/MapViewModel.h"

#include <nlohmann/json.hpp>

#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/location/MapsServiceSettings.h"
#include "zidedova/platform/net/URL.h"

namespace zidedova {

namespace {

// Anything but a JSON string becomes absent, numbers and null included. A numeric place_id
// therefore leaves the result without one, and choosing that result reports the place as not
// found.
std::optional<std::string> stringOf(const json::Json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

// Only the unreserved characters stay: whatever is typed stays inside its
// own query value.
std::string queryValue(std::string_view text) { return net::percentEncode(text, "-._~"); }

}  // namespace

std::string MapViewModel::placeSearchURL(const std::string& text, std::optional<double> latitude,
                                         std::optional<double> longitude) {
    const auto& settings = location::MapsServiceSettings::shared();
    // Without a position the search is not bent towards one (0,0 lies at sea).
    std::string near;
    // Both coordinates are needed: with only one given, no location or radius is sent.
    if (latitude && longitude) {
        // Digits, point and comma only, whatever the locale.
        near = "&location=" + foundation::doubleDescription(*latitude) + "," +
               foundation::doubleDescription(*longitude) + "&radius=500";
    }
    // The typed text and the key are both encoded, so the text a b&c goes out as a%20b%26c and
    // cannot start a parameter of its own.
    return settings.baseAddress + "/maps/api/place/autocomplete/json?input=" + queryValue(text) + near +
           "&sensor=true&language=en&key=" + queryValue(settings.key);
}

void MapViewModel::searchPlaces(const std::string& text, std::optional<double> latitude,
                                std::optional<double> longitude) {
    // The counter is taken before the request. Searches 1 and 2 sent in turn leave latestSearch_
    // at 2, so reply 1 arriving last is dropped.
    const uint64_t search = ++latestSearch_;
    std::weak_ptr<MapViewModel> weak = weak_from_this();
    // The maps service is not the platform: it gets no customer token.
    BaseApiManager::request(placeSearchURL(text, latitude, longitude), net::HTTPMethod::post, json::Json::object(),
                            net::HTTPHeaders{}, false,
                            [weak, search](std::optional<json::Json> reply, std::optional<std::string>,
                                           std::shared_ptr<RazuzError> failure) {
                                auto self = weak.lock();
                                // A failure is dropped silently here, unlike choosePlace, which
                                // publishes it on error.
                                if (!self || failure || search != self->latestSearch_) return;
                                // An absent body is parsed as an empty JSON value, which holds no
                                // predictions array and so empties the list.
                                self->addresses.setValue(parsePredictions(reply ? *reply : json::Json()));
                            });
}

void MapViewModel::clearResults() {
    // Bumping the counter makes every search still in flight stale, so none can refill the list
    // after it is emptied.
    ++latestSearch_;
    addresses.setValue({});
}

std::string MapViewModel::placeDetailsURL(const std::string& placeId) {
    const auto& settings = location::MapsServiceSettings::shared();
    return settings.baseAddress + "/maps/api/place/details/json?place_id=" + queryValue(placeId) +
           "&fields=geometry&key=" + queryValue(settings.key);
}

// Reads result.geometry.location.lat and lng.
// {"result":{"geometry":{"location":{"lat":30.1,"lng":31.2}}}} gives 30.1, 31.2, while a lat sent
// as the string "30.1" gives none.
std::optional<LocationModel> MapViewModel::parsePlaceLocation(const json::Json& reply) {
    const auto& position =
        json::memberOrNull(json::memberOrNull(json::memberOrNull(reply, "result"), "geometry"), "location");
    const auto& latitude = json::memberOrNull(position, "lat");
    const auto& longitude = json::memberOrNull(position, "lng");
    if (!latitude.is_number() || !longitude.is_number()) return std::nullopt;
    return LocationModel{latitude.get<double>(), longitude.get<double>()};
}

void MapViewModel::choosePlace(const std::shared_ptr<SearchAddressModel>& place) {
    // Taken before the checks, so even a place without an id makes any pending details reply
    // stale.
    const uint64_t choice = ++latestChoice_;
    if (!place || !place->place_id || place->place_id->empty()) {
        if (isLoading.value()) isLoading.setValue(false);  // an earlier choice is dropped
        placeNotFound();
        return;
    }
    isLoading.setValue(true);
    std::weak_ptr<MapViewModel> weak = weak_from_this();
    BaseApiManager::request(placeDetailsURL(*place->place_id), net::HTTPMethod::get, json::Json::object(),
                            net::HTTPHeaders{}, false,
                            [weak, choice](std::optional<json::Json> reply, std::optional<std::string>,
                                           std::shared_ptr<RazuzError> failure) {
                                auto self = weak.lock();
                                // A stale reply leaves isLoading alone, since the newer choice
                                // still owns it.
                                if (!self || choice != self->latestChoice_) return;
                                self->isLoading.setValue(false);
                                if (failure) {
                                    self->error.onNext(failure);
                                    return;
                                }
                                auto position = parsePlaceLocation(reply ? *reply : json::Json());
                                if (!position) {
                                    self->placeNotFound();
                                    return;
                                }
                                self->resultLocation.onNext(*position);
                            });
}

// Also used for a choice without a place id, so both cases look the same to the screen.
void MapViewModel::placeNotFound() {
    error.onNext(componentFailure(ErrorCode::failed, "place_not_found"));
}

MapViewModel::Results MapViewModel::parsePredictions(const json::Json& reply) {
    Results results;
    const auto& predictions = json::memberOrNull(reply, "predictions");
    // A missing or non-array predictions member gives an empty list rather than a failure.
    if (!predictions.is_array()) return results;
    for (const auto& prediction : predictions) {
        if (!prediction.is_object()) continue;
        auto result = std::make_shared<SearchAddressModel>();
        const auto& formatting = json::memberOrNull(prediction, "structured_formatting");
        result->location_name = stringOf(json::memberOrNull(formatting, "main_text"));
        result->secondary_text = stringOf(json::memberOrNull(formatting, "secondary_text"));
        result->place_id = stringOf(json::memberOrNull(prediction, "place_id"));
        result->latitude = "";
        result->longitude = "";
        results.push_back(std::move(result));
    }
    return results;
}

}  // namespace zidedova
