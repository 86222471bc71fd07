#pragma once
// Numbers as text, the one way the component, the sandbox and their tools
// write a number for a machine (a request, a stored setting, a console line)
// and read one back: digits and a point, whatever C or C++ locale the host
// process has set. printf's %f, %g and %e, strtod and streams follow that
// locale and are not used for numbers. What a person reads follows the
// launch's language instead (the strings tables, the date formatter).

#include <optional>
#include <string>
#include <string_view>

namespace zidedova::foundation {

// A double as the platform prints it: the shortest digits that read back to
// the same double, ".0" after a whole number ("10.0"), exponent form below
// 1e-4 and from 1e16 on ("1e-05", "1e+16"), "inf", "-inf", "nan".
std::string doubleDescription(double value);

// printf's "%.<decimals>f" (decimals 0 to 17): no grouping, rounding the exact
// binary value (1.005 -> "1.00", 10.005 -> "10.01").
std::string fixedText(double value, int decimals);

// "%.2f": fixedText(value, 2).
std::string format2f(double value);

// printf's "%g": six significant digits, no trailing zeros ("30", "0.3", "1e+06").
std::string generalText(double value);

// The whole text as a decimal number ("12.5", "+3", ".5", "5.", "1e3");
// nothing when a character is left over (blanks too), there is no number, or
// the number is beyond a double.
std::optional<double> strictDouble(std::string_view text);

// The number at the start of the text after leading blanks ("12abc" is 12);
// 0 when the text does not start with one.
double leadingDouble(std::string_view text);

}  // namespace zidedova::foundation
