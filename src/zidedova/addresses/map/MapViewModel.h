#pragma once
// The state of the map screen and its place search: the typed text and the
// current position go to the maps service's autocomplete, and the predictions
// come back as the `addresses` list. Main thread only.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/records/addresses/LocationModel.h"
#include "zidedova/ui-kit/BaseViewModel.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova {

class MapViewModel : public BaseViewModel, public std::enable_shared_from_this<MapViewModel> {
public:
    using Results = std::vector<std::shared_ptr<SearchAddressModel>>;

    // One request per call. A failed search changes nothing; a reply that
    // arrives after a later search was asked for (or the results were
    // cleared) is dropped, so older results never replace newer ones.
    void searchPlaces(const std::string& text, std::optional<double> latitude, std::optional<double> longitude);
    // Empties the results; replies to searches sent before are dropped.
    void clearResults();
    // Finds where a chosen result lies (the maps service's place details, on
    // the search's settings) and publishes it on `resultLocation`; a place
    // that cannot be found goes out on `error`. While it is asked for,
    // `isLoading` is true; a later choice replaces an earlier one.
    void choosePlace(const std::shared_ptr<SearchAddressModel>& place);

    // The request's address for the typed text around the position.
    static std::string placeSearchURL(const std::string& text, std::optional<double> latitude,
                                      std::optional<double> longitude);
    // One result per prediction that is an object, in the reply's order.
    static Results parsePredictions(const nlohmann::ordered_json& reply);
    static std::string placeDetailsURL(const std::string& placeId);
    // The position of a place-details reply; none when it holds no numbers.
    static std::optional<LocationModel> parsePlaceLocation(const nlohmann::ordered_json& reply);

    Observable<bool> isLoading{false};
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    Observable<std::vector<std::shared_ptr<RowViewModel>>> rowViewModels;
    Observable<Results> addresses;
    rx::DisposeBag disposable;
    rx::PublishSubject<LocationModel> resultLocation;
    std::optional<LocationModel> location;
    std::optional<PlacesModel> currentPlace;
    std::optional<double> currentLatitude;
    std::optional<double> currentLongitude;

private:
    void placeNotFound();

    uint64_t latestSearch_ = 0;
    uint64_t latestChoice_ = 0;
};

}  // namespace zidedova
