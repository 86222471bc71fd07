#pragma once
// Texts and colours shared by the loyalty screens and cells.

#include <optional>
#include <string>

#include "zidedova/platform/ui/Color.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"

namespace zidedova {

// The orange of the history tabs.
ui::Color tabOrangeColor();
// A history tab's title: a blank, then the text of `key`.
std::string tabTitle(const char* key);

// Whether names are shown in Arabic: the component's texts are Arabic
// ("ar-eg" in any letter case), so names and words read in one language.
bool showsArabicNames();

// The configured currency, "EGP" when none is.
std::string configuredCurrency();

// A balance as whole points, halves to the even neighbour; "0" without a
// balance or when the rounded value is not a number or leaves the 64-bit range.
std::string roundedPointsText(std::optional<double> balance);

// The points account's balance as whole points (see above).
std::string pointsText(const std::optional<WalletAccounts>& pointsAccount);
// The points account's money value as the server sent it (as a text from the
// platform is shown; "0" when there is none), a blank and `currency`.
std::string moneyText(const std::optional<WalletAccounts>& pointsAccount, const std::string& currency);

}  // namespace zidedova
