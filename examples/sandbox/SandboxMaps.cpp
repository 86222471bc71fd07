// The maps service's place details: where a place found by the search lies.

#include "examples/sandbox/SandboxHelpers.h"
#include "examples/sandbox/SandboxPlatform.h"

namespace zidedova::sandbox {

SandboxReply SandboxPlatform::placeDetails(const Query& query) {
    const auto id = queryValue(query, "place_id");
    const auto& positions = objectOf(data_.maps, "positions");
    const auto& position = objectOf(positions, id);
    auto latitude = numberOf(position, "lat");
    auto longitude = numberOf(position, "lng");
    // As the maps service answers an unknown place: a reply without a result.
    if (id.empty() || !latitude || !longitude) return jsonReply(200, Json{{"status", "NOT_FOUND"}});
    Json result{{"place_id", id}, {"geometry", {{"location", {{"lat", *latitude}, {"lng", *longitude}}}}}};
    return jsonReply(200, Json{{"result", result}, {"status", "OK"}});
}

}  // namespace zidedova::sandbox
