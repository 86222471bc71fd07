#pragma once
// How the checkout's rows read numbers out of texts (typed amounts, account
// values carried as text) and write them back.

#include <optional>
#include <string>
#include <string_view>

namespace zidedova {

// The whole text as a decimal number ("12.5", ".5", "5."); nothing when any
// character is left over or there is no number at all.
std::optional<double> strictDouble(std::string_view text);

// The number at the start of the text after leading blanks ("12abc" is 12);
// 0 when the text does not start with one.
double leadingDouble(std::string_view text);

// The shortest text that reads back as the same number, with a fractional
// part ("150.0", "12.5").
std::string shortestText(double value);

// "%.2f", locale-independent.
std::string twoDecimals(double value);

}  // namespace zidedova
