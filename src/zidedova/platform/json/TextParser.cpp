// Reads JSON text into a Json value in one pass, building the value in place.
// It accepts what nlohmann's parser accepts and gives the same value: the same
// number types, the last of duplicate keys at the first one's place,
// non-finite numbers and broken UTF-8 refused. One difference: nlohmann's
// lexer takes a NUL byte after the value for the end of a C string and ignores
// whatever follows; here that is trailing data like any other. Every reply body
// goes through this, and nlohmann's lexer, reading byte by byte and keeping a
// copy of each token, costs several times more.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <locale.h>
#include <stdlib.h>
#include <string>
#include <utility>
#include <vector>

#include "zidedova/platform/json/Codec.h"

namespace zidedova::json {

namespace {

using Members = Json::object_t::Container;

// The elements and members of the containers being read wait here, one run
// per open container, so that each container is made at its final size:
// growing an object's vector copies its members (their keys are const, so
// they cannot move), values and all.
struct Pending {
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;
    std::string unescaped;
};

constexpr unsigned char byte(char c) { return static_cast<unsigned char>(c); }

// Where each key of one large object lies among its members being read:
// open addressing over the members' positions, so that the table holds no
// pointer into the members (their strings move when the vector grows).
class KeyIndex {
public:
    // Objects with fewer keys are searched by the bits of a word instead.
    static constexpr size_t kFrom = 16;

    // The position of `key` among the members from `first` on; when absent,
    // the position it will take (the count so far), recorded as taken.
    size_t find(std::string_view key, const std::vector<std::pair<std::string, Json>>& members, size_t first) {
        size_t count = members.size() - first;
        if (2 * (count + 1) > slots_.size()) grow(members, first);
        size_t mask = slots_.size() - 1;
        for (size_t slot = std::hash<std::string_view>{}(key) & mask;; slot = (slot + 1) & mask) {
            size_t taken = slots_[slot];
            if (taken == 0) {
                slots_[slot] = count + 1;
                return count;
            }
            if (members[first + taken - 1].first == key) return taken - 1;
        }
    }

private:
    std::vector<size_t> slots_;  // a member's position plus one; 0 for none

    void grow(const std::vector<std::pair<std::string, Json>>& members, size_t first) {
        size_t count = members.size() - first;
        size_t size = 64;
        while (size < 4 * (count + 1)) size *= 2;
        slots_.assign(size, 0);
        size_t mask = size - 1;
        // The keys so far are distinct: each goes to the first free slot.
        for (size_t i = 0; i < count; ++i) {
            size_t slot = std::hash<std::string_view>{}(members[first + i].first) & mask;
            while (slots_[slot] != 0) slot = (slot + 1) & mask;
            slots_[slot] = i + 1;
        }
    }
};

// Bytes that stand for themselves inside a string.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

class TextParser {
public:
    TextParser(std::string_view text, Pending& pending)
        : p_(text.data()),
          end_(text.data() + text.size()),
          items_(pending.items),
          members_(pending.members),
          scratch_(pending.unescaped) {}

