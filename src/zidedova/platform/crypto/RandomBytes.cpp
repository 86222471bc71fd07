/*
 * Fills the buffer from OpenSSL, and falls back to the system random device when OpenSSL fails or
 * the buffer exceeds its int length limit.
 */
#include "zidedova/platform/crypto/RandomBytes.h"

#include <openssl/rand.h>

#include <climits>
#include <random>

namespace zidedova::crypto {

void randomBytes(std::span<unsigned char> bytes) {
    if (bytes.empty()) return;
    if (bytes.size() <= size_t(INT_MAX) && RAND_bytes(bytes.data(), int(bytes.size())) == 1) return;
    static std::random_device device("/dev/urandom");
    for (auto& byte : bytes) byte = static_cast<unsigned char>(device());
}

}  // namespace zidedova::crypto
