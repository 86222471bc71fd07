#pragma once
// Amounts as a person reads them, on every screen alike: two decimals and the
// currency the person pays in ("150.00 USD").

#include <string>

namespace zidedova {

// The launch's currency; "EGP" when the launch gave none.
std::string launchCurrency();

// `amount` with two decimals, a blank and the launch's currency.
std::string amountWithCurrency(double amount);

}  // namespace zidedova
