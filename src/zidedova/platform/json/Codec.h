#pragma once
// The decoding and encoding engine for records with key tables. Heavy: include
// it from sources only.

#include <nlohmann/json.hpp>

#include <any>
#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova::json {

// Carries the key path while decoding and the first failure.
class DecodeContext {
public:
    std::string path;
    std::optional<DecodeError> error;

    bool fail(std::string expected) {
        if (!error) error = DecodeError{path, std::move(expected)};
        return false;
    }
    // Appends ".key" (or "[i]") for the duration of a nested decode.
    class Scope {
    public:
        Scope(DecodeContext& context, std::string_view key) : context_(context), size_(context.path.size()) {
            if (!context.path.empty()) context.path += '.';
            context.path += key;
        }
        Scope(DecodeContext& context, size_t index) : context_(context), size_(context.path.size()) {
            context.path += '[';
            context.path += std::to_string(index);
            context.path += ']';
        }
        ~Scope() { context_.path.resize(size_); }

    private:
        DecodeContext& context_;
        size_t size_;
    };
};

template <class T>
struct Coder;

template <class T>
concept KeyTableRecord = requires {
    T::keyTable();
};

template <class T>
concept CustomRecord = requires(const Json& j, DecodeContext& c, const T& t) {
    { T::fromJson(j, c) } -> std::same_as<std::optional<T>>;
    { t.toJson() } -> std::same_as<Json>;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsOptional<std::shared_ptr<T>> : std::true_type {};

// Decodes a present, non-null value into `out`.
template <class T>
bool decodeValue(const Json& j, T& out, DecodeContext& c) {
    return Coder<T>::decode(j, out, c);
}

template <class T>
Json encodeValue(const T& value) {
    return Coder<T>::encode(value);
}

// Whether a value is worth writing: absent optionals are left out.
template <class T>
bool isPresent(const T& value) {
    if constexpr (IsOptional<T>::value) {
        return static_cast<bool>(value);
    } else {
        return true;
    }
}

template <>
struct Coder<bool> {
    static bool decode(const Json& j, bool& out, DecodeContext& c) {
        if (!j.is_boolean()) return c.fail("a boolean");
        out = j.get<bool>();
        return true;
    }
    static Json encode(bool v) { return v; }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct Coder<T> {
    static bool decode(const Json& j, T& out, DecodeContext& c) {
        if (j.is_number_unsigned()) {
            auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return c.fail("an integer in range");
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0) return c.fail("an integer in range");
            } else {
                if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<int64_t>(std::numeric_limits<T>::max()))
                    return c.fail("an integer in range");
            }
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_float()) {
            double v = j.get<double>();
            // 5.0 is an integer; 5.5 is not.
            if (!std::isfinite(v) || std::trunc(v) != v) return c.fail("an integer");
            // T's range is [min, 2^digits): both ends are exact doubles, unlike max itself.
            const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
            if (v < static_cast<double>(std::numeric_limits<T>::min()) || v >= end)
                return c.fail("an integer in range");
            out = static_cast<T>(v);
            return true;
        }
        return c.fail("an integer");
    }
    static Json encode(T v) { return v; }
};

template <std::floating_point T>
struct Coder<T> {
    static bool decode(const Json& j, T& out, DecodeContext& c) {
        if (!j.is_number()) return c.fail("a number");
        out = j.get<T>();
        return true;
    }
    static Json encode(T v) { return v; }
};

template <>
struct Coder<std::string> {
    static bool decode(const Json& j, std::string& out, DecodeContext& c) {
        if (!j.is_string()) return c.fail("a string");
        out = j.get_ref<const std::string&>();
        return true;
    }
    static Json encode(const std::string& v) { return v; }
};

// Any JSON value, kept as it came.
template <>
struct Coder<Json> {
    static bool decode(const Json& j, Json& out, DecodeContext&) {
        out = j;
        return true;
    }
    static Json encode(const Json& v) { return v; }
};

template <class T>
struct Coder<std::optional<T>> {
    static bool decode(const Json& j, std::optional<T>& out, DecodeContext& c) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        T value{};
        if (!decodeValue(j, value, c)) return false;
        out = std::move(value);
        return true;
    }
    static Json encode(const std::optional<T>& v) { return v ? encodeValue(*v) : Json(); }
};

template <class T>
struct Coder<std::shared_ptr<T>> {
    static bool decode(const Json& j, std::shared_ptr<T>& out, DecodeContext& c) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        auto value = std::make_shared<T>();
        if (!decodeValue(j, *value, c)) return false;
        out = std::move(value);
        return true;
    }
    static Json encode(const std::shared_ptr<T>& v) { return v ? encodeValue(*v) : Json(); }
};

template <class T>
struct Coder<std::vector<T>> {
    static bool decode(const Json& j, std::vector<T>& out, DecodeContext& c) {
        if (!j.is_array()) return c.fail("an array");
        out.clear();
        out.reserve(j.size());
        size_t index = 0;
        for (const auto& element : j) {
            DecodeContext::Scope scope(c, index++);
            T value{};
            // Only a list of optionals holds nulls; a list of shared records
            // never hands its readers a null element.
            if constexpr (IsStdOptional<T>::value) {
                if (!Coder<T>::decode(element, value, c)) return false;
            } else {
                if (element.is_null()) return c.fail("a value");
                if (!decodeValue(element, value, c)) return false;
            }
            out.push_back(std::move(value));
        }
        return true;
    }
    static Json encode(const std::vector<T>& v) {
        Json array = Json::array();
        for (const auto& element : v) array.push_back(encodeValue(element));
        return array;
    }
};

