/*
 * Writes and reads doubles with std::to_chars and std::from_chars, which ignore the C locale, so
 * the decimal mark is always '.'. doubleDescription rewrites the shortest scientific form in plain
 * decimals inside a middle range. fixedText and generalText produce fixed and %g style digits, and
 * nonFinite supplies their words for infinities and NaN. strictDouble and leadingDouble both parse
 * through parseNumberPrefix.
 */
#include "zidedova/platform/foundation/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace zidedova::foundation {

namespace {

// Large enough for the 309 integer digits of the largest double and the decimals.
using NumberBuffer = char[400];

std::string nonFinite(double value) {
    // Keeps NaN's sign. doubleDescription writes "nan" for either sign before it could reach this
    // path.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

// Parses from the start of `text`; the count of characters used, 0 for none.
size_t parseNumberPrefix(std::string_view text, double& value) {
    size_t sign = 0;
    if (!text.empty() && text.front() == '+') sign = 1;  // from_chars takes only '-'
    // from_chars accepts a '-', so after a skipped '+' this check is what rejects "+-3".
    if (sign && text.size() > 1 && text[1] == '-') return 0;
    auto first = text.data() + sign;
    auto [end, error] = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc()) return 0;
    // Counted from the start of the text, so a leading '+' is included.
    return static_cast<size_t>(end - text.data());
}

}  // namespace

std::string doubleDescription(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : nonFinite(value);
    // Zero is handled apart, since its scientific form "0e+00" would otherwise come out as "0.0"
    // without a sign.
    if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

    // The shortest round-trip digits, in scientific form: "-d.ddde±XX".
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string scientific(buffer, result.ptr);
    size_t e = scientific.find('e');
    int exponent = 0;
    const char* exponentText = scientific.c_str() + e + 1;
    if (*exponentText == '+') ++exponentText;
    (void)std::from_chars(exponentText, scientific.c_str() + scientific.size(), exponent);
    // Outside exponents -4 to 15 the scientific text stands as is: 1e16 gives "1e+16" and 1e-5
    // gives "1e-05".
    if (exponent < -4 || exponent >= 16) return scientific;

    std::string digits;
    bool negative = scientific[0] == '-';
    // Sign and point are dropped: "-1.25e+02" gives the digits "125".
    for (size_t k = negative ? 1 : 0; k < e; ++k) {
        if (scientific[k] != '.') digits += scientific[k];
    }
    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        out += "0.";
        // Leading zeros after the point: 1.5e-03 gives "0." + "00" + "15" = "0.0015".
        out.append(size_t(-exponent - 1), '0');
        out += digits;
        return out;
    }
    size_t integerDigits = size_t(exponent) + 1;
    // 1.2e+03 has 4 integer digits, so "12" is padded to "1200.0"; 1.2345e+02 splits into
    // "123.45".
    if (digits.size() <= integerDigits) {
        out += digits;
        out.append(integerDigits - digits.size(), '0');
        out += ".0";
    } else {
        out.append(digits, 0, integerDigits);
        out += '.';
        out.append(digits, integerDigits);
    }
    return out;
}

std::string fixedText(double value, int decimals) {
    if (!std::isfinite(value)) return nonFinite(value);
    NumberBuffer buffer;
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(decimals, 0, 17));
    return std::string(buffer, result.ptr);
}

std::string format2f(double value) { return fixedText(value, 2); }

std::string generalText(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    NumberBuffer buffer;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::optional<double> strictDouble(std::string_view text) {
    double value = 0;
    size_t used = parseNumberPrefix(text, value);
    // Zero used covers empty text, no number, and from_chars' out-of-range error.
    if (used == 0 || used != text.size()) return std::nullopt;
    return value;
}

double leadingDouble(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n')) ++start;
    double value = 0;
    if (parseNumberPrefix(text.substr(start), value) == 0) return 0;
    return value;
}

}  // namespace zidedova::foundation
