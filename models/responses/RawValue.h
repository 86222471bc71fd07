#pragma once
// Enumerations with text raw values declare `rawValue(E)` beside the enum and
// list their cases once:
//
//     template <> struct RawValueCases<Mode> {
//         static constexpr Mode all[] = {Mode::a, Mode::b};
//     };
//
// and `fromRawValue<Mode>(text)` finds the case whose raw value is `text`.

#include <optional>
#include <string_view>

namespace zidedova {

template <class E>
struct RawValueCases;

template <class E>
std::optional<E> fromRawValue(std::string_view text) {
    for (E e : RawValueCases<E>::all) {
        if (rawValue(e) == text) return e;
    }
    return std::nullopt;
}

}  // namespace zidedova
