/*
 * Converts time points to and from fractional seconds counted from the reference date, with
 * microsecond precision.
 */
#include "zidedova/core/ReferenceDateCoding.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace zidedova {

namespace {
// The reference date's distance from the Unix epoch, in seconds.
constexpr double kReferenceDateUnixSeconds = 978307200.0;
}

json::Json encodeReferenceDate(std::chrono::system_clock::time_point date) {
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(date.time_since_epoch()).count();
    // Example: a time point at Unix second 978307260.5 encodes as 60.5; anything finer than a
    // microsecond is cut off by the duration_cast above.
    return static_cast<double>(micros) / 1e6 - kReferenceDateUnixSeconds;
}

std::optional<std::chrono::system_clock::time_point> decodeReferenceDate(const json::Json& value) {
    if (!value.is_number()) return std::nullopt;
    double seconds = value.get<double>();
    // The 1e12 bound keeps (seconds + offset) * 1e6 near 1e18, inside the 64-bit range that
    // llround returns.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12) return std::nullopt;
    auto micros = std::llround((seconds + kReferenceDateUnixSeconds) * 1e6);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::microseconds(micros)));
}

}  // namespace zidedova
