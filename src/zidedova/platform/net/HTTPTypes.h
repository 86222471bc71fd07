#pragma once
// Requests and responses as the HTTP session sees them.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zidedova/platform/net/Error.h"

namespace zidedova::net {

enum class HTTPMethod { get, post, put, patch, delete_, head, options };

// "GET", "POST", …
std::string_view methodName(HTTPMethod method);
// The method of that name (upper case), if there is one.
std::optional<HTTPMethod> methodNamed(std::string_view name);

struct HTTPHeader {
    std::string name;
    std::string value;
    bool operator==(const HTTPHeader&) const = default;
};

// Header pairs in the order they were added; names compare case-insensitively.
class HTTPHeaders {
public:
    HTTPHeaders() = default;
    HTTPHeaders(std::initializer_list<HTTPHeader> headers);

    // Replaces the value of a header of the same name, else appends.
    void add(std::string name, std::string value);
    // Joins the value to that of a header of the same name ("a, b"), as a
    // repeated header line reads, else appends.
    void append(std::string_view name, std::string_view value);
    std::optional<std::string> value(std::string_view name) const;
    bool contains(std::string_view name) const { return value(name).has_value(); }

    size_t size() const { return headers_.size(); }
    bool empty() const { return headers_.empty(); }
    auto begin() const { return headers_.begin(); }
    auto end() const { return headers_.end(); }
    const std::vector<HTTPHeader>& pairs() const { return headers_; }
    bool operator==(const HTTPHeaders&) const = default;

private:
    std::vector<HTTPHeader> headers_;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);

inline constexpr double defaultTimeoutInterval = 300;
inline constexpr double maximumTimeoutInterval = 600;
inline constexpr size_t defaultMaximumReplySize = 8 * 1024 * 1024;

struct Request {
    std::string url;
    HTTPMethod method = HTTPMethod::get;
    HTTPHeaders headers;
    std::optional<std::string> body;
    // Seconds the whole exchange may take, rounded up to whole milliseconds
    // and capped at maximumTimeoutInterval; a value that is not a finite
    // positive number stands for defaultTimeoutInterval.
    double timeoutInterval = defaultTimeoutInterval;
    // Bytes the reply body may hold; a larger reply fails.
    size_t maximumReplySize = defaultMaximumReplySize;
    // A PEM file of the certificate authorities to trust instead of the
    // system's (a host whose server has a private CA).
    std::optional<std::string> certificateAuthorityFile;
    // The request is put on the wire at most once (it moves money): a
    // connection that dies once the body has gone out fails the transfer
    // (URLError::networkConnectionLost) instead of sending it again on a
    // fresh one.
    bool sentAtMostOnce = false;
};

// The transfer time limit in milliseconds that `timeoutInterval` stands for:
// 1 ms … maximumTimeoutInterval, never 0 (which would mean no limit at all).
long timeoutMilliseconds(double timeoutInterval);

struct HTTPURLResponse {
    int statusCode = 0;
    HTTPHeaders headers;
    // The media type without parameters, lower case: "application/json".
    std::optional<std::string> mimeType() const;
    // The "charset" parameter of Content-Type, lower case.
    std::optional<std::string> textEncodingName() const;
};

// What a transfer produced. `data` is absent when the body was empty.
struct Response {
    std::optional<HTTPURLResponse> response;
    std::optional<std::string> data;
    std::optional<Error> error;
};

}  // namespace zidedova::net
