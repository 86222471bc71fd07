#pragma once
// What json::parseText gave when it was nlohmann's parser behind a bracket
// count (save for data after a NUL byte, now refused), and a comparison that tells 1 from 1.0 and 0.0 from -0.0: the
// fast reader is held to both, by the tests and by the fuzz target.

#include <cstring>
#include <optional>
#include <string_view>

#include "zidedova/platform/json/Codec.h"

namespace zidedova::json::reference {

inline std::optional<Json> parse(std::string_view text) {
    // nlohmann's parser stops at a NUL byte after the value and ignores the
    // rest; the component's reader refuses such a text, as any trailing data.
    // A NUL anywhere else is refused by both.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNestingDepth) return std::nullopt;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// Same type on every node, same keys in the same order, same bits of every number.
inline bool same(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Json::value_t::object: {
        if (a.size() != b.size()) return false;
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
            if (x.key() != y.key() || !same(*x, *y)) return false;
        }
        return true;
    }
    case Json::value_t::array: {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!same(a[i], b[i])) return false;
        }
        return true;
    }
    case Json::value_t::number_float: {
        double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
        return a == b;
    }
}

inline bool same(const std::optional<Json>& a, const std::optional<Json>& b) {
    if (!a || !b) return !a && !b;
    return same(*a, *b) && a->dump() == b->dump();
}

}  // namespace zidedova::json::reference
