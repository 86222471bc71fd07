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
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale.h>
#include <stdlib.h>
#include <string>
#include <utility>
#include <vector>

#include "zidedova/platform/json/Codec.h"

namespace zidedova::json {

namespace {

using Members = Json::object_t::Container;

constexpr unsigned char byte(char c) { return static_cast<unsigned char>(c); }

// Bytes that stand for themselves inside a string.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

class TextParser {
public:
    explicit TextParser(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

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

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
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
        case '"':
            ++p_;
            out = Json::value_t::string;
            return scanString(*out.get_ptr<std::string*>());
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

    // The elements and members of the containers being read wait here, one
    // run per open container, so that each container is made at its final
    // size: growing an object's vector copies its members (their keys are
    // const, so they cannot move), values and all.
    std::vector<Json> items_;
    std::vector<std::pair<std::string, Json>> members_;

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
            // the earlier ones only when its bit is already set.
            uint64_t seen = 0;
            for (;;) {
                skipSpace();
                std::string key;
                if (!consume('"') || !scanString(key)) return false;
                skipSpace();
                if (!consume(':')) return false;
                skipSpace();
                Json value;
                if (!parseValue(value, depth)) return false;
                uint64_t bit = uint64_t{1} << ((key.size() * 7 + (key.empty() ? 0 : byte(key.back()))) & 63);
                auto earlier = members_.end();
                if (seen & bit) {
                    earlier = std::find_if(members_.begin() + static_cast<ptrdiff_t>(first), members_.end(),
                                           [&](const auto& member) { return member.first == key; });
                }
                seen |= bit;
                if (earlier != members_.end()) {
                    earlier->second = std::move(value);
                } else {
                    members_.emplace_back(std::move(key), std::move(value));
                }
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

    // After the opening quote; appends the text up to the closing one.
    bool scanString(std::string& out) {
        const char* run = p_;
        for (;;) {
            while (p_ != end_ && kPlain[byte(*p_)]) ++p_;
            if (p_ == end_) return false;
            unsigned char c = byte(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c == '\\') {
                out.append(run, p_);
                ++p_;
                if (!scanEscape(out)) return false;
                run = p_;
            } else if (!skipMultibyte(c)) {
                return false;
            }
        }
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

    bool skipDigits() {
        const char* first = p_;
        while (p_ != end_ && isDigit(*p_)) ++p_;
        return p_ != first;
    }

    // An integer that fits is unsigned when not negative ("-0" included
    // among the negatives); anything else is read as a double, which must be
    // finite.
    bool parseNumber(Json& out) {
        const char* start = p_;
        bool negative = consume('-');
        if (p_ == end_ || !isDigit(*p_)) return false;
        uint64_t magnitude = 0;
        bool fits = true;
        if (*p_ == '0') {
            ++p_;
        } else {
            const char* digits = p_;
            skipDigits();
            if (p_ - digits < 20) {
                for (const char* d = digits; d != p_; ++d) magnitude = magnitude * 10 + static_cast<uint64_t>(*d - '0');
            } else {
                for (const char* d = digits; d != p_ && fits; ++d) {
                    fits = !__builtin_mul_overflow(magnitude, 10, &magnitude) &&
                           !__builtin_add_overflow(magnitude, static_cast<uint64_t>(*d - '0'), &magnitude);
                }
            }
        }
        bool integral = true;
        if (consume('.')) {
            if (!skipDigits()) return false;
            integral = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (!consume('+')) consume('-');
            if (!skipDigits()) return false;
            integral = false;
        }
        if (integral && fits) {
            if (!negative) {
                out = static_cast<Json::number_unsigned_t>(magnitude);
                return true;
            }
            if (magnitude <= uint64_t{1} << 63) {
                out = static_cast<Json::number_integer_t>(0 - magnitude);
                return true;
            }
        }
        double value = 0;
        auto result = std::from_chars(start, p_, value);
        if (result.ec == std::errc::result_out_of_range) {
            // Rounds to zero or to infinity: let strtod say which, as the C
            // locale reads it.
            static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
            if (!c) return false;
            value = strtod_l(std::string(start, p_).c_str(), nullptr, c);
        } else if (result.ec != std::errc{} || result.ptr != p_) {
            return false;
        }
        if (!std::isfinite(value)) return false;
        out = value;
        return true;
    }
};

}  // namespace

std::optional<Json> parseText(std::string_view text) {
    Json value;
    if (!TextParser(text).parseDocument(value)) return std::nullopt;
    return value;
}

}  // namespace zidedova::json
