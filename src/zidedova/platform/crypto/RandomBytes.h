#pragma once
// Unpredictable bytes from the system's generator (for identifiers the
// server must not see twice, not for keys).

#include <span>

namespace zidedova::crypto {

// Fills `bytes`; falls back to the kernel's device when OpenSSL's generator
// cannot be seeded.
void randomBytes(std::span<unsigned char> bytes);

}  // namespace zidedova::crypto
