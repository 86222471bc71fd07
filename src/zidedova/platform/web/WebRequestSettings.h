#pragma once
// What every request of the web view (its pages and their scripts) takes from
// the host's connection settings: the CA file, the reply limit and the
// timeout. The component's core installs it, so that pages travel as its API
// calls do; a request's own timeout stays when it is the shorter.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zidedova/platform/net/HTTPTypes.h"

namespace zidedova::ui {

using WebRequestSettings = std::function<void(net::Request&)>;

void setWebRequestSettings(WebRequestSettings settings);
void applyWebRequestSettings(net::Request& request);

// A GET sent with those settings: `done` gets the body of a 2xx reply (none
// when it had none), or no body and why the fetch failed.
using WebFetchDone = std::function<void(std::optional<std::string> body, std::string failure)>;
void fetchWithWebSettings(const std::string& url, WebFetchDone done);

// What a page's own request (fetch, XMLHttpRequest) may be. The page's
// scripts are held to it where they ask, and the host holds what the page
// process reports to it again before sending: a process under a hostile
// page's control gets no other server and no header a browser sets itself.
//
// "scheme://host:port" of a web address, lower case, the port always
// written; nothing for another scheme, no host, or a user name in it.
std::optional<std::string> webOriginOf(const std::string& url);
// GET, HEAD, POST, PUT, PATCH or DELETE, in upper case.
bool isPageRequestMethod(std::string_view method);
// A header name a request may carry at all (a token).
bool isRequestHeaderName(std::string_view name);
// Headers the browser sets itself, which a page may not (they are dropped, as a browser does).
bool isForbiddenRequestHeader(std::string_view name);
// A header value with no line break and no NUL.
bool isRequestHeaderValue(std::string_view value);
// A header a page may send: a token name, a value with no line break, not one
// the browser sets itself.
bool isPageRequestHeader(std::string_view name, std::string_view value);
// Nothing in `request` that a page may not ask for: an allowed method, the
// page's own origin, headers with a token name, a value with no line break
// and none the browser sets itself.
bool isPageRequestAllowed(const std::string& pageURL, std::string_view method, const std::string& url,
                          const std::vector<std::pair<std::string, std::string>>& headers);

}  // namespace zidedova::ui
