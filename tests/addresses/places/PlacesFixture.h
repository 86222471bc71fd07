#pragma once
// The address screens' fixture with the real map screen, a scripted location
// provider, and helpers that read what the map, the chooser and the nearby
// list show.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "tests/addresses/form/AddressFixture.h"
#include "tests/support/ServerPaths.h"
#include "zidedova/addresses/AddressScenes.h"
#include "zidedova/platform/location/LocationManager.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"

namespace zidedova::test {

inline const std::string kAutocompletePath = "/maps/api/place/autocomplete/json";
inline const std::string kPlaceDetailsPath = "/maps/api/place/details/json";

// The "input" value of an autocomplete request's query, still encoded.
inline std::string inputOf(const RecordedRequest& request) {
    const auto start = request.query.find("input=");
    if (start == std::string::npos) return "";
    const auto end = request.query.find('&', start);
    return request.query.substr(start + 6, end == std::string::npos ? std::string::npos : end - start - 6);
}

// A prediction as the maps service sends it.
inline nlohmann::ordered_json prediction(const std::string& name, const std::string& secondary, const std::string& id) {
    return {{"place_id", id}, {"structured_formatting", {{"main_text", name}, {"secondary_text", secondary}}}};
}

inline FakeReply predictions(const std::vector<nlohmann::ordered_json>& list) {
    return FakeReply::json(200, nlohmann::ordered_json{{"predictions", list}, {"status", "OK"}}.dump());
}

class PlacesTest : public AddressTest {
protected:
    void SetUp() override {
        AddressTest::SetUp();
        registerAddressScenes();  // the real map, not the form's stand-in
        location::LocationManager::setProvider(provider);
        provider->status = location::AuthorizationStatus::authorizedWhenInUse;
        server.route("POST", kGeocodePath, FakeReply::json(200, R"({"results":[{"address_components":[
                         {"long_name":"Cairo","types":["administrative_area_level_1"]}],"formatted_address":"Abbas"}]})"));
    }
    void TearDown() override {
        location::LocationManager::setProvider(nullptr);
        AddressTest::TearDown();
    }

    void deliverFix(double latitude, double longitude) {
        location::Location fix;
        fix.coordinate = {latitude, longitude};
        provider->deliver({fix});
        settle();
    }

    // Lets `seconds` of real time pass for replies still on their way.
    void waitReal(double seconds) {
        ui.pump().runUntil([] { return false; }, seconds);
        settle();
    }

    // The requests to `path` so far.
    std::vector<RecordedRequest> requestsTo(const std::string& path) {
        std::vector<RecordedRequest> out;
        for (auto& r : server.requests()) {
            if (r.path == path) out.push_back(r);
        }
        return out;
    }

    // The image a row shows as its selection mark, by name.
    static std::string imageName(const std::shared_ptr<ui::Image>& image) {
        return image && image->name() ? *image->name() : "<none>";
    }

    std::shared_ptr<location::ManualLocationProvider> provider = std::make_shared<location::ManualLocationProvider>();
};

}  // namespace zidedova::test
