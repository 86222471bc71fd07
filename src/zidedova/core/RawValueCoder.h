#pragma once
// JSON form of enumerations with raw values: the raw value itself. Heavy (it
// brings in the record codec): include it from sources that decode or encode
// records holding such enumerations.

#include "zidedova/core/RawValue.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova::json {

template <class E>
requires HasRawValues<E>
struct Coder<E> {
    static bool decode(const Json& j, E& out, DecodeContext& c) {
        if constexpr (TextRawValued<E>) {
            if (!j.is_string()) return c.fail("a string");
            auto value = fromRawValue<E>(j.get_ref<const std::string&>());
            if (!value) return c.fail("one of the known codes");
            out = *value;
        } else {
            int64_t number = 0;
            if (!Coder<int64_t>::decode(j, number, c)) return false;
            auto value = fromRawValue<E>(number);
            if (!value) return c.fail("one of the known codes");
            out = *value;
        }
        return true;
    }
    static Json encode(E value) { return rawValue(value); }
};

}  // namespace zidedova::json
