/*
 * Formats money amounts with the launch currency, and trims points to the digits that matter.
 */
#include "zidedova/core/AmountText.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/NumberText.h"

namespace zidedova {

std::string launchCurrency() { return RazuzSDKConfigurationManager::shared().currency.value_or("EGP"); }

std::string amountWithCurrency(double amount) { return foundation::format2f(amount) + " " + launchCurrency(); }

std::string pointsText(double points) {
    auto text = foundation::fixedText(points, 2);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

}  // namespace zidedova
