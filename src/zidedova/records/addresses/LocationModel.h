#pragma once
// A position, what reverse geocoding knows about it, and one place-search result.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

struct LocationModel {
    double latitude = 0;   // degrees
    double longitude = 0;  // degrees

    static auto keyTable() {
        return std::tuple{json::field("latitude", &LocationModel::latitude),
                          json::field("longitude", &LocationModel::longitude)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(LocationModel);

struct PlacesModel {
    std::optional<std::string> country;
    std::optional<std::string> state;
    std::optional<std::string> city;
    std::optional<std::string> area;
    std::optional<std::string> street;

    static auto keyTable() {
        return std::tuple{json::field("country", &PlacesModel::country), json::field("state", &PlacesModel::state),
                          json::field("city", &PlacesModel::city), json::field("area", &PlacesModel::area),
                          json::field("street", &PlacesModel::street)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PlacesModel);

// Shared by identity between the search results and the rows that show them.
class SearchAddressModel {
public:
    std::optional<std::string> latitude;
    std::optional<std::string> longitude;
    std::optional<std::string> location_name;
    std::optional<std::string> secondary_text;
    std::optional<std::string> place_id;
};

}  // namespace zidedova
