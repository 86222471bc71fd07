#include "zidedova/platform/crypto/Sha256.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace zidedova::crypto {

std::string sha256Hex(std::string_view bytes, bool upperCase) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        // Only an allocation failure inside OpenSSL gets here; a wrong
        // signature must never be sent in place of the real one.
        throw std::runtime_error("SHA-256 digest failed");
    }
    const char* alphabet = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex += alphabet[digest[i] >> 4];
        hex += alphabet[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace zidedova::crypto
