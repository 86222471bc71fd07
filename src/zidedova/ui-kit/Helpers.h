#pragma once
// Small helpers shared by many screens: dates as text, images sent as base64
// data URIs, text values out of dictionaries that may hold nulls, and stored
// address lines as a person reads them.

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "zidedova/platform/foundation/Text.h"

namespace zidedova::ui {
class Image;
}

namespace zidedova {

class AddressList;

// The date in the device's time zone, written with an ICU pattern in the
// device's locale, or in `localeId` ("ar", "en_GB") when one is given.
std::string toString(std::chrono::system_clock::time_point date, std::string_view withFormat,
                     std::string_view localeId = {});

// A time stamp in milliseconds since 1970-01-01 00:00 UTC (fractions kept),
// written with the pattern in the "en_US" locale (English digits, month names
// and day period whatever the device language) and the device's time zone.
std::string formatDate(double milliseconds, std::string_view format);

// "header,base64" to an image; nothing when there is no comma, the base64 does
// not decode or the bytes are not a known image format. Characters outside the
// base64 alphabet (line breaks, blanks) are skipped.
std::shared_ptr<ui::Image> imageFromBase64DataURI(std::string_view dataURI);

using foundation::displayableText;
using foundation::trimmingWhitespaceAndNewlines;

// The value under `key` as text: text as it is, a number as its decimal text;
// a missing key, a null or a dictionary that is not an object give "".
std::string stringValue(const nlohmann::ordered_json& dictionary, const std::string& forKey);

// A stored address line ("… $#!$ …") as every row that shows an address reads
// it: its parts joined by the language's comma, the blanks around them and the
// empty parts left out.
std::string shownAddressLine(std::string_view storedLine);
// The same for a saved address's line; no address or no line reads "".
std::string shownAddressLine(const std::shared_ptr<AddressList>& address);

}  // namespace zidedova
