#pragma once
// SHA-256 digests (request signatures) over OpenSSL's one digest, and their
// hexadecimal text.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zidedova::crypto {

using Sha256Digest = std::array<uint8_t, 32>;

// A running SHA-256 hash: feed it with sha256Update, then finalize once.
// Throws std::runtime_error only when OpenSSL cannot set up a digest (out of memory).
class Sha256Hasher {
public:
    Sha256Hasher();
    ~Sha256Hasher();
    Sha256Hasher(const Sha256Hasher&) = delete;
    Sha256Hasher& operator=(const Sha256Hasher&) = delete;

    void update(std::span<const uint8_t> bytes);
    Sha256Digest finalize();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

// Feeds `bytes` into `hasher`; an empty buffer feeds nothing.
void sha256Update(Sha256Hasher& hasher, std::string_view bytes);
void sha256Update(Sha256Hasher& hasher, std::span<const uint8_t> bytes);

// The 32-byte digest of `bytes`.
Sha256Digest sha256Digest(std::span<const uint8_t> bytes);
Sha256Digest sha256Digest(std::string_view bytes);

// Lower-case hexadecimal, two digits a byte, in order; empty for an empty buffer.
std::string hexString(std::span<const uint8_t> bytes);
// Upper-case hexadecimal of a digest: 64 digits.
std::string hexStringUppercase(const Sha256Digest& digest);

// 64 hexadecimal digits of the SHA-256 digest of `bytes`.
std::string sha256Hex(std::string_view bytes, bool upperCase);

}  // namespace zidedova::crypto
