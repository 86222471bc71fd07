/*
 * Builds the texts the loyalty screens share: tab titles and their colour, the text language and
 * currency in use, and a points account's balance and money value, each falling back to a zero
 * text when the account or its figure is missing.
 */
#include "zidedova/loyalty/LoyaltyTexts.h"

#include <cmath>

#include "zidedova/core/AmountText.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

ui::Color tabOrangeColor() { return ui::Color::rgba(1.0, static_cast<double>(0.40964058f), 0.0, 1.0); }

std::string tabTitle(const char* key) {
    // Appended rather than prefixed: GCC's release build misreads " " + text as an overflow.
    std::string title(" ");
    title += Localized::string(key);
    return title;
}

bool showsArabicNames() { return RazuzSDKConfigurationManager::shared().textsReadArabic(); }

std::string configuredCurrency() { return launchCurrency(); }

std::string roundedPointsText(std::optional<double> balance) {
    if (!balance) return "0";
    const double rounded = std::nearbyint(*balance);  // the default rounding mode: halves to even
    // NaN, and values outside [-2^63, 2^63), would make the int64_t cast undefined, so they read
    // "0"; halves go to even, e.g. 2.5 gives "2" and 3.5 gives "4".
    if (std::isnan(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0) return "0";
    return std::to_string(static_cast<int64_t>(rounded));
}

std::string pointsText(const std::optional<WalletAccounts>& pointsAccount) {
    return roundedPointsText(pointsAccount ? pointsAccount->balance : std::nullopt);
}

std::string moneyText(const std::optional<WalletAccounts>& pointsAccount, const std::string& currency) {
    std::string value;
    if (pointsAccount && pointsAccount->monetaryValue)
        value = foundation::displayableText(*pointsAccount->monetaryValue);
    // No account, no money value or an empty text all give "0.00", e.g. "0.00 EGP" when `currency`
    // is "EGP".
    return foundation::formatTemplate("%@ %@", {value.empty() ? "0.00" : value, currency});
}

}  // namespace zidedova
