/*
 * Implements the request and response helpers: converting timeouts to milliseconds, mapping
 * methods to names and back, an ordered header list matched case-insensitively, and reading the
 * media type and charset from Content-Type.
 */
#include "zidedova/platform/net/HTTPTypes.h"

#include <algorithm>
#include <cmath>

#include "zidedova/platform/foundation/Text.h"

namespace zidedova::net {

long timeoutMilliseconds(double timeoutInterval) {
    // Zero, negative, NaN or infinite values become 300 s. For example, 1000 is capped to 600 and
    // gives 600000 ms, and 0.0001 gives ceil(0.1) = 1 ms.
    double seconds = std::isfinite(timeoutInterval) && timeoutInterval > 0 ? timeoutInterval : defaultTimeoutInterval;
    seconds = std::min(seconds, maximumTimeoutInterval);
    // Compared before converting: the conversion of a value out of range is undefined.
    return std::max(1L, static_cast<long>(std::ceil(seconds * 1000)));
}

std::string_view methodName(HTTPMethod method) {
    switch (method) {
    case HTTPMethod::get:
        return "GET";
    case HTTPMethod::post:
        return "POST";
    case HTTPMethod::put:
        return "PUT";
    case HTTPMethod::patch:
        return "PATCH";
    case HTTPMethod::delete_:
        return "DELETE";
    case HTTPMethod::head:
        return "HEAD";
    case HTTPMethod::options:
        return "OPTIONS";
    }
    // Reached only for a value outside the listed enumerators; such a value reads as GET.
    return "GET";
}

std::optional<HTTPMethod> methodNamed(std::string_view name) {
    // The comparison is exact and case-sensitive, so "get" yields nullopt.
    for (auto method : {HTTPMethod::get, HTTPMethod::post, HTTPMethod::put, HTTPMethod::patch, HTTPMethod::delete_,
                        HTTPMethod::head, HTTPMethod::options})
        if (methodName(method) == name) return method;
    return std::nullopt;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return foundation::asciiEqualIgnoringCase(a, b); }

HTTPHeaders::HTTPHeaders(std::initializer_list<HTTPHeader> headers) {
    for (const auto& header : headers) add(header.name, header.value);
}

// The first match keeps its spelling and position: add("content-type", v) after "Content-Type"
// only replaces the value.
void HTTPHeaders::add(std::string name, std::string value) {
    for (auto& header : headers_) {
        if (equalsIgnoringCase(header.name, name)) {
            header.value = std::move(value);
            return;
        }
    }
    headers_.push_back({std::move(name), std::move(value)});
}

// Appending "b" to an existing "Accept: a" gives "a, b"; the name's case does not matter.
void HTTPHeaders::append(std::string_view name, std::string_view value) {
    for (auto& header : headers_) {
        if (equalsIgnoringCase(header.name, name)) {
            header.value.append(", ").append(value);
            return;
        }
    }
    headers_.push_back({std::string(name), std::string(value)});
}

// add and append never create a second entry with the same name, so the first match is the only
// one.
std::optional<std::string> HTTPHeaders::value(std::string_view name) const {
    for (const auto& header : headers_)
        if (equalsIgnoringCase(header.name, name)) return header.value;
    return std::nullopt;
}

namespace {

// Strips only spaces and tabs, not other whitespace.
std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

std::optional<std::string> HTTPURLResponse::mimeType() const {
    auto contentType = headers.value("Content-Type");
    if (!contentType) return std::nullopt;
    std::string_view text = *contentType;
    // With no ';' the whole value is used. For example, "Text/HTML ; charset=UTF-8" gives
    // "text/html".
    auto type = foundation::asciiLowercased(trimmed(text.substr(0, text.find(';'))));
    // A value such as "; charset=x" has an empty type and reads as none.
    if (type.empty()) return std::nullopt;
    return type;
}

std::optional<std::string> HTTPURLResponse::textEncodingName() const {
    auto contentType = headers.value("Content-Type");
    if (!contentType) return std::nullopt;
    std::string_view rest = *contentType;
    // Walks each parameter after a ';' and returns the first charset. For `text/html; q=1;
    // charset="UTF-8"` it skips q and returns "utf-8". When no ';' is left, the result is none.
    while (true) {
        auto semicolon = rest.find(';');
        if (semicolon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(semicolon + 1);
        auto parameter = rest.substr(0, rest.find(';'));
        auto equals = parameter.find('=');
        // A parameter without '=' is skipped.
        if (equals == std::string_view::npos) continue;
        if (!equalsIgnoringCase(trimmed(parameter.substr(0, equals)), "charset")) continue;
        auto value = trimmed(parameter.substr(equals + 1));
        // Quotes are removed only when they sit at both ends; a lone '"' is kept.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return foundation::asciiLowercased(value);
    }
}

}  // namespace zidedova::net
