/*
 * Draws a QR-like picture as a PNG data URI. The text is hashed into a bit pattern, and three
 * finder squares are stamped over its corners. Each module becomes a block of pixels inside a
 * light quiet zone. The pixels are packed into a greyscale PNG whose image data is a zlib stream
 * of stored blocks, so nothing is compressed.
 */
#include "examples/sandbox/SandboxQRPicture.h"

#include <array>
#include <cstdint>
#include <vector>

#include "examples/sandbox/SandboxHelpers.h"
#include "zidedova/platform/foundation/Text.h"

namespace zidedova::sandbox {

namespace {

// The picture is (25 + 2·2)·4 = 116 pixels a side.
constexpr int kModules = 25;  // modules a side, quiet zone excluded
constexpr int kQuiet = 2;
constexpr int kScale = 4;  // pixels a module

uint32_t crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // The table for the reflected CRC-32 that PNG chunks carry, built once on the first
            // call.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void bigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& data) {
    bigEndian(png, static_cast<uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    png += typed;
    bigEndian(png, crc32(typed));
}

// zlib stream of stored (uncompressed) blocks: no compression library needed.
std::string storedZlib(const std::string& raw) {
    std::string out("\x78\x01", 2);
    size_t at = 0;
    // A do-while, so even empty input yields one final block. Blocks hold at most 65535 bytes, and
    // a 116-pixel picture's 116·117 = 13572 bytes fit in one.
    do {
        const size_t length = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        // The length, then its ones' complement, each with the low byte first, as stored blocks
        // require.
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, appended high byte first to end the zlib stream.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    bigEndian(out, (b << 16) | a);
    return out;
}

bool inFinder(int x, int y) {
    auto finder = [](int dx, int dy) {
        // A 7×7 finder has a dark outer ring and a 3×3 dark core, with a light ring between them.
        // -1 means the module lies outside this finder, so the next corner is tried.
        if (dx < 0 || dy < 0 || dx > 6 || dy > 6) return -1;
        const bool ring = dx == 0 || dy == 0 || dx == 6 || dy == 6;
        const bool core = dx >= 2 && dx <= 4 && dy >= 2 && dy <= 4;
        return ring || core ? 1 : 0;
    };
    for (auto [ox, oy] : {std::pair{0, 0}, std::pair{kModules - 7, 0}, std::pair{0, kModules - 7}}) {
        int f = finder(x - ox, y - oy);
        if (f >= 0) return f == 1;
    }
    return false;
}

bool nearFinder(int x, int y) {
    // The 8×8 corners take in the separator row and column beside each finder, which inFinder
    // leaves light.
    return (x < 8 && y < 8) || (x >= kModules - 8 && y < 8) || (x < 8 && y >= kModules - 8);
}

}  // namespace

std::string qrPictureDataURI(std::string_view text) {
    // The pattern's bits: SHA-256 digests of the text, chained as needed.
    std::string bits;
    std::string seed(text);
    // Each character is read as one hex digit giving four modules, so bits must reach at least 157
    // characters to cover the 625 modules.
    while (bits.size() * 4 < static_cast<size_t>(kModules * kModules)) {
        seed = digest(seed, false);
        bits += seed;
    }
    auto dark = [&](int x, int y) {
        if (nearFinder(x, y)) return inFinder(x, y);
        const size_t index = static_cast<size_t>(y * kModules + x);
        // Module index 30, for example, reads bit 2 of character 7.
        const int nibble = std::stoi(bits.substr(index / 4, 1), nullptr, 16);
        return ((nibble >> (index % 4)) & 1) == 1;
    };
    const int side = (kModules + 2 * kQuiet) * kScale;
    std::string raw;
    raw.reserve(static_cast<size_t>(side) * (side + 1));
    for (int py = 0; py < side; ++py) {
        raw += '\0';  // no filter
        for (int px = 0; px < side; ++px) {
            const int x = px / kScale - kQuiet, y = py / kScale - kQuiet;
            const bool inside = x >= 0 && y >= 0 && x < kModules && y < kModules;
            // Dark modules are black (0); everything else, the quiet zone included, is white.
            raw += static_cast<char>(inside && dark(x, y) ? 0x00 : 0xFF);
        }
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    bigEndian(header, static_cast<uint32_t>(side));
    bigEndian(header, static_cast<uint32_t>(side));
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", storedZlib(raw));
    chunk(png, "IEND", "");
    return "data:image/png;base64," + foundation::base64Encode(png);
}

}  // namespace zidedova::sandbox
