#include "zidedova/checkout/rows/NumberText.h"

#include <charconv>

#include "zidedova/platform/foundation/Text.h"

namespace zidedova {

namespace {

// Parses from the start of `text`; the count of characters used, 0 for none.
size_t parsePrefix(std::string_view text, double& value) {
    size_t sign = 0;
    if (!text.empty() && text.front() == '+') sign = 1;  // from_chars takes only '-'
    if (sign && text.size() > 1 && text[1] == '-') return 0;
    auto first = text.data() + sign;
    auto [end, error] = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc()) return 0;
    return static_cast<size_t>(end - text.data());
}

}  // namespace

std::optional<double> strictDouble(std::string_view text) {
    double value = 0;
    size_t used = parsePrefix(text, value);
    if (used == 0 || used != text.size()) return std::nullopt;
    return value;
}

double leadingDouble(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n')) ++start;
    double value = 0;
    if (parsePrefix(text.substr(start), value) == 0) return 0;
    return value;
}

std::string shortestText(double value) { return foundation::doubleDescription(value); }

std::string twoDecimals(double value) { return foundation::format2f(value); }

}  // namespace zidedova