    bool parseDocument(Json& out) {
        // A byte-order mark may lead the text, and only a whole one.
        if (p_ != end_ && byte(*p_) == 0xEF) {
            if (end_ - p_ < 3 || byte(p_[1]) != 0xBB || byte(p_[2]) != 0xBF) return false;
            p_ += 3;
        }
        skipSpace();
        if (!parseValue(out, 0)) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    const char* p_;
    const char* end_;
    std::vector<Json>& items_;
    std::vector<std::pair<std::string, Json>>& members_;
    std::string& scratch_;

    // The loops below work on a local copy of p_: a char read may alias any
    // member, which would make the compiler reload and store p_ per byte.
    void skipSpace() {
        const char* p = p_;
        while (p != end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
        p_ = p;
    }

    bool consume(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    bool literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) {
            return false;
        }
        p_ += word.size();
        return true;
    }

    bool parseValue(Json& out, size_t depth) {
        if (p_ == end_) return false;
        switch (*p_) {
        case '{':
            return parseObject(out, depth + 1);
        case '[':
            return parseArray(out, depth + 1);
        case '"': {
            ++p_;
            std::string_view text;
            if (!scanString(text)) return false;
            out = Json::value_t::string;
            out.get_ptr<std::string*>()->assign(text);
            return true;
        }
        case 't':
            out = true;
            return literal("true");
        case 'f':
            out = false;
            return literal("false");
        case 'n':
            out = nullptr;
            return literal("null");
        default:
            return parseNumber(out);
        }
    }

    bool parseArray(Json& out, size_t depth) {
        ++p_;
        if (depth > kMaxNestingDepth) return false;
        size_t first = items_.size();
        skipSpace();
        if (!consume(']')) {
            for (;;) {
                skipSpace();
                Json item;
                if (!parseValue(item, depth)) return false;
                items_.push_back(std::move(item));
                skipSpace();
                if (consume(',')) continue;
                if (!consume(']')) return false;
                break;
            }
        }
        out = Json::value_t::array;
        auto& items = *out.get_ptr<Json::array_t*>();
        items.assign(std::make_move_iterator(items_.begin() + static_cast<ptrdiff_t>(first)),
                     std::make_move_iterator(items_.end()));
        items_.erase(items_.begin() + static_cast<ptrdiff_t>(first), items_.end());
        return true;
    }

    bool parseObject(Json& out, size_t depth) {
        ++p_;
        if (depth > kMaxNestingDepth) return false;
        size_t first = members_.size();
        skipSpace();
        if (!consume('}')) {
            // One bit per hash of the keys so far: a key is looked for among
            // the earlier ones only when its bit is already set. Past a few
            // keys the bits are all set, and a table of where each key lies
            // takes over, so that a large object is read in linear time.
            uint64_t seen = 0;
            KeyIndex index;
            for (;;) {
                skipSpace();
                std::string_view key;
                if (!consume('"') || !scanString(key)) return false;
                size_t count = members_.size() - first;
                size_t at = count;
                if (count < KeyIndex::kFrom) {
                    uint64_t bit = uint64_t{1} << ((key.size() * 7 + (key.empty() ? 0 : byte(key.back()))) & 63);
                    if (seen & bit) {
                        for (size_t i = 0; i < count; ++i) {
                            if (members_[first + i].first == key) {
                                at = i;
                                break;
                            }
                        }
                    }
                    seen |= bit;
                } else {
                    at = index.find(key, members_, first);
                }
                if (at == count) members_.emplace_back(key, nullptr);
                skipSpace();
                if (!consume(':')) return false;
                skipSpace();
                Json value;
                if (!parseValue(value, depth)) return false;
                members_[first + at].second = std::move(value);
                skipSpace();
                if (consume(',')) continue;
                if (!consume('}')) return false;
                break;
            }
        }
        out = Json::value_t::object;
        Members& members = *out.get_ptr<Json::object_t*>();
        members.reserve(members_.size() - first);
        for (size_t i = first; i < members_.size(); ++i) {
            members.emplace_back(std::move(members_[i].first), std::move(members_[i].second));
        }
        members_.erase(members_.begin() + static_cast<ptrdiff_t>(first), members_.end());
        return true;
    }

    // After the opening quote. The string's text is a view of the input when
    // it holds no escape, else of scratch_ (good until the next string).
    bool scanString(std::string_view& text) {
        const char* p = p_;
        const char* run = p;
        bool escaped = false;
        for (;;) {
            p = skipPlain(p);
            if (p == end_) return false;
            unsigned char c = byte(*p);
            if (c == '"') {
                if (escaped) {
                    scratch_.append(run, p);
                    text = scratch_;
                } else {
                    text = std::string_view(run, static_cast<size_t>(p - run));
                }
                p_ = p + 1;
                return true;
            }
            if (c == '\\') {
                if (!escaped) scratch_.clear();
                escaped = true;
                scratch_.append(run, p);
                p_ = p + 1;
                if (!scanEscape(scratch_)) return false;
                run = p_;
            } else {
                p_ = p;
                if (!skipMultibyte(c)) return false;
            }
            p = p_;
        }
    }

    // Up to the first byte that does not stand for itself: eight at a time
    // while no byte of the eight is a quote, a backslash, a control or a
    // non-ASCII one.
    const char* skipPlain(const char* p) const {
        constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
        while (end_ - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            uint64_t quote = word ^ (ones * '"'), backslash = word ^ (ones * '\\');
            uint64_t stops =
                ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) | ((word - ones * 0x20) & ~word) | word;
            if (stops & highs) {
                // The lowest flag is exact (a false one only follows a true one).
                if constexpr (std::endian::native == std::endian::little) {
                    return p + (__builtin_ctzll(stops & highs) >> 3);
                }
                break;
            }
            p += 8;
        }
        while (p != end_ && kPlain[byte(*p)]) ++p;
        return p;
    }

