#pragma once
// Dates in the launch records' JSON form: seconds since 1 January 2001 UTC as
// a JSON number, the form hosts' JSON coders write by default.

#include <chrono>
#include <optional>

#include "platform/json/KeyTable.h"

namespace zidedova {

json::Json encodeReferenceDate(std::chrono::system_clock::time_point date);
// Absent for anything but a finite number.
std::optional<std::chrono::system_clock::time_point> decodeReferenceDate(const json::Json& value);

}  // namespace zidedova
