#pragma once
// Amounts as they are written wherever a person or a host reads one: two
// decimals and the currency paid in ("150.00 USD").

#include <string>

namespace zidedova {

// The launch's currency; "EGP" when the launch gave none.
std::string launchCurrency();

// `amount` with two decimals, a blank and the launch's currency.
std::string amountWithCurrency(double amount);

}  // namespace zidedova
