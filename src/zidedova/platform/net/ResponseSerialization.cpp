/*
 * Validates replies and turns them into values. The two validators return an error or nothing.
 * Each serializer takes the request, the raw response and the validators' verdict, and fills a
 * DataResponse. It picks its error in a fixed order: transport error first, then the validation
 * verdict, then an empty body, then a decode failure. An empty body passes only for HEAD or status
 * 204/205. redactedURL and debugDescription build log lines with credentials, query values and
 * fragments hidden.
 */
#include "zidedova/platform/net/ResponseSerialization.h"

#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/net/URL.h"

namespace zidedova::net {

namespace {

Error sessionError(int64_t code, std::string description) {
    return Error{std::string(SessionErrorDomain), code, std::move(description)};
}

// Shared by both serializers to decide whether a missing body is a success or a serialization
// failure.
bool isEmptyResponseAllowed(const Request& request, const Response& response) {
    if (request.method == HTTPMethod::head) return true;
    return response.response && (response.response->statusCode == 204 || response.response->statusCode == 205);
}

bool isValidUTF8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // Sequence length comes from the lead byte's high bits. For example, 0xE2 >> 4 is 0xE, so
        // 3 bytes. A stray continuation byte (0x80–0xBF) as a lead gives 0 and fails.
        size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        // Keeps only the lead byte's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
        uint32_t point = length == 1 ? byte : byte & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
        static constexpr uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        // For example, C0 80 decodes to 0, which is below the 2-byte minimum of 0x80, so it is
        // rejected as overlong.
        if (point < minimum[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string latin1ToUTF8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Each byte from 0x80 upward becomes two bytes. For example, 0xE9 gives 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

}  // namespace

std::optional<Error> validateContentType(const Response& response, std::initializer_list<std::string_view> acceptable) {
    // A transport failure or a missing HTTP reply is not this validator's to report; the
    // serializer reports the transport error itself.
    if (response.error || !response.response) return std::nullopt;
    if (!response.data || response.data->empty()) return std::nullopt;
    auto mimeType = response.response->mimeType();
    if (!mimeType) return sessionError(SessionError::responseValidationFailed, "Response Content-Type was missing.");
    for (auto type : acceptable) {
        if (equalsIgnoringCase(*mimeType, type) || type == "*/*") return std::nullopt;
    }
    return sessionError(SessionError::responseValidationFailed,
                        "Response Content-Type \"" + *mimeType + "\" was unacceptable.");
}

std::optional<Error> validateStatusCode(const Response& response, int from, int toExcluding) {
    if (response.error || !response.response) return std::nullopt;
    int status = response.response->statusCode;
    if (status >= from && status < toExcluding) return std::nullopt;
    return sessionError(SessionError::responseValidationFailed,
                        "Response status code was unacceptable: " + std::to_string(status) + ".");
}

DataResponse<nlohmann::ordered_json> serializeJSON(Request request, Response response,
                                                   std::optional<Error> validation) {
    // Response and data are moved in first, so the branches below read reply.response and
    // reply.data, never the moved-from parameter.
    DataResponse<nlohmann::ordered_json> reply{std::move(request), std::move(response.response),
                                               std::move(response.data), std::nullopt, std::nullopt};
    if (response.error) {
        reply.error = std::move(response.error);
    } else if (validation) {
        reply.error = std::move(validation);
    } else if (!reply.data) {
        // A temporary Response carrying only the HTTP part is enough for the empty-body check.
        if (isEmptyResponseAllowed(reply.request, Response{reply.response, std::nullopt, std::nullopt})) {
            reply.value = nullptr;
        } else {
            reply.error = sessionError(SessionError::responseSerializationFailed,
                                       "Response could not be serialized, input data was nil or zero length.");
        }
    } else {
        // parseText yields nothing on malformed input, which becomes a serialization error rather
        // than a thrown exception.
        auto value = json::parseText(*reply.data);
        if (!value) {
            reply.error = sessionError(SessionError::responseSerializationFailed,
                                       "JSON could not be serialized: the data is not valid JSON.");
        } else {
            reply.value = std::move(*value);
        }
    }
    return reply;
}

DataResponse<std::string> serializeString(Request request, Response response, std::optional<Error> validation) {
    DataResponse<std::string> reply{std::move(request), std::move(response.response), std::move(response.data),
                                    std::nullopt, std::nullopt};
    if (response.error) {
        reply.error = std::move(response.error);
    } else if (validation) {
        reply.error = std::move(validation);
    } else if (!reply.data) {
        if (isEmptyResponseAllowed(reply.request, Response{reply.response, std::nullopt, std::nullopt})) {
            reply.value = std::string();
        } else {
            reply.error = sessionError(SessionError::responseSerializationFailed,
                                       "Response could not be serialized, input data was nil or zero length.");
        }
    } else {
        auto charset = reply.response ? reply.response->textEncodingName() : std::nullopt;
        // Only these three exact charset names take the UTF-8 path. Any other charset, or none,
        // reads the bytes as Latin-1, which cannot fail.
        if (charset && (*charset == "utf-8" || *charset == "utf8" || *charset == "us-ascii")) {
            // A declared UTF-8 body that fails the check is an error; it is never passed on partly
            // decoded.
            if (isValidUTF8(*reply.data)) {
                reply.value = *reply.data;
            } else {
                reply.error = sessionError(SessionError::responseSerializationFailed,
                                           "String could not be serialized with encoding: " + *charset + ".");
            }
        } else {
            reply.value = latin1ToUTF8(*reply.data);
        }
    }
    return reply;
}

namespace {

// "user:password@host" → "***@host": the credentials go, the host stays.
std::string withoutUserInfo(std::string_view authority) {
    // rfind cuts at the last '@', so "a:b@c@host" still becomes "***@host".
    auto at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(authority);
    return "***" + std::string(authority.substr(at));
}

}  // namespace

std::string redactedURL(std::string_view url) {
    auto components = URLComponents::fromString(url);
    if (!components) {
        // Not a URL we can take apart: keep only what stands before any query,
        // and no credentials in front of a host.
        std::string_view kept = url.substr(0, url.find_first_of("?#"));
        auto slashes = kept.find("//");
        if (slashes == std::string_view::npos) return std::string(kept);
        auto authorityStart = slashes + 2;
        auto authorityEnd = kept.find('/', authorityStart);
        if (authorityEnd == std::string_view::npos) authorityEnd = kept.size();
        return std::string(kept.substr(0, authorityStart)) +
               withoutUserInfo(kept.substr(authorityStart, authorityEnd - authorityStart)) +
               std::string(kept.substr(authorityEnd));
    }
    if (components->percentEncodedAuthority)
        components->percentEncodedAuthority = withoutUserInfo(*components->percentEncodedAuthority);
    // Names are kept and each value becomes "***". An item with no value stays bare, so "a=1&b"
    // becomes "a=***&b".
    if (auto items = components->queryItems()) {
        std::string query;
        for (const auto& item : *items) {
            if (!query.empty()) query += '&';
            query += percentEncodeQueryItem(item.name);
            if (item.value) query += "=***";
        }
        components->percentEncodedQuery = query;
    }
    // The fragment is dropped entirely.
    components->percentEncodedFragment.reset();
    return components->string();
}

std::string debugDescription(const Request& request, const std::optional<HTTPURLResponse>& response, bool success) {
    std::string line = "[Request]: " + std::string(methodName(request.method)) + " " + redactedURL(request.url);
    line += response ? " [Response]: " + std::to_string(response->statusCode) : std::string(" [Response]: none");
    line += success ? " [Result]: success" : " [Result]: failure";
    return line;
}

}  // namespace zidedova::net
