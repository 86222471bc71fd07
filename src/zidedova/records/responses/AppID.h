#pragma once
// A wallet application that can pay a QR code; its name is also its address
// scheme.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

struct AppID {
    std::optional<int64_t> id;
    std::optional<std::string> bundleID;
    std::optional<std::string> name;
    std::optional<std::string> image;

    static auto keyTable() {
        return std::tuple{json::field("id", &AppID::id), json::field("bundleId", &AppID::bundleID),
                          json::field("name", &AppID::name), json::field("image", &AppID::image)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(AppID);

}  // namespace zidedova