    bool scanEscape(std::string& out) {
        if (p_ == end_) return false;
        switch (*p_++) {
        case '"':
            out += '"';
            return true;
        case '\\':
            out += '\\';
            return true;
        case '/':
            out += '/';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        uint32_t code = 0;
        if (!hex4(code) || (code >= 0xDC00 && code <= 0xDFFF)) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low = 0;
            if (!consume('\\') || !consume('u') || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
        return true;
    }

    bool hex4(uint32_t& code) {
        if (end_ - p_ < 4) return false;
        for (int i = 0; i < 4; ++i) {
            char c = *p_++;
            uint32_t digit;
            if (c >= '0' && c <= '9') {
                digit = static_cast<uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<uint32_t>(c - 'A' + 10);
            } else {
                return false;
            }
            code = code << 4 | digit;
        }
        return true;
    }

    static void appendUtf8(std::string& out, uint32_t code) {
        char bytes[4];
        size_t n;
        if (code < 0x80) {
            bytes[0] = static_cast<char>(code);
            n = 1;
        } else if (code < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | code >> 6);
            bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
            n = 2;
        } else if (code < 0x10000) {
            bytes[0] = static_cast<char>(0xE0 | code >> 12);
            bytes[1] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
            n = 3;
        } else {
            bytes[0] = static_cast<char>(0xF0 | code >> 18);
            bytes[1] = static_cast<char>(0x80 | (code >> 12 & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            bytes[3] = static_cast<char>(0x80 | (code & 0x3F));
            n = 4;
        }
        out.append(bytes, n);
    }

    // A well-formed UTF-8 sequence led by `lead` (no overlong forms, no
    // surrogates, nothing above U+10FFFF); the bytes stay where they are.
    bool skipMultibyte(unsigned char lead) {
        size_t continuations;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuations = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuations = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuations = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (static_cast<size_t>(end_ - p_) <= continuations) return false;
        if (byte(p_[1]) < low || byte(p_[1]) > high) return false;
        for (size_t i = 2; i <= continuations; ++i) {
            if (byte(p_[i]) < 0x80 || byte(p_[i]) > 0xBF) return false;
        }
        p_ += continuations + 1;
        return true;
    }

    const char* skipDigits(const char* p) const {
        while (p != end_ && isDigit(*p)) ++p;
        return p;
    }

    // An integer that fits is unsigned when not negative ("-0" included
    // among the negatives); anything else is read as a double, which must be
    // finite.
    bool parseNumber(Json& out) {
        const char* start = p_;
        const char* p = start;
        bool negative = p != end_ && *p == '-';
        if (negative) ++p;
        if (p == end_ || !isDigit(*p)) return false;
        const char* integer = p;
        p = *p == '0' ? p + 1 : skipDigits(p);
        const char* integerEnd = p;
        const char* fraction = p;
        const char* fractionEnd = p;
        if (p != end_ && *p == '.') {
            fraction = p + 1;
            p = fractionEnd = skipDigits(fraction);
            if (fractionEnd == fraction) return false;
        }
        bool integral = fraction == fractionEnd;
        int exponent = 0;
        bool smallExponent = true;
        if (p != end_ && (*p == 'e' || *p == 'E')) {
            ++p;
            bool negativeExponent = p != end_ && *p == '-';
            if (p != end_ && (*p == '-' || *p == '+')) ++p;
            const char* digits = p;
            p = skipDigits(p);
            if (p == digits) return false;
            smallExponent = p - digits <= 4;
            for (const char* d = digits; smallExponent && d != p; ++d) exponent = exponent * 10 + (*d - '0');
            if (negativeExponent) exponent = -exponent;
            integral = false;
        }
        p_ = p;
        size_t digitCount = static_cast<size_t>((integerEnd - integer) + (fractionEnd - fraction));
        uint64_t mantissa = 0;
        bool fits = true;
        if (digitCount < 20) {
            for (const char* d = integer; d != integerEnd; ++d)
                mantissa = mantissa * 10 + static_cast<uint64_t>(*d - '0');
            for (const char* d = fraction; d != fractionEnd; ++d) {
                mantissa = mantissa * 10 + static_cast<uint64_t>(*d - '0');
            }
        } else {
            for (const char* d = integer; d != integerEnd && fits; ++d) {
                fits = !__builtin_mul_overflow(mantissa, 10, &mantissa) &&
                       !__builtin_add_overflow(mantissa, static_cast<uint64_t>(*d - '0'), &mantissa);
            }
        }
        if (integral && fits) {
            if (!negative) {
                out = static_cast<Json::number_unsigned_t>(mantissa);
                return true;
            }
            if (mantissa <= uint64_t{1} << 63) {
                out = static_cast<Json::number_integer_t>(0 - mantissa);
                return true;
            }
        }
        // Exact when the digits make a double exactly and so does the power
        // of ten: one multiplication or division then rounds correctly.
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        int scale = exponent - static_cast<int>(fractionEnd - fraction);
        if (digitCount < 20 && smallExponent && mantissa <= uint64_t{1} << 53 && scale >= -22 && scale <= 22) {
            double value = static_cast<double>(mantissa);
            value = scale < 0 ? value / kPowers[-scale] : value * kPowers[scale];
            out = negative ? -value : value;
            return true;
        }
        double value = 0;
        auto result = std::from_chars(start, p, value);
        if (result.ec == std::errc::result_out_of_range) {
            // Rounds to zero or to infinity: let strtod say which, as the C
            // locale reads it.
            static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
            if (!c) return false;
            value = strtod_l(std::string(start, p).c_str(), nullptr, c);
        } else if (result.ec != std::errc{} || result.ptr != p) {
            return false;
        }
        if (!std::isfinite(value)) return false;
        out = value;
        return true;
    }
};

}  // namespace

std::optional<Json> parseText(std::string_view text) {
    // Kept by the thread from one text to the next, so that reading a reply
    // grows none of them; what a very large text made them take is let go.
    thread_local Pending pending;
    Json value;
    bool read = TextParser(text, pending).parseDocument(value);
    pending.items.clear();
    pending.members.clear();
    if (pending.items.capacity() + pending.members.capacity() > 1024 || pending.unescaped.capacity() > 65536) {
        pending = {};
    }
    if (!read) return std::nullopt;
    return value;
}

}  // namespace zidedova::json
