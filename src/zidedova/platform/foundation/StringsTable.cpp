/*
 * Reads a ".strings" localisation table from raw bytes into a sorted key-to-value map.
 * parseStringsTable picks the encoding from a byte-order mark and turns UTF-16 into UTF-8 through
 * Utf16Writer and appendUtf8. It then hands the text to Parser, which walks it with a single
 * position, alternating skipSpaceAndComments with token reads. Inside quotes, \U escapes go
 * through a Utf16Writer so that two escapes in a row can join into one code point. Any syntax
 * error fails the whole table.
 */
#include "zidedova/platform/foundation/StringsTable.h"

#include <cstdint>

#include "zidedova/platform/foundation/Text.h"

namespace zidedova::foundation {

namespace {

void appendUtf8(std::string& out, uint32_t codePoint) {
    // Code points beyond Unicode and surrogates are written as U+FFFD, so each call writes one
    // well-formed UTF-8 sequence.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

// Joins surrogate pairs; a lone surrogate becomes U+FFFD.
class Utf16Writer {
public:
    explicit Utf16Writer(std::string& out) : out_(out) {}
    void put(uint16_t unit) {
        if (pendingHigh_ != 0) {
            uint16_t high = pendingHigh_;
            pendingHigh_ = 0;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                // Example: high 0xD83D and low 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600, written as four bytes.
                appendUtf8(out_, 0x10000 + ((uint32_t(high) - 0xD800) << 10) + (unit - 0xDC00));
                return;
            }
            // The waiting high surrogate had no low partner, so it becomes U+FFFD. The current
            // unit is then handled on its own and may itself start a new pair.
            appendUtf8(out_, 0xFFFD);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            pendingHigh_ = unit;
        } else {
            // A lone low surrogate lands here too, and appendUtf8 turns it into U+FFFD.
            appendUtf8(out_, unit);
        }
    }
    // Must end every run of units; otherwise a trailing high surrogate would be lost silently
    // instead of showing as U+FFFD.
    void finish() {
        if (pendingHigh_ != 0) appendUtf8(out_, 0xFFFD);
        pendingHigh_ = 0;
    }

private:
    std::string& out_;
    uint16_t pendingHigh_ = 0;  // a high surrogate waiting for its pair; 0 = none
};

std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    // An odd byte count cannot be UTF-16, and it fails the whole table.
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size());
    Utf16Writer writer(out);
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint8_t a = uint8_t(bytes[i]);
        uint8_t b = uint8_t(bytes[i + 1]);
        // Example: the bytes 0x41 0x00 read little-endian give unit 0x0041, which is "A".
        writer.put(bigEndian ? uint16_t((a << 8) | b) : uint16_t((b << 8) | a));
    }
    writer.finish();
    return out;
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // Each entry is a key, an optional "= value" and a ';'. A repeated key keeps the later value,
    // and a text with only space and comments gives an empty table.
    std::optional<StringsTable> parse() {
        StringsTable table;
        while (true) {
            if (!skipSpaceAndComments()) return std::nullopt;
            if (atEnd()) return table;
            // Fails on a character that is neither a quote nor a bare character, for example a '='
            // with no key before it.
            auto key = token();
            if (!key || !skipSpaceAndComments()) return std::nullopt;
            std::string value;
            if (peek() == ';') {
                // A key alone stands for itself.
                value = *key;
            } else {
                if (peek() != '=') return std::nullopt;
                ++pos_;
                if (!skipSpaceAndComments()) return std::nullopt;
                auto parsed = token();
                if (!parsed || !skipSpaceAndComments()) return std::nullopt;
                value = std::move(*parsed);
            }
            if (peek() != ';') return std::nullopt;
            ++pos_;
            table.insert_or_assign(std::move(*key), std::move(value));
        }
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    // False on an unterminated block comment.
    bool skipSpaceAndComments() {
        while (!atEnd()) {
            char c = text_[pos_];
            if (isAsciiSpace(c)) {
                ++pos_;
            } else if (text_.compare(pos_, 2, "//") == 0) {
                size_t end = text_.find('\n', pos_);
                pos_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (text_.compare(pos_, 2, "/*") == 0) {
                size_t end = text_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) return false;
                pos_ = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    static bool isBareCharacter(char c) {
        return isAsciiAlnum(c) || c == '_' || c == '.' || c == '$' || c == ':' || c == '/' || c == '-';
    }

    std::optional<std::string> token() {
        if (peek() == '"') return quoted();
        size_t start = pos_;
        while (!atEnd() && isBareCharacter(text_[pos_])) ++pos_;
        // An empty bare token means a stray character, so the table fails there.
        if (pos_ == start) return std::nullopt;
        return std::string(text_.substr(start, pos_ - start));
    }

    // Literal bytes are copied as they are, so UTF-8 text passes through unchanged. Before a
    // literal or any escape other than \U, finish() turns a waiting high surrogate into U+FFFD.
    std::optional<std::string> quoted() {
        ++pos_;  // opening quote
        std::string out;
        Utf16Writer units(out);
        while (!atEnd()) {
            char c = text_[pos_++];
            if (c == '"') {
                units.finish();
                return out;
            }
            if (c != '\\') {
                units.finish();
                out += c;
                continue;
            }
            if (atEnd()) return std::nullopt;
            char e = text_[pos_++];
            if (e == 'U' || e == 'u') {
                uint16_t unit = 0;
                for (int k = 0; k < 4; ++k) {
                    if (atEnd() || !isAsciiHexDigit(text_[pos_])) return std::nullopt;
                    // Exactly four hex digits are needed. Example: "\U00e9" gives unit 0x00E9,
                    // which is written as the bytes C3 A9.
                    unit = uint16_t(unit * 16 + asciiHexValue(text_[pos_++]));
                }
                units.put(unit);
                continue;
            }
            units.finish();
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '0':
                out += '\0';
                break;
            default:
                out += e;
                break;  // \" \\ \' and any other character stand for themselves
            }
        }
        return std::nullopt;  // unterminated
    }

    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<StringsTable> parseStringsTable(std::string_view bytes) {
    std::string decoded;
    // FF FE means little-endian UTF-16 and FE FF means big-endian. The UTF-8 mark EF BB BF is
    // dropped. Any other bytes are taken as UTF-8 without checking.
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
        auto text = utf16ToUtf8(bytes.substr(2), false);
        if (!text) return std::nullopt;
        decoded = std::move(*text);
    } else if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFE && uint8_t(bytes[1]) == 0xFF) {
        auto text = utf16ToUtf8(bytes.substr(2), true);
        if (!text) return std::nullopt;
        decoded = std::move(*text);
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        decoded = std::string(bytes.substr(3));
    } else {
        decoded = std::string(bytes);
    }
    // Parser keeps a view of `decoded`, which lives until parse() returns.
    return Parser(decoded).parse();
}

}  // namespace zidedova::foundation
