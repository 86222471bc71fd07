#include "zidedova/ui-kit/Helpers.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <vector>

#include "zidedova/platform/foundation/DateFormatting.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

namespace {

bool startsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

// Headless images are not decoded, so "is an image" means a known signature.
bool looksLikeImage(std::string_view bytes) {
    using namespace std::string_view_literals;
    return startsWith(bytes, "\x89PNG\r\n\x1a\n"sv) || startsWith(bytes, "\xFF\xD8\xFF"sv) ||
           startsWith(bytes, "GIF87a"sv) || startsWith(bytes, "GIF89a"sv) || startsWith(bytes, "BM"sv) ||
           startsWith(bytes, "II*\0"sv) || startsWith(bytes, "MM\0*"sv) ||
           (bytes.size() >= 12 && startsWith(bytes, "RIFF"sv) && bytes.substr(8, 4) == "WEBP"sv);
}

// A number as the platform's "%@" writes it: integers plainly, other values
// with the shortest digits that read back the same.
std::string numberText(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string toString(std::chrono::system_clock::time_point date, std::string_view withFormat,
                     std::string_view localeId) {
    return foundation::formatDate(date, withFormat, localeId);
}

std::string formatDate(double milliseconds, std::string_view format) {
    return foundation::formatDate(foundation::dateFromMilliseconds(milliseconds), format, "en_US");
}

std::shared_ptr<ui::Image> imageFromBase64DataURI(std::string_view dataURI) {
    auto comma = dataURI.find(',');
    if (comma == std::string_view::npos) return nullptr;
    auto data = dataURI.substr(comma + 1);
    data = data.substr(0, data.find(','));  // the second part only
    auto bytes = foundation::base64Decode(data, true);
    if (!bytes || !looksLikeImage(*bytes)) return nullptr;
    return ui::Image::withData(std::move(*bytes));
}

std::string stringValue(const nlohmann::ordered_json& dictionary, const std::string& forKey) {
    if (!dictionary.is_object()) return {};
    auto it = dictionary.find(forKey);
    if (it == dictionary.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "1" : "0";
    if (it->is_number_integer()) return it->dump();
    if (it->is_number_float()) return numberText(it->get<double>());
    return it->dump();
}

std::string shownAddressLine(std::string_view storedLine) {
    std::string shown;
    for (auto part : addressLineParts(storedLine)) {
        part = foundation::trimmingWhitespaceAndNewlines(part);
        if (!part.empty()) shown += (shown.empty() ? "" : Localized::string("list_separator")) + std::string(part);
    }
    return displayableText(shown);
}

std::string shownAddressLine(const std::shared_ptr<AddressList>& address) {
    if (!address || !address->address) return "";
    // The line is kept in the language it was saved in; the places it starts
    // with (governorate, city, area, street) read in the screen's language
    // wherever the address names them in both. A part that is not the place's
    // own name (a street typed by hand) stays as it was written.
    const std::optional<KeyDetails>* places[] = {&address->governorate, &address->city, &address->area,
                                                 &address->street};
    std::string line;
    size_t index = 0;
    for (auto part : addressLineParts(*address->address)) {
        std::string shown(part);
        if (index < std::size(places) && *places[index]) {
            const auto& place = **places[index];
            auto written = foundation::trimmingWhitespaceAndNewlines(part);
            auto names = [&](const std::optional<std::string>& name) {
                return name && !written.empty() && foundation::trimmingWhitespaceAndNewlines(*name) == written;
            };
            if (names(place.namePrimaryLang) || names(place.nameSecondaryLang)) shown = place.nameToDisplay();
        }
        line += (index == 0 ? "" : std::string(addressPartSeparator)) + shown;
        ++index;
    }
    return shownAddressLine(line);
}

}  // namespace zidedova
