#include "zidedova/platform/net/ParameterEncoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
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
// write it as it stands, after checking it byte by byte as UTF-8. Eight
// bytes at a time while none of the eight is a quote, a backslash, a control
// or a non-ASCII byte (or DEL).
bool writtenAsIs(const std::string& text) {
    constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    const char* p = text.data();
    const char* end = p + text.size();
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        uint64_t quote = word ^ (ones * '"'), backslash = word ^ (ones * '\\'), del = word ^ (ones * 0x7f);
        uint64_t stops = ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) | ((del - ones) & ~del) |
                         ((word - ones * 0x20) & ~word) | word;
        if (stops & highs) return false;
    }
    for (; p != end; ++p) {
        auto byte = static_cast<unsigned char>(*p);
        if (byte < 0x20 || byte > 0x7e || *p == '"' || *p == '\\') return false;
    }
    return true;
}

// The JSON library's compact form, byte for byte, with whole numbers held as
// doubles written as integers: the library writes the other numbers and the
// texts that need escaping (its writer made only when one comes); the
// structure, integers and plain texts, most of a body, are written here.
class CompactWriter {
public:
    explicit CompactWriter(std::string& out) : out_(out) {}

    void write(const Json& value) {
        switch (value.type()) {
        case Json::value_t::object: {
            out_ += '{';
            bool first = true;
            for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
                if (!first) out_ += ',';
                first = false;
                text(key);
                out_ += ':';
                write(member);
            }
            out_ += '}';
            break;
        }
        case Json::value_t::array: {
            out_ += '[';
            bool first = true;
            for (const auto& element : value.get_ref<const Json::array_t&>()) {
                if (!first) out_ += ',';
                first = false;
                write(element);
            }
            out_ += ']';
            break;
        }
        case Json::value_t::string:
            text(value.get_ref<const std::string&>());
            break;
        case Json::value_t::boolean:
            out_ += value.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::null:
            out_ += "null";
            break;
        case Json::value_t::number_integer:
            integer(value.get<int64_t>());
            break;
        case Json::value_t::number_unsigned:
            integer(value.get<uint64_t>());
            break;
        default:
            if (auto whole = wholeNumber(value)) {
                integer(*whole);
            } else {
                writer().dump(value, false, false, 0);
            }
            break;
        }
    }

private:
    std::string& out_;
    std::optional<Writer> writer_;

    Writer& writer() {
        // Invalid UTF-8 in a text is replaced rather than thrown on.
        if (!writer_) writer_.emplace(nlohmann::detail::output_adapter<char>(out_), ' ', Json::error_handler_t::replace);
        return *writer_;
    }

    void text(const std::string& s) {
        if (!writtenAsIs(s)) {
            writer().dump(Json(s), false, false, 0);
            return;
        }
        out_ += '"';
        out_ += s;
        out_ += '"';
    }

    template <class T>
    void integer(T number) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        out_.append(digits, end);
    }
};

}  // namespace

std::optional<Error> encodeAsJSON(Request& request, const std::optional<Json>& parameters) {
    if (!parameters) return std::nullopt;
    // Written into room made once: a body is a kilobyte or so.
    std::string body;
    body.reserve(1024);
    CompactWriter(body).write(*parameters);
    request.body = std::move(body);
    return std::nullopt;
}

}  // namespace zidedova::net
