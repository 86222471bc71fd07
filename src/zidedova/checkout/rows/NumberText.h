#pragma once
// How the checkout's rows read what a person types as a number. Numbers as
// text for a machine, and account values carried as text: foundation/NumberText.h.

#include <cstdint>
#include <string>
#include <string_view>

namespace zidedova {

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
