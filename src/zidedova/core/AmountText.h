#pragma once
// Amounts as they are written wherever a person or a host reads one: two
// decimals and the currency paid in ("150.00 USD").

#include <string>

namespace zidedova {

// The launch's currency; "EGP" when the launch gave none.
std::string launchCurrency();

// `amount` with two decimals, a blank and the launch's currency.
std::string amountWithCurrency(double amount);

// Points as a person counts them: "5000", "12.5", never "5000.0" or "50.00".
std::string pointsText(double points);

}  // namespace zidedova
