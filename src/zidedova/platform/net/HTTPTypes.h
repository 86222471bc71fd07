#pragma once
// Requests and responses as the HTTP session sees them.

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

struct Request {
    std::string url;
    HTTPMethod method = HTTPMethod::get;
    HTTPHeaders headers;
    std::optional<std::string> body;
    double timeoutInterval = 300;
};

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
