#pragma once
// Dates in the launch records' JSON form: seconds since 1 January 2001 UTC as
// a JSON number, the form hosts' JSON coders write by default. Heavy (it
// brings in the record codec): include it from sources that code such records.

#include <chrono>
#include <optional>

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

json::Json encodeReferenceDate(std::chrono::system_clock::time_point date);
// Absent for anything but a finite number.
std::optional<std::chrono::system_clock::time_point> decodeReferenceDate(const json::Json& value);

}  // namespace zidedova

namespace zidedova::json {

template <>
struct Coder<std::chrono::system_clock::time_point> {
    static bool decode(const Json& j, std::chrono::system_clock::time_point& out, DecodeContext& c) {
        auto date = decodeReferenceDate(j);
        if (!date) return c.fail("a number");
        out = *date;
        return true;
    }
    static Json encode(std::chrono::system_clock::time_point date) { return encodeReferenceDate(date); }
};

}  // namespace zidedova::json
