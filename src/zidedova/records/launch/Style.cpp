/*
 * Gives the style's client name and its four colours, each colour parsed from hex text on first
 * use and kept in a mutable cache.
 */
#include "zidedova/records/launch/Style.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

namespace {
// Parses once per cache: missing or empty hex takes the fallback text, and later calls return the
// cached colour even if the hex field changes.
const ui::Color& lazyColor(std::optional<ui::Color>& cache, const std::optional<std::string>& hex,
                           std::string_view fallback) {
    if (!cache) cache = ui::colorWithHexString(hex && !hex->empty() ? std::string_view(*hex) : fallback);
    return *cache;
}
}  // namespace

// Picks one of two fixed names by textsReadArabic(); clientNameEn and clientNameAr never change
// it.
Style::Style() { clientName_ = RazuzSDKConfigurationManager::shared().textsReadArabic() ? "زارفي" : "Razuz"; }

const ui::Color& Style::primaryColor() const { return lazyColor(primaryColor_, primaryColorHex, "016891"); }
const ui::Color& Style::secondaryColor() const { return lazyColor(secondaryColor_, secondaryColorHex, "ffd401"); }
const ui::Color& Style::tertiaryColor() const { return lazyColor(tertiaryColor_, tertiaryColorHex, "016891"); }
const ui::Color& Style::headerColor() const { return lazyColor(headerColor_, headerColorHex, "016891"); }

ZIDEDOVA_JSON_DEFINE_RECORD(Style)

}  // namespace zidedova
