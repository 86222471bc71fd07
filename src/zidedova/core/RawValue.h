#pragma once
// Enumerations with raw values: an enum declares its table once,
//
//     template <> struct RawValues<PaymentMethod> {
//         static constexpr std::array<std::pair<PaymentMethod, std::string_view>, 2> table{{...}};
//     };
//
// and gets `rawValue(e)` and `fromRawValue<E>(raw)` (exact, case-sensitive match).
// Raw values are texts (std::string_view in the table) or integers (int64_t).

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zidedova {

template <class E>
struct RawValues;

template <class E>
concept HasRawValues = std::is_enum_v<E> && requires {
    RawValues<E>::table;
};

template <HasRawValues E>
using RawValueType = typename std::remove_cvref_t<decltype(RawValues<E>::table)>::value_type::second_type;

template <class E>
concept TextRawValued = HasRawValues<E> && std::same_as<RawValueType<E>, std::string_view>;

template <class E>
concept IntegerRawValued = HasRawValues<E> && std::same_as<RawValueType<E>, int64_t>;

template <TextRawValued E>
std::string rawValue(E e) {
    for (const auto& [value, raw] : RawValues<E>::table)
        if (value == e) return std::string(raw);
    return {};
}

template <IntegerRawValued E>
constexpr int64_t rawValue(E e) {
    for (const auto& [value, raw] : RawValues<E>::table)
        if (value == e) return raw;
    return 0;
}

template <TextRawValued E>
std::optional<E> fromRawValue(std::string_view text) {
    for (const auto& [value, raw] : RawValues<E>::table)
        if (raw == text) return value;
    return std::nullopt;
}

template <IntegerRawValued E>
constexpr std::optional<E> fromRawValue(int64_t number) {
    for (const auto& [value, raw] : RawValues<E>::table)
        if (raw == number) return value;
    return std::nullopt;
}

}  // namespace zidedova
