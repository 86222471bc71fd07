/*
 * Each record lists its JSON keys in keyTable and picks the name it shows through
 * arabicOrEnglishName, from either the configured or a given app language. nameToDisplay returns a
 * reference into the record, so the result is valid only while that record lives. Parents nest by
 * value, so decoding one district also decodes its area and that area's region.
 */
#pragma once
// The flat lookups of the newer address mode: regions, the areas of a region
// and the districts of an area. A child carries a copy of its parent.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/addresses/Governorate.h"

namespace zidedova {

// A top-level region; the regions reply decodes to a list of these, which ShippingInfo keeps in
// regions.
struct RegionModel {
    std::optional<int64_t> id;
    std::optional<std::string> code;
    std::optional<std::string> nameAr;
    std::optional<std::string> nameEn;

    // In the configured application language.
    const std::optional<std::string>& nameToDisplay() const {
        // Reads the shared configuration on every call, so a language change shows at the next
        // call without refetching anything.
        return nameToDisplay(RazuzSDKConfigurationManager::shared().appLanguage);
    }
    const std::optional<std::string>& nameToDisplay(const std::optional<std::string>& appLanguage) const {
        return arabicOrEnglishName(nameAr, nameEn, appLanguage);
    }

    // The key strings must match the server's field names exactly; the member pointers only say
    // where each value lands.
    static auto keyTable() {
        return std::tuple{json::field("id", &RegionModel::id), json::field("code", &RegionModel::code),
                          json::field("nameAr", &RegionModel::nameAr), json::field("nameEn", &RegionModel::nameEn)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(RegionModel);

struct AreaModel {
    std::optional<int64_t> id;
    std::optional<std::string> code;
    std::optional<std::string> nameAr;
    std::optional<std::string> nameEn;
    // A full copy of the parent, not a reference by id; it stays empty when the reply leaves it
    // out.
    std::optional<RegionModel> region;

    // In the configured application language.
    const std::optional<std::string>& nameToDisplay() const {
        return nameToDisplay(RazuzSDKConfigurationManager::shared().appLanguage);
    }
    const std::optional<std::string>& nameToDisplay(const std::optional<std::string>& appLanguage) const {
        return arabicOrEnglishName(nameAr, nameEn, appLanguage);
    }

    static auto keyTable() {
        return std::tuple{json::field("id", &AreaModel::id), json::field("code", &AreaModel::code),
                          json::field("nameAr", &AreaModel::nameAr), json::field("nameEn", &AreaModel::nameEn),
                          json::field("region", &AreaModel::region)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(AreaModel);

struct DistrictModel {
    std::optional<int64_t> id;
    std::optional<std::string> code;
    std::optional<std::string> nameAr;
    std::optional<std::string> nameEn;
    // Holds the area by value, and that area holds its region, so one district carries the whole
    // chain.
    std::optional<AreaModel> area;

    // In the configured application language.
    const std::optional<std::string>& nameToDisplay() const {
        return nameToDisplay(RazuzSDKConfigurationManager::shared().appLanguage);
    }
    const std::optional<std::string>& nameToDisplay(const std::optional<std::string>& appLanguage) const {
        return arabicOrEnglishName(nameAr, nameEn, appLanguage);
    }

    // The same four keys as AreaModel, with area in place of region.
    static auto keyTable() {
        return std::tuple{json::field("id", &DistrictModel::id), json::field("code", &DistrictModel::code),
                          json::field("nameAr", &DistrictModel::nameAr), json::field("nameEn", &DistrictModel::nameEn),
                          json::field("area", &DistrictModel::area)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(DistrictModel);

}  // namespace zidedova
