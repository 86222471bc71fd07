#pragma once
// The server's error body, read leniently: only a body that is not a JSON
// object fails; members of an unexpected kind are dropped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

// Text to integer as the component parses numbers in text: an optional sign
// and decimal digits only; anything else, or out of range, gives nothing.
std::optional<int64_t> integerFromString(std::string_view text);

// Types that can be made from a text; integers are, by the rule above.
template <class T>
struct StringRepresentable;

template <>
struct StringRepresentable<int64_t> {
    static std::optional<int64_t> fromString(std::string_view text) { return integerFromString(text); }
};

class ErrorObject {
public:
    std::optional<int64_t> statusCode;
    std::optional<std::string> type;
    std::optional<std::string> statusDescription;
    // A text or an integer; the empty text when the body has neither.
    std::variant<std::string, int64_t> code = std::string();
    std::optional<std::string> errorDescription;  // key "description"
    std::optional<std::string> reason;

    // The body's status code, else its code, else 102; -1 counts as absent.
    int64_t errorCode() const;
    // The status description, else the description, else "Response could not
    // be parsed"; the body's text as foundation::displayableText shows it.
    std::string errorMessage() const;

    static std::optional<ErrorObject> fromJson(const json::Json& body);
    // Parses and decodes a reply body; `error` says why it failed.
    static std::optional<ErrorObject> decode(std::string_view bytes, json::DecodeError* error = nullptr);
};

}  // namespace zidedova
