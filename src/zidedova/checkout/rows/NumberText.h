#pragma once
// How the checkout's rows read numbers out of texts (typed amounts, account
// values carried as text) and write them back.

#include <cstdint>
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

// `text` with Arabic-Indic and Eastern Arabic-Indic digits and the Arabic
// decimal separator "٫" as their ASCII forms, as an Arabic keyboard or a paste
// gives them; every other character unchanged.
std::string asciiDecimal(std::string_view text);

// A sum of money as a person types it, in whole cents: digits with at most one
// point (or "٫") before the decimals, blanks at either end ignored; a third
// decimal and beyond round half up ("150.999" is 151.00, "0.005" is 0.01).
// Signs, exponents, group separators and "nan" or "inf" are no sum of money.
struct TypedMoney {
    enum class Fault {
        none,
        empty,         // nothing but blanks
        unreadable,    // not digits with one point
        notAboveZero,  // 0, or below it
        underACent,    // above 0 but rounds to 0.00
        tooLarge,      // above `maximumCents`
    };
    Fault fault = Fault::empty;
    int64_t cents = 0;  // when `fault` is none
};
TypedMoney readTypedMoney(std::string_view text, int64_t maximumCents);

}  // namespace zidedova
