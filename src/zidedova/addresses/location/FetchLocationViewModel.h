#pragma once
// One location fix on request, kept in the settings store and emitted on
// `location`; and the postal place of a position, from the maps service's
// reverse geocoding. Main thread only.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/location/LocationManager.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/records/addresses/LocationModel.h"
#include "zidedova/ui-kit/Observable.h"

namespace zidedova {

class FetchLocationViewModel : public location::LocationManagerDelegate,
                               public std::enable_shared_from_this<FetchLocationViewModel> {
public:
    using GeocodeCompletion = std::function<void(std::optional<PlacesModel>, std::shared_ptr<RazuzError>)>;

    static std::shared_ptr<FetchLocationViewModel> create() { return std::make_shared<FetchLocationViewModel>(); }

    // Starts one fix. Location services off, or the application not allowed,
    // end with `error` set (the permission alert), never with a silent wait.
    // A device without location (no provider) says so on `unavailable`
    // instead: no setting could help there.
    void fetchCurrentLocation();

    // Sends nothing unless both are given; the completion runs once on the main queue.
    void reverseGeocode(std::optional<double> latitude, std::optional<double> longitude, GeocodeCompletion completion);
    static PlacesModel parseGeocodeResult(const nlohmann::ordered_json& reply);

    void didUpdateLocations(location::LocationManager& manager,
                            const std::vector<location::Location>& locations) override;
    void didFailWithError(location::LocationManager& manager, const location::LocationError& error) override;
    void didChangeAuthorization(location::LocationManager& manager, location::AuthorizationStatus status) override;

    Observable<std::string> error{std::string()};
    rx::PublishSubject<LocationModel> location;
    // The text telling the person that this device gives no location.
    rx::PublishSubject<std::string> unavailable;
    rx::DisposeBag disposable;
    std::shared_ptr<location::LocationManager> locationManager = location::LocationManager::create();
    location::Location currentLocation;

private:
    void reportPermissionDenied();
};

}  // namespace zidedova
