#include "zidedova/core/AmountText.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/NumberText.h"

namespace zidedova {

std::string launchCurrency() { return RazuzSDKConfigurationManager::shared().currency.value_or("EGP"); }

std::string amountWithCurrency(double amount) { return foundation::format2f(amount) + " " + launchCurrency(); }

}  // namespace zidedova
