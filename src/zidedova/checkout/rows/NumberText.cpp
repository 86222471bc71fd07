/*
 * Turns what a person types into ASCII and then into whole cents. asciiDecimal maps digits through
 * digits::ascii and rewrites each Arabic decimal separator as a point. readTypedMoney trims blanks
 * and calls asciiDecimal. It then walks the text once: an optional leading minus, the whole
 * digits, an optional point with its decimals, and nothing else. Faults are checked in a fixed
 * order, so "-" alone is unreadable rather than notAboveZero.
 */
#include "zidedova/checkout/rows/NumberText.h"

#include "zidedova/platform/foundation/Text.h"
#include "zidedova/ui-kit/DigitEntry.h"

namespace zidedova {

std::string asciiDecimal(std::string_view text) {
    static constexpr std::string_view arabicDecimalSeparator = "\xD9\xAB";  // U+066B
    const std::string ascii = digits::ascii(std::string(text));
    std::string_view rest = ascii;
    std::string out;
    out.reserve(ascii.size());
    // Copied piece by piece: each separator becomes one point.
    for (size_t at = rest.find(arabicDecimalSeparator); at != std::string_view::npos;
         at = rest.find(arabicDecimalSeparator)) {
        out.append(rest.substr(0, at)).push_back('.');
        // The rest skips the separator's full length, not one character, so "12٫5" becomes "12.5".
        rest.remove_prefix(at + arabicDecimalSeparator.size());
    }
    out.append(rest);
    return out;
}

TypedMoney readTypedMoney(std::string_view typed, int64_t maximumCents) {
    using Fault = TypedMoney::Fault;
    const std::string text = asciiDecimal(foundation::trimmingWhitespaceAndNewlines(typed));
    if (text.empty()) return {Fault::empty};
    size_t at = 0;
    const bool negative = text[0] == '-';
    if (negative) at = 1;
    // The whole part stops counting once it is past any maximum, so that no digit count overflows.
    const int64_t wholeLimit = maximumCents / 100 + 1;
    int64_t whole = 0;
    bool anyDigit = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        anyDigit = true;
        // Suppose maximumCents is 500, so the limit is 6. For "99999", whole goes 0 then 9 and
        // then stops growing. The check 9 > 6 then gives tooLarge.
        if (whole <= wholeLimit) whole = whole * 10 + (text[at] - '0');
    }
    int decimals[3] = {0, 0, 0};
    bool anyDecimalAboveZero = false;
    if (at < text.size() && text[at] == '.') {
        size_t count = 0;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++count) {
            anyDigit = true;
            // Only three decimals are kept. Any later ones still count as digits and can still
            // make the sum above zero.
            if (count < 3) decimals[count] = text[at] - '0';
            if (text[at] != '0') anyDecimalAboveZero = true;
        }
    }
    // "." alone has no digit and "5x" stops before the end, so both are unreadable; "5." and ".5"
    // are read.
    if (!anyDigit || at != text.size()) return {Fault::unreadable};
    if (negative || (whole == 0 && !anyDecimalAboveZero)) return {Fault::notAboveZero};
    if (whole > wholeLimit) return {Fault::tooLarge};
    // "150.999" gives 15000 + 90 + 9 + 1 = 15100. "0.005" gives 1 cent, and "0.004" gives 0, which
    // is underACent.
    int64_t cents = whole * 100 + decimals[0] * 10 + decimals[1] + (decimals[2] >= 5 ? 1 : 0);
    if (cents == 0) return {Fault::underACent};
    // Rounding can cross the maximum: with 500, "5.005" becomes 501 and is tooLarge.
    if (cents > maximumCents) return {Fault::tooLarge};
    return {Fault::none, cents};
}

}  // namespace zidedova
