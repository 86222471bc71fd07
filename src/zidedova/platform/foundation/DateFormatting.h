#pragma once
// Dates as text with ICU patterns ("dd MMM yyyy, hh:mm a"), Gregorian calendar.
//
// A date is a `std::chrono::system_clock::time_point`: an instant counted from
// 1970-01-01 00:00 UTC, with sub-second precision.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zidedova::foundation {

using Date = std::chrono::system_clock::time_point;

// `milliseconds` since 1970-01-01 00:00 UTC, fractions kept (1500 -> 1.5 s);
// beyond the range of a Date (about 292 years either side), the nearest end.
Date dateFromMilliseconds(double milliseconds);

// An empty locale or time zone identifier means the current one (Locale.h).
// An empty pattern gives the empty text.
std::string formatDate(Date date, std::string_view pattern, std::string_view localeId = {},
                       std::string_view timeZoneId = {});

// The whole text must match the pattern; otherwise nothing.
std::optional<Date> parseDate(std::string_view text, std::string_view pattern, std::string_view localeId = {},
                              std::string_view timeZoneId = {});

}  // namespace zidedova::foundation
