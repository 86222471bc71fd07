#pragma once
// Records convert to and from JSON through an explicit table of keys, in the
// record's key order. A record declares
//
//     static auto keyTable() {
//         return std::tuple{json::field("id", &Card::id), json::field("name", &Card::name)};
//     }
//
// and platform/json/Codec.h (included by sources only) does the rest:
// `std::optional<T>`/`std::shared_ptr<T>` members are optional, every other
// member is required unless declared with `json::defaulted` (absent or null
// keeps the member's default).
//
// A record with rules of its own instead declares
//     static std::optional<T> fromJson(const json::Json&, json::DecodeContext&);
//     json::Json toJson() const;

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace zidedova::json {

using Json = nlohmann::ordered_json;
class DecodeContext;

template <class T>
struct Coder;

enum class Presence { automatic, defaulted };

template <class R, class M>
struct Field {
    const char* key;
    M R::*member;
    Presence presence;
};

template <class R, class M>
constexpr Field<R, M> field(const char* key, M R::*member) {
    return {key, member, Presence::automatic};
}

template <class R, class M>
constexpr Field<R, M> defaulted(const char* key, M R::*member) {
    return {key, member, Presence::defaulted};
}

// Why a body did not decode. It names where and what kind was expected, never
// a value of the body: bodies carry account numbers, tokens and codes.
struct DecodeError {
    std::string path;      // "paymentMethods[2].fees"; empty for the whole body
    std::string expected;  // "a number", "a value" (missing key), "valid JSON"
    std::string description() const;
};

template <class T>
struct IsStdOptional : std::false_type {};
template <class T>
struct IsStdOptional<std::optional<T>> : std::true_type {};

// Parses text from outside and hands the value to `decode`. Text that is not
// JSON fails with "valid JSON"; null fails unless `nullIsValue`.
bool decodeTextWith(std::string_view text, DecodeError* error, bool nullIsValue,
                    bool (*decode)(const Json& j, void* out, DecodeContext& c), void* out);

// Decodes a value parsed before (a reply's dictionary) as decodeTextWith
// decodes text.
bool decodeParsedWith(const Json& value, DecodeError* error, bool nullIsValue,
                      bool (*decode)(const Json& j, void* out, DecodeContext& c), void* out);

template <class T>
std::optional<T> decodeParsed(const Json& value, DecodeError* error = nullptr) {
    T record{};
    auto decode = [](const Json& j, void* out, DecodeContext& c) {
        return Coder<T>::decode(j, *static_cast<T*>(out), c);
    };
    if (!decodeParsedWith(value, error, IsStdOptional<T>::value, decode, &record)) return std::nullopt;
    return record;
}

// Parses and decodes a whole body. For a record declared with
// ZIDEDOVA_JSON_DECLARE_RECORD nothing of the JSON library is compiled here;
// a container or plain value needs platform/json/Codec.h in the source.
template <class T>
std::optional<T> decodeText(std::string_view text, DecodeError* error = nullptr) {
    T value{};
    auto decode = [](const Json& j, void* out, DecodeContext& c) {
        return Coder<T>::decode(j, *static_cast<T*>(out), c);
    };
    if (!decodeTextWith(text, error, IsStdOptional<T>::value, decode, &value)) return std::nullopt;
    return value;
}

// The value under `key`; null when `object` is not an object or has no such key.
const Json& memberOrNull(const Json& object, const char* key);

}  // namespace zidedova::json

// Placed in a record's header after the record, inside namespace zidedova:
// the record's decode and encode are compiled once, in its source file, with
// ZIDEDOVA_JSON_DEFINE_RECORD (Codec.h), rather than at every call site.
#define ZIDEDOVA_JSON_DECLARE_RECORD(Record)                                          \
    template <>                                                                       \
    struct json::Coder<Record> {                                                      \
        static bool decode(const json::Json& j, Record& out, json::DecodeContext& c); \
        static json::Json encode(const Record& value);                                \
    }
