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

    // The request's address for the typed text around the position.
    static std::string placeSearchURL(const std::string& text, std::optional<double> latitude,
                                      std::optional<double> longitude);
    // One result per prediction that is an object, in the reply's order.
    static Results parsePredictions(const nlohmann::ordered_json& reply);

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
    uint64_t latestSearch_ = 0;
};

}  // namespace zidedova
