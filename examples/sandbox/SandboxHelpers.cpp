/*
 * Gives the sandbox's request handlers lenient readers of JSON fields, money formatting, hashing,
 * a signature comparison, URL percent coding, query and path parsing, and builders of JSON and
 * HTML replies. The field readers never throw on a missing key or a wrong type. Instead they fall
 * back to an empty text, nothing, false, or a shared empty array or object. parseQuery decodes
 * every name and value through percentDecode. errorReply builds its body with
 * SandboxPlatform::errorBody and passes it to jsonReply, which serialises it.
 */
#include "examples/sandbox/SandboxHelpers.h"

#include <chrono>
#include <cmath>

#include "zidedova/platform/crypto/Sha256.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/Text.h"

namespace zidedova::sandbox {

int64_t nowMilliseconds() {
    using namespace std::chrono;
    // The system clock rather than a steady one, so the value can be stored as a date in replies
    // but may step backwards if the clock is set.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string textOf(const Json& object, std::string_view key) {
    if (!object.is_object()) return "";
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

std::optional<double> numberOf(const Json& object, std::string_view key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

std::optional<int64_t> integerOf(const Json& object, std::string_view key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

bool boolOf(const Json& object, std::string_view key) {
    if (!object.is_object()) return false;
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

bool hasKey(const Json& object, std::string_view key) {
    // A key that holds JSON null counts as absent, so {"address": null} gives false while
    // {"address": ""} gives true.
    return object.is_object() && object.find(key) != object.end() && !object.find(key)->is_null();
}

const Json& arrayOf(const Json& object, std::string_view key) {
    // Static, so the reference returned for a missing key still refers to a live value after the
    // call returns.
    static const Json empty = Json::array();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

const Json& objectOf(const Json& object, std::string_view key) {
    static const Json empty = Json::object();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : empty;
}

// Because an absent amount prints as "0.00", comparing two of these texts treats missing and zero
// as equal.
std::string amountText(std::optional<double> amount) { return foundation::format2f(amount.value_or(0)); }

// Rounds half away from zero at the second decimal: 1.234 becomes 123.4, rounds to 123, and
// returns 1.23.
double cents(double amount) { return std::round(amount * 100) / 100; }

std::string digest(std::string_view text, bool upperCase) { return crypto::sha256Hex(text, upperCase); }

bool sameSignature(std::string_view given, std::string_view expected) {
    // A length mismatch starts the difference at 1, but the loop still runs over every character
    // of expected. Past the end of given it XORs against 0, so the time depends only on expected's
    // length and not on where the first mismatch is.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ (i < given.size() ? given[i] : 0));
    return difference == 0;
}

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string percentDecode(std::string_view text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A "%" needs two following characters. A trailing "%4" or an escape with a non-hex digit
        // such as "%zq" is copied through literally.
        if (c == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // The high digit counts sixteens: "%2F" gives 2*16+15 = 47, which is "/".
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        // "+" becomes a blank only for form-encoded text. Otherwise it is kept as "+", while "%20"
        // decodes to a blank either way.
        out.push_back(plusIsBlank && c == '+' ? ' ' : c);
    }
    return out;
}

std::string percentEncode(std::string_view text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Only ASCII letters, digits and "-_.~" pass through. Every other byte is escaped
        // separately, so a multi-byte UTF-8 character becomes several escapes.
        if (foundation::isAsciiAlnum(char(c)) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high nibble, then the low nibble: byte 0xC3 becomes "%C3", and a blank becomes
            // "%20".
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

Query parseQuery(std::string_view raw, bool plusIsBlank) {
    Query query;
    size_t start = 0;
    // The test is "<=" so the item after the last "&" is still read. "a=1&b" gives a="1" and b="",
    // an empty raw text gives no pairs, and empty items from "&&" are skipped.
    while (start <= raw.size()) {
        size_t end = raw.find('&', start);
        if (end == std::string_view::npos) end = raw.size();
        auto item = raw.substr(start, end - start);
        if (!item.empty()) {
            auto equals = item.find('=');
            auto name = item.substr(0, equals);
            auto value = equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
            // A multimap, so a repeated name such as "a=1&a=2" keeps both values.
            query.emplace(percentDecode(name, plusIsBlank), percentDecode(value, plusIsBlank));
        }
        start = end + 1;
    }
    return query;
}

std::string queryValue(const Query& query, const std::string& name) {
    auto it = query.find(name);
    // When a name repeats, find returns one of its values. A missing name gives the empty text,
    // the same as an empty value.
    return it == query.end() ? "" : it->second;
}

std::string normalisedPath(std::string_view path) {
    std::string out;
    for (char c : path) {
        // Skips a "/" at the start or after another "/", so "//a//b/" becomes "a/b", and "/" on
        // its own becomes the empty text.
        if (c == '/' && (out.empty() || out.back() == '/')) continue;
        out.push_back(c);
    }
    if (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

SandboxReply jsonReply(int status, const Json& body) {
    SandboxReply reply;
    reply.status = status;
    // The body is the compact serialisation, and the content type keeps SandboxReply's default.
    reply.body = body.dump();
    return reply;
}

SandboxReply errorReply(int status, const std::string& code, const std::string& description) {
    return jsonReply(status, SandboxPlatform::errorBody(status, code, description));
}

SandboxReply htmlReply(int status, std::string html) {
    SandboxReply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = std::move(html);
    return reply;
}

// Both quote characters are escaped, so the result can sit inside an attribute value quoted with
// either kind.
std::string htmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace zidedova::sandbox
