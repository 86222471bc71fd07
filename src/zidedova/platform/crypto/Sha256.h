#pragma once
// SHA-256 digests as hexadecimal text (request signatures).

#include <string>
#include <string_view>

namespace zidedova::crypto {

// 64 hexadecimal digits of the SHA-256 digest of `bytes`. Throws
// std::runtime_error only when OpenSSL cannot set up a digest (out of memory).
std::string sha256Hex(std::string_view bytes, bool upperCase);

}  // namespace zidedova::crypto
