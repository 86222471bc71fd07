#pragma once
// The governorate lookup tree: governorates hold cities, cities areas, areas
// streets. Nodes are shared: the lookup cache and the address form hold the
// same instances.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

// Whether places are named in Arabic: for a launch language that is Arabic
// whatever its region or case ("ar-eg", "AR", "ar"), else in English; with no
// launch language, as the texts, by the device's. So a screen reads one
// language throughout, its texts and its places alike.
bool placeNamesInArabic(const std::optional<std::string>& appLanguage);

// The Arabic name when places are named in Arabic (placeNamesInArabic), else
// the English one; the other when the chosen one is missing.
inline const std::optional<std::string>& arabicOrEnglishName(const std::optional<std::string>& nameAr,
                                                             const std::optional<std::string>& nameEn,
                                                             const std::optional<std::string>& appLanguage) {
    const bool arabic = placeNamesInArabic(appLanguage);
    const auto& chosen = arabic ? nameAr : nameEn;
    return chosen ? chosen : (arabic ? nameEn : nameAr);
}

// The name a lookup entry shows: the secondary-language (Arabic) name when
// places are named in Arabic, else the primary-language (English) one; the
// other name when the chosen one is missing, empty text when both are.
std::string lookupDisplayName(const std::optional<std::string>& namePrimaryLang,
                              const std::optional<std::string>& nameSecondaryLang,
                              const std::optional<std::string>& appLanguage);

// The node an untyped place argument holds: a std::shared_ptr<Node>, else null.
template <class Node>
std::shared_ptr<Node> lookupNode(const std::any& value) {
    auto node = std::any_cast<std::shared_ptr<Node>>(&value);
    return node ? *node : nullptr;
}

class Street {
public:
    std::optional<std::string> code;
    std::optional<std::string> name;
    std::optional<std::string> namePrimaryLang;
    std::optional<std::string> nameSecondaryLang;
    std::optional<int64_t> id;

    explicit Street(std::optional<std::string> code = std::nullopt, std::optional<std::string> name = std::nullopt,
                    std::optional<std::string> namePrimaryLang = std::nullopt,
                    std::optional<std::string> nameSecondaryLang = std::nullopt);

    // In the configured application language.
    std::string nameToDisplay() const;
    std::string nameToDisplay(const std::optional<std::string>& appLanguage) const;

    static auto keyTable() {
        return std::tuple{json::field("code", &Street::code), json::field("name", &Street::name),
                          json::field("namePrimaryLang", &Street::namePrimaryLang),
                          json::field("nameSecondaryLang", &Street::nameSecondaryLang), json::field("id", &Street::id)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(Street);

class Area {
public:
    std::optional<std::string> code;
    std::optional<std::string> name;
    std::optional<std::string> namePrimaryLang;
    std::optional<std::string> nameSecondaryLang;
    std::optional<std::vector<std::shared_ptr<Street>>> street;
    std::optional<int64_t> id;

    explicit Area(std::optional<std::string> code = std::nullopt, std::optional<std::string> name = std::nullopt,
                  std::optional<std::string> namePrimaryLang = std::nullopt,
                  std::optional<std::string> nameSecondaryLang = std::nullopt,
                  std::optional<std::vector<std::shared_ptr<Street>>> street = std::nullopt);

    // In the configured application language.
    std::string nameToDisplay() const;
    std::string nameToDisplay(const std::optional<std::string>& appLanguage) const;

    static auto keyTable() {
        return std::tuple{json::field("code", &Area::code),
                          json::field("name", &Area::name),
                          json::field("namePrimaryLang", &Area::namePrimaryLang),
                          json::field("nameSecondaryLang", &Area::nameSecondaryLang),
                          json::field("streetDataModels", &Area::street),
                          json::field("id", &Area::id)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(Area);

class City {
public:
    std::optional<std::string> code;
    std::optional<std::string> name;
    std::optional<std::string> namePrimaryLang;
    std::optional<std::string> nameSecondaryLang;
    std::optional<std::vector<std::shared_ptr<Area>>> area;
    std::optional<int64_t> id;

    explicit City(std::optional<std::string> code = std::nullopt, std::optional<std::string> name = std::nullopt,
                  std::optional<std::string> namePrimaryLang = std::nullopt,
                  std::optional<std::string> nameSecondaryLang = std::nullopt,
                  std::optional<std::vector<std::shared_ptr<Area>>> area = std::nullopt);

    // In the configured application language.
    std::string nameToDisplay() const;
    std::string nameToDisplay(const std::optional<std::string>& appLanguage) const;

    static auto keyTable() {
        return std::tuple{json::field("code", &City::code),
                          json::field("name", &City::name),
                          json::field("namePrimaryLang", &City::namePrimaryLang),
                          json::field("nameSecondaryLang", &City::nameSecondaryLang),
                          json::field("areaDataModels", &City::area),
                          json::field("id", &City::id)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(City);

// code and the names are fixed once the node exists; cities and id may be
// replaced by any holder.
class Governorate {
public:
    std::optional<std::string> code;
    std::optional<std::string> name;
    std::optional<std::string> namePrimaryLang;
    std::optional<std::string> nameSecondaryLang;
    std::optional<std::vector<std::shared_ptr<City>>> cities;
    std::optional<int64_t> id;

    explicit Governorate(std::optional<std::string> code = std::nullopt, std::optional<std::string> name = std::nullopt,
                         std::optional<std::string> namePrimaryLang = std::nullopt,
                         std::optional<std::string> nameSecondaryLang = std::nullopt,
                         std::optional<std::vector<std::shared_ptr<City>>> cities = std::nullopt);

    // In the configured application language.
    std::string nameToDisplay() const;
    std::string nameToDisplay(const std::optional<std::string>& appLanguage) const;

    static auto keyTable() {
        return std::tuple{json::field("code", &Governorate::code),
                          json::field("name", &Governorate::name),
                          json::field("namePrimaryLang", &Governorate::namePrimaryLang),
                          json::field("nameSecondaryLang", &Governorate::nameSecondaryLang),
                          json::field("cityDataModels", &Governorate::cities),
                          json::field("id", &Governorate::id)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(Governorate);

}  // namespace zidedova
