#pragma once
// How a screen words a request of its own that failed: the platform's own
// refusal says why in its words; any other failure (no answer, one that could
// not be read, a server's or gateway's 5xx) says nothing of the request, and
// the screen tells the person what did not happen and what to do.

#include "zidedova/core/RazuzError.h"

namespace zidedova {

// The platform answered, and refused, in its own words or with its own code.
inline bool refusedByPlatform(const RazuzError& failure) {
    if (failure.networkError) return false;
    if (failure.httpStatus && *failure.httpStatus >= 500) return false;
    return failure.describedByPlatform || failure.platformCode.has_value();
}

}  // namespace zidedova
