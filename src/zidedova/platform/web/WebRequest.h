#pragma once
// A request of the web view (a page, a form's submission) and the addresses
// a page names, read as a browser reads them.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zidedova::ui {

struct URLRequest {
    enum class CachePolicy { useProtocolCachePolicy, reloadIgnoringLocalCacheData, returnCacheDataElseLoad };
    std::string url;
    CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy;
    double timeoutInterval = 60;
    std::string httpMethod = "GET";
    std::optional<std::string> httpBody{};
    std::vector<std::pair<std::string, std::string>> httpHeaderFields{};
};

// `address` (a link, a form's action, a Location header) resolved against the address it came from.
std::string resolveWebAddress(const std::string& base, const std::string& address);

// A form's request: fields in `pairs`, sent to `action` (resolved against
// `pageURL`) by `method` ("get" or "post").
URLRequest webFormRequest(const std::string& pageURL, const std::string& action, const std::string& method,
                          const std::vector<std::pair<std::string, std::string>>& pairs, double timeoutInterval);

}  // namespace zidedova::ui