template <class T>
struct Coder<std::map<std::string, T>> {
    static bool decode(const Json& j, std::map<std::string, T>& out, DecodeContext& c) {
        if (!j.is_object()) return c.fail("an object");
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            DecodeContext::Scope scope(c, it.key());
            T value{};
            if (it.value().is_null() && !IsOptional<T>::value) return c.fail("a value");
            if (!decodeValue(it.value(), value, c)) return false;
            out.emplace(it.key(), std::move(value));
        }
        return true;
    }
    static Json encode(const std::map<std::string, T>& v) {
        Json object = Json::object();
        for (const auto& [key, value] : v) object[key] = encodeValue(value);
        return object;
    }
};

// `Record` may be derived from the class that declares the member, so that
// records sharing a base also share its keys.
template <class Record, class R, class M>
requires std::derived_from<Record, R>
bool decodeField(const Json& object, Record& record, const Field<R, M>& f, DecodeContext& c) {
    auto it = object.find(f.key);
    bool absent = it == object.end() || it->is_null();
    M& member = record.*(f.member);
    if (absent) {
        if constexpr (IsOptional<M>::value) {
            member = M{};
            return true;
        } else {
            if (f.presence == Presence::defaulted) return true;
            DecodeContext::Scope scope(c, f.key);
            return c.fail("a value");
        }
    }
    DecodeContext::Scope scope(c, f.key);
    return decodeValue(*it, member, c);
}

template <class Record, class R, class M>
requires std::derived_from<Record, R>
void encodeField(Json& object, const Record& record, const Field<R, M>& f) {
    const M& member = record.*(f.member);
    if (isPresent(member)) object[f.key] = encodeValue(member);
}

// Decodes the keys of `R`'s table from `object` into `record`.
// Decodes the keys of `table` from `object` into `record`. Records whose table
// is private pass it themselves; others go through R::keyTable().
template <class R, class Table>
bool decodeFields(const Json& object, R& record, DecodeContext& c, const Table& table) {
    if (!object.is_object()) return c.fail("an object");
    return std::apply([&](const auto&... fields) { return (decodeField(object, record, fields, c) && ...); }, table);
}

template <class R, class Table>
Json encodeFields(const R& record, const Table& table) {
    Json object = Json::object();
    std::apply([&](const auto&... fields) { (encodeField(object, record, fields), ...); }, table);
    return object;
}

template <class T>
requires KeyTableRecord<T> || CustomRecord<T>
struct Coder<T> {
    static bool decode(const Json& j, T& out, DecodeContext& c) {
        if constexpr (CustomRecord<T>) {
            auto value = T::fromJson(j, c);
            if (!value) return c.error ? false : c.fail("an object");
            out = std::move(*value);
            return true;
        } else {
            return decodeFields(j, out, c, T::keyTable());
        }
    }
    static Json encode(const T& v) {
        if constexpr (CustomRecord<T>) {
            return v.toJson();
        } else {
            return encodeFields(v, T::keyTable());
        }
    }
};

// Decodes a whole body. A null body fails unless `T` is a std::optional: a
// reference record (`std::shared_ptr<R>`) decoded from "null" is a failure,
// not an absent record.
template <class T>
std::optional<T> decode(const Json& j, DecodeError* error = nullptr) {
    DecodeContext c;
    T value{};
    bool ok = (j.is_null() && !IsStdOptional<T>::value) ? c.fail("a value") : decodeValue(j, value, c);
    if (!ok) {
        if (error) *error = c.error.value_or(DecodeError{"", "a value"});
        return std::nullopt;
    }
    return value;
}

// Deepest nesting of arrays and objects that text from outside may have.
// Copying, comparing and writing JSON values recurse once per level, so a
// body of a hundred thousand "[" would otherwise exhaust the stack.
inline constexpr size_t kMaxNestingDepth = 512;

// Parses text from outside (reply bodies, stored files); nothing when it is not
// JSON or nests deeper than kMaxNestingDepth.
std::optional<Json> parseText(std::string_view text);

template <class T>
Json encode(const T& value) {
    return encodeValue(value);
}

}  // namespace zidedova::json

// The out-of-line decode and encode of a record declared with
// ZIDEDOVA_JSON_DECLARE_RECORD; used in the record's source file, inside
// namespace zidedova.
#define ZIDEDOVA_JSON_DEFINE_RECORD(Record)                                                      \
    bool json::Coder<Record>::decode(const json::Json& j, Record& out, json::DecodeContext& c) { \
        return json::decodeFields(j, out, c, Record::keyTable());                                \
    }                                                                                            \
    json::Json json::Coder<Record>::encode(const Record& value) {                                \
        return json::encodeFields(value, Record::keyTable());                                    \
    }
