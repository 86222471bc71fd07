/*
 * Builds the text of decode errors and runs the type-erased decode entry points: decodeTextWith
 * parses with parseText, then decodeParsedWith runs the caller's decode function in a fresh
 * DecodeContext and reports its first failure.
 */
#include "zidedova/platform/json/KeyTable.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova::json {

std::string DecodeError::description() const {
    if (path.empty()) return "The data couldn't be read: expected " + expected + ".";
    return "The data couldn't be read: expected " + expected + " at \"" + path + "\".";
}

const Json& memberOrNull(const Json& object, const char* key) {
    static const Json none;
    // A non-object gives the shared static null instead of throwing.
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

bool decodeTextWith(std::string_view text, DecodeError* error, bool nullIsValue,
                    bool (*decode)(const Json& j, void* out, DecodeContext& c), void* out) {
    std::optional<Json> parsed = parseText(text);
    if (!parsed) {
        if (error) *error = DecodeError{"", "valid JSON"};
        return false;
    }
    return decodeParsedWith(*parsed, error, nullIsValue, decode, out);
}

bool decodeParsedWith(const Json& value, DecodeError* error, bool nullIsValue,
                      bool (*decode)(const Json& j, void* out, DecodeContext& c), void* out) {
    DecodeContext c;
    // A null body fails before decode runs unless nullIsValue, which the templates set only for
    // std::optional targets.
    bool ok = (value.is_null() && !nullIsValue) ? c.fail("a value") : decode(value, out, c);
    // A decode that failed without calling fail still reports an empty path and "a value".
    if (!ok && error) *error = c.error.value_or(DecodeError{"", "a value"});
    return ok;
}

}  // namespace zidedova::json
