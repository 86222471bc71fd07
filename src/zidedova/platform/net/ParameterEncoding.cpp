#include "zidedova/platform/net/ParameterEncoding.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "zidedova/platform/net/URL.h"

namespace zidedova::net {

namespace {

using Json = nlohmann::ordered_json;

// Stricter than query items: "&", "=", "+" and the other delimiters are escaped.
std::string escape(std::string_view text) { return percentEncode(text, "-._~/?"); }

// A whole number held as a double is written as an integer ("752", not
// "752.0"), as the platform's JSON writer and number formatting do.
std::optional<int64_t> wholeNumber(const Json& value) {
    if (!value.is_number_float()) return std::nullopt;
    double number = value.get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 1e15) return std::nullopt;
    return static_cast<int64_t>(number);
}

// In place: keys keep their order and are not looked up again.
void makeWholeNumbersIntegers(Json& value) {
    if (auto whole = wholeNumber(value)) {
        value = *whole;
    } else if (value.is_structured()) {
        for (auto& element : value) makeWholeNumbersIntegers(element);
    }
}

std::string scalarText(const Json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>();
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (auto whole = wholeNumber(value)) return std::to_string(*whole);
    if (value.is_null()) return "";
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void queryComponents(const std::string& key, const Json& value, std::vector<std::pair<std::string, std::string>>& out) {
    if (value.is_object()) {
        std::vector<std::string> keys;
        for (auto it = value.begin(); it != value.end(); ++it) keys.push_back(it.key());
        std::sort(keys.begin(), keys.end());
        for (const auto& nested : keys) queryComponents(key + "[" + nested + "]", value.at(nested), out);
    } else if (value.is_array()) {
        for (const auto& element : value) queryComponents(key + "[]", element, out);
    } else {
        out.emplace_back(escape(key), escape(scalarText(value)));
    }
}

}  // namespace

std::optional<Error> encodeInURL(Request& request, const std::optional<Json>& parameters) {
    if (!parameters || !parameters->is_object() || parameters->empty()) return std::nullopt;
    auto components = URLComponents::fromString(request.url);
    if (!components) {
        return Error{std::string(SessionErrorDomain), SessionError::invalidURL, "URL is not valid."};
    }
    std::vector<std::string> keys;
    for (auto it = parameters->begin(); it != parameters->end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& key : keys) queryComponents(key, parameters->at(key), pairs);
    std::string query;
    for (const auto& [name, value] : pairs) {
        if (!query.empty()) query += '&';
        query += name + "=" + value;
    }
    if (components->percentEncodedQuery && !components->percentEncodedQuery->empty()) {
        components->percentEncodedQuery = *components->percentEncodedQuery + "&" + query;
    } else {
        components->percentEncodedQuery = query;
    }
    request.url = components->string();
    return std::nullopt;
}

namespace {

using Writer = nlohmann::detail::serializer<Json>;

// Printable ASCII without a quote or a backslash: the JSON library would
// write it as it stands, after checking it byte by byte as UTF-8.
bool writtenAsIs(const std::string& text) {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e || c == '"' || c == '\\') return false;
    }
    return true;
}

// The JSON library's compact form, byte for byte: it writes every number and
// every text that needs escaping; the structure and plain texts are written
// here, most of a body being plain texts.
void writeCompact(const Json& value, std::string& out, Writer& writer) {
    auto text = [&](const std::string& s) {
        if (!writtenAsIs(s)) {
            writer.dump(Json(s), false, false, 0);
            return;
        }
        out += '"';
        out += s;
        out += '"';
    };
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            text(it.key());
            out += ':';
            writeCompact(it.value(), out, writer);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ',';
            first = false;
            writeCompact(element, out, writer);
        }
        out += ']';
    } else if (value.is_string()) {
        text(value.get_ref<const std::string&>());
    } else {
        writer.dump(value, false, false, 0);
    }
}

}  // namespace

std::optional<Error> encodeAsJSON(Request& request, std::optional<Json>&& parameters) {
    if (!parameters) return std::nullopt;
    makeWholeNumbersIntegers(*parameters);
    // Invalid UTF-8 in a text is replaced rather than thrown on. Written into
    // room made once: a body is a kilobyte or so.
    std::string body;
    body.reserve(1024);
    Writer writer(nlohmann::detail::output_adapter<char>(body), ' ', Json::error_handler_t::replace);
    writeCompact(*parameters, body, writer);
    request.body = std::move(body);
    return std::nullopt;
}

}  // namespace zidedova::net
