/*
 * Wraps an OpenSSL digest context for SHA-256. The constructor sets up the context, update feeds
 * it bytes and finalize writes the 32-byte result. Free functions hash a whole buffer in one call
 * or render bytes as hexadecimal. Any OpenSSL failure throws rather than yielding a partial
 * digest.
 */
#include "zidedova/platform/crypto/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace zidedova::crypto {

namespace {
// Only an allocation failure inside OpenSSL gets here; a wrong signature must
// never be sent in place of the real one.
[[noreturn]] void digestFailed() { throw std::runtime_error("SHA-256 digest failed"); }

// Each byte becomes two characters, high nibble first: 0xA7 picks index 10 and then index 7,
// giving "a7" with the lower-case alphabet.
std::string hex(std::span<const uint8_t> bytes, const char* alphabet) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        text += alphabet[byte >> 4];
        text += alphabet[byte & 0x0F];
    }
    return text;
}

// Views the string's characters as bytes without copying them.
std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
}  // namespace

struct Sha256Hasher::Context {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

Sha256Hasher::Sha256Hasher() : context_(std::make_unique<Context>()) {
    // Fetched once: looking the algorithm up again costs more than hashing a request.
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    // The lookup runs only once, so if it returned null, every hasher constructed afterwards
    // throws here.
    if (!context_->md || !sha256 || EVP_DigestInit_ex(context_->md.get(), sha256, nullptr) != 1) digestFailed();
}

Sha256Hasher::~Sha256Hasher() = default;

void Sha256Hasher::update(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    if (EVP_DigestUpdate(context_->md.get(), bytes.data(), bytes.size()) != 1) digestFailed();
}

Sha256Digest Sha256Hasher::finalize() {
    Sha256Digest digest{};
    unsigned int length = 0;
    // Throws unless OpenSSL reports exactly 32 bytes written.
    if (EVP_DigestFinal_ex(context_->md.get(), digest.data(), &length) != 1 || length != digest.size()) digestFailed();
    return digest;
}

void sha256Update(Sha256Hasher& hasher, std::string_view bytes) { hasher.update(bytesOf(bytes)); }
void sha256Update(Sha256Hasher& hasher, std::span<const uint8_t> bytes) { hasher.update(bytes); }

Sha256Digest sha256Digest(std::span<const uint8_t> bytes) {
    Sha256Hasher hasher;
    sha256Update(hasher, bytes);
    return hasher.finalize();
}

Sha256Digest sha256Digest(std::string_view bytes) { return sha256Digest(bytesOf(bytes)); }

std::string hexString(std::span<const uint8_t> bytes) { return hex(bytes, "0123456789abcdef"); }

std::string hexStringUppercase(const Sha256Digest& digest) { return hex(digest, "0123456789ABCDEF"); }

std::string sha256Hex(std::string_view bytes, bool upperCase) {
    auto digest = sha256Digest(bytes);
    return upperCase ? hexStringUppercase(digest) : hexString(digest);
}

}  // namespace zidedova::crypto
