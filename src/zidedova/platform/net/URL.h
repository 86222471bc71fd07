#pragma once
// URLs and their components, with the percent-encoding rules of query items.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zidedova::net {

struct URLQueryItem {
    std::string name;
    std::optional<std::string> value;  // absent: the bare name, no "="
    bool operator==(const URLQueryItem&) const = default;
};

// Percent-encodes every byte outside `allowed` as "%XX" (upper case).
std::string percentEncode(std::string_view text, std::string_view allowedPunctuation);
// Query names and values: letters, digits and -._~!$'()*+,;:@/? stay.
std::string percentEncodeQueryItem(std::string_view text);
// A query value as a server reads it: the query-item set without "+", which
// would otherwise arrive as a space.
std::string percentEncodeQueryValue(std::string_view text);
// Decodes "%XX"; a malformed escape gives nothing.
std::optional<std::string> percentDecode(std::string_view text);

// An absolute or relative URL; made only from text that is well formed
// (printable ASCII of the URL character set, valid "%XX" escapes).
class URL {
public:
    static std::optional<URL> fromString(std::string_view text);
    const std::string& absoluteString() const { return text_; }
    bool operator==(const URL&) const = default;

private:
    explicit URL(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

class URLComponents {
public:
    static std::optional<URLComponents> fromString(std::string_view text);

    std::optional<std::string> scheme;
    // "user:password@host:port" as written, without "//"; absent when there is no authority.
    std::optional<std::string> percentEncodedAuthority;
    std::string percentEncodedPath;
    std::optional<std::string> percentEncodedQuery;
    std::optional<std::string> percentEncodedFragment;

    std::optional<std::string> host() const;
    // Decoded items; absent when there is no query.
    std::optional<std::vector<URLQueryItem>> queryItems() const;
    // Encodes names and values for the query; absent removes the query.
    void setQueryItems(const std::optional<std::vector<URLQueryItem>>& items);

    std::string string() const;
    std::optional<URL> url() const { return URL::fromString(string()); }
};

}  // namespace zidedova::net
