/*
 * Parses integers from text, and reads the server's error body one member at a time. A member that
 * is missing, null or of an unexpected kind is dropped rather than failing the whole body. decode
 * parses the bytes and hands the object to fromJson. errorCode and errorMessage then derive a code
 * and a message, falling back to the standard code 102 and the "Response could not be parsed"
 * text.
 */
#include "zidedova/core/ErrorObject.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "zidedova/core/ErrorCode.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

std::optional<int64_t> integerFromString(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    // std::from_chars rejects a leading '+', so the sign is removed here. "+42" gives 42, and "-"
    // alone gives nothing at the next check.
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char ch : text)
        if (ch < '0' || ch > '9') return std::nullopt;
    // Parse with the sign so that the most negative value fits.
    std::string digits;
    if (negative) digits += '-';
    digits.append(text);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Out-of-range text such as "9223372036854775808" fails with result_out_of_range and gives
    // nothing rather than a wrapped value.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

namespace {

template <class T>
std::optional<T> lenient(const json::Json& object, const char* key) {
    // Each member is decoded with a fresh context. A value json::decodeValue cannot read as T
    // yields nothing for that member only.
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    json::DecodeContext context;
    T value{};
    if (!json::decodeValue(*it, value, context)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<ErrorObject> ErrorObject::fromJson(const json::Json& body) {
    if (!body.is_object()) return std::nullopt;
    ErrorObject object;
    object.statusCode = lenient<int64_t>(body, "statusCode");
    object.type = lenient<std::string>(body, "type");
    object.statusDescription = lenient<std::string>(body, "statusDescription");
    // Text is tried first, so "7" stays the text "7" while 7 becomes an integer. A boolean or an
    // object leaves the empty text.
    if (auto text = lenient<std::string>(body, "code")) {
        object.code = *text;
    } else if (auto number = lenient<int64_t>(body, "code")) {
        object.code = *number;
    } else {
        object.code = std::string();
    }
    object.errorDescription = lenient<std::string>(body, "description");
    object.reason = lenient<std::string>(body, "reason");
    return object;
}

std::optional<ErrorObject> ErrorObject::decode(std::string_view bytes, json::DecodeError* error) {
    auto body = json::parseText(bytes);
    if (!body) {
        if (error) *error = json::DecodeError{"", "valid JSON"};
        return std::nullopt;
    }
    auto object = fromJson(*body);
    if (!object && error) *error = json::DecodeError{"", "an object"};
    return object;
}

// With statusCode -1 and code "104", the result is 104. With statusCode absent and code "",
// integerFromString gives nothing, so the result is 102.
int64_t ErrorObject::errorCode() const {
    std::optional<int64_t> codeValue;
    if (const auto* text = std::get_if<std::string>(&code)) {
        codeValue = StringRepresentable<int64_t>::fromString(*text);
    } else {
        codeValue = std::get<int64_t>(code);
    }
    if (statusCode && *statusCode != -1) return *statusCode;
    if (codeValue && *codeValue != -1) return *codeValue;
    return rawValue(ErrorCode::responseCouldNotBeParsed);
}

std::string ErrorObject::errorMessage() const {
    // The message reaches a host and a person's screen: shown as a text, and bounded.
    for (const auto* described : {&statusDescription, &errorDescription}) {
        if (!*described) continue;
        // A description that displays as empty falls through to the next one, then to the standard
        // text.
        auto message = foundation::displayableText(**described);
        if (!message.empty()) return message;
    }
    return rawValue(ErrorMessages::responseCouldNotBeParsed);
}

}  // namespace zidedova
