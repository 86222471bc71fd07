#pragma once
// The numbers the example host writes (its money and seconds texts) and reads
// back (amounts from the screens, --timeout): with std::to_chars and
// std::from_chars, which no C or C++ locale of the process changes. printf's
// %f and %g, strtod, std::stod, std::to_string(double) and streams follow the
// locale: under a comma-decimal one (de_DE, fr_FR, ...) they write "629,81"
// and stop reading at the point.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace zidedova::host {

// printf's "%.<decimals>f".
inline std::string fixedNumber(double value, int decimals) {
    char text[400];
    auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::string("?");
}

// printf's "%g": 30, 0.3, 2.5.
inline std::string generalNumber(double value) {
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::string("?");
}

// The whole text as a decimal number ("629.81", "30", "0.3"); nothing for anything else.
inline std::optional<double> readNumber(std::string_view text) {
    double value = 0;
    auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace zidedova::host
