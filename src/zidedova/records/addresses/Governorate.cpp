/*
 * Implements the place-naming rule and the lookup-tree nodes. Each of the four node kinds forwards
 * its display name to lookupDisplayName, which picks the secondary-language name when places are
 * named in Arabic and the primary one otherwise. The no-argument nameToDisplay reads the
 * application language from the shared configuration at each call. The other overload takes it
 * from the caller, so one language can be read once and used for many nodes.
 */
#include "zidedova/records/addresses/Governorate.h"

#include <utility>

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

bool placeNamesInArabic(const std::optional<std::string>& appLanguage) {
    // Only a text language of exactly "ar" counts; region and case are handled by textLanguageOf
    // before the comparison.
    return RazuzSDKConfigurationManager::textLanguageOf(appLanguage) == "ar";
}

std::string lookupDisplayName(const std::optional<std::string>& namePrimaryLang,
                              const std::optional<std::string>& nameSecondaryLang,
                              const std::optional<std::string>& appLanguage) {
    // An entry named in one language only still shows that name: an empty
    // row or option is nothing a person can read or pick.
    return arabicOrEnglishName(nameSecondaryLang, namePrimaryLang, appLanguage).value_or("");
}

// Only the code and names are set here, so id stays unset until decoding or a holder sets it.
Street::Street(std::optional<std::string> code, std::optional<std::string> name,
               std::optional<std::string> namePrimaryLang, std::optional<std::string> nameSecondaryLang)
    : code(std::move(code)),
      name(std::move(name)),
      namePrimaryLang(std::move(namePrimaryLang)),
      nameSecondaryLang(std::move(nameSecondaryLang)) {}

std::string Street::nameToDisplay() const { return nameToDisplay(RazuzSDKConfigurationManager::shared().appLanguage); }

std::string Street::nameToDisplay(const std::optional<std::string>& appLanguage) const {
    return lookupDisplayName(namePrimaryLang, nameSecondaryLang, appLanguage);
}

// The street list is moved in, and the Area then shares those Street nodes with any other holder
// of them.
Area::Area(std::optional<std::string> code, std::optional<std::string> name, std::optional<std::string> namePrimaryLang,
           std::optional<std::string> nameSecondaryLang, std::optional<std::vector<std::shared_ptr<Street>>> street)
    : code(std::move(code)),
      name(std::move(name)),
      namePrimaryLang(std::move(namePrimaryLang)),
      nameSecondaryLang(std::move(nameSecondaryLang)),
      street(std::move(street)) {}

std::string Area::nameToDisplay() const { return nameToDisplay(RazuzSDKConfigurationManager::shared().appLanguage); }

std::string Area::nameToDisplay(const std::optional<std::string>& appLanguage) const {
    return lookupDisplayName(namePrimaryLang, nameSecondaryLang, appLanguage);
}

// The area list is moved in, so the City shares the same Area nodes as the caller's copies of
// those pointers.
City::City(std::optional<std::string> code, std::optional<std::string> name, std::optional<std::string> namePrimaryLang,
           std::optional<std::string> nameSecondaryLang, std::optional<std::vector<std::shared_ptr<Area>>> area)
    : code(std::move(code)),
      name(std::move(name)),
      namePrimaryLang(std::move(namePrimaryLang)),
      nameSecondaryLang(std::move(nameSecondaryLang)),
      area(std::move(area)) {}

std::string City::nameToDisplay() const { return nameToDisplay(RazuzSDKConfigurationManager::shared().appLanguage); }

std::string City::nameToDisplay(const std::optional<std::string>& appLanguage) const {
    return lookupDisplayName(namePrimaryLang, nameSecondaryLang, appLanguage);
}

// The cities are moved in, and the Governorate's id stays unset until decoding or a holder sets
// it.
Governorate::Governorate(std::optional<std::string> code, std::optional<std::string> name,
                         std::optional<std::string> namePrimaryLang, std::optional<std::string> nameSecondaryLang,
                         std::optional<std::vector<std::shared_ptr<City>>> cities)
    : code(std::move(code)),
      name(std::move(name)),
      namePrimaryLang(std::move(namePrimaryLang)),
      nameSecondaryLang(std::move(nameSecondaryLang)),
      cities(std::move(cities)) {}

std::string Governorate::nameToDisplay() const {
    return nameToDisplay(RazuzSDKConfigurationManager::shared().appLanguage);
}

std::string Governorate::nameToDisplay(const std::optional<std::string>& appLanguage) const {
    return lookupDisplayName(namePrimaryLang, nameSecondaryLang, appLanguage);
}

// JSON coding for the four node kinds; their child lists use the keys streetDataModels,
// areaDataModels and cityDataModels.
ZIDEDOVA_JSON_DEFINE_RECORD(Street)
ZIDEDOVA_JSON_DEFINE_RECORD(Area)
ZIDEDOVA_JSON_DEFINE_RECORD(City)
ZIDEDOVA_JSON_DEFINE_RECORD(Governorate)

}  // namespace zidedova
