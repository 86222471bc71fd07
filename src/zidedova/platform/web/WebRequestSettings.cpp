/*
 * Applies the one installed settings hook to the web view's requests, sends plain GETs through the
 * shared session, and holds the checks a page script's own request must pass. isPageRequestAllowed
 * joins those checks: the method must be allowed, the origin must match the page's, and every
 * header must pass.
 */
#include "zidedova/platform/web/WebRequestSettings.h"

#include <algorithm>
#include <cstring>

#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/net/Error.h"
#include "zidedova/platform/net/Session.h"
#include "zidedova/platform/net/URL.h"

namespace zidedova::ui {

namespace {
WebRequestSettings& installedSettings() {
    // A function-local static made on first use. It is an empty function until
    // setWebRequestSettings runs, and while it is empty, requests are left as they are.
    static WebRequestSettings settings;
    return settings;
}
}  // namespace

void setWebRequestSettings(WebRequestSettings settings) { installedSettings() = std::move(settings); }

void applyWebRequestSettings(net::Request& request) {
    if (!installedSettings()) return;
    double own = request.timeoutInterval;
    installedSettings()(request);
    // The hook's timeout holds unless the request's own timeout was positive and shorter. An own
    // timeout of 10 against the hook's 60 keeps 10; an own timeout of 0 takes the hook's.
    if (own > 0 && own < request.timeoutInterval) request.timeoutInterval = own;
}

void fetchWithWebSettings(const std::string& url, WebFetchDone done) {
    net::Request request;
    request.url = url;
    // By the rule in applyWebRequestSettings, the settings may lower this 60 but never raise it.
    request.timeoutInterval = 60;
    applyWebRequestSettings(request);
    net::Session::shared()
        .start(std::move(request),
               [done = std::move(done)](net::Response reply) {
                   // A reply with no response reads as status 0, which fails the 2xx test. A
                   // transport error takes precedence over the status, and an empty description
                   // gets a generic text.
                   int status = reply.response ? reply.response->statusCode : 0;
                   if (reply.error)
                       done(std::nullopt, reply.error->description.empty() ? std::string("the request failed")
                                                                           : reply.error->description);
                   else if (status < 200 || status >= 300)
                       done(std::nullopt, "HTTP status " + std::to_string(status));
                   else
                       done(std::move(reply.data), "");
               })
        .detach();
}

std::optional<std::string> webOriginOf(const std::string& url) {
    auto parts = net::URLComponents::fromString(url);
    if (!parts || !parts->scheme || !parts->percentEncodedAuthority) return std::nullopt;
    std::string scheme = foundation::asciiLowercased(*parts->scheme);
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const std::string& authority = *parts->percentEncodedAuthority;
    // Any '@' means there is user info, and such an address gets no origin.
    if (authority.find('@') != std::string::npos) return std::nullopt;
    std::string host = authority, port;
    auto close = authority.rfind(']');
    auto colon = authority.rfind(':');
    if (colon != std::string::npos && (close == std::string::npos || colon > close)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    host = foundation::asciiLowercased(host);
    if (host.empty()) return std::nullopt;
    if (port.empty()) port = scheme == "https" ? "443" : "80";
    return scheme + "://" + host + ":" + port;
}

bool isForbiddenRequestHeader(std::string_view name) {
    static const char* const forbidden[] = {"accept-charset",
                                            "accept-encoding",
                                            "access-control-request-headers",
                                            "access-control-request-method",
                                            "connection",
                                            "content-length",
                                            "cookie",
                                            "cookie2",
                                            "date",
                                            "dnt",
                                            "expect",
                                            "host",
                                            "keep-alive",
                                            "origin",
                                            "referer",
                                            "te",
                                            "trailer",
                                            "transfer-encoding",
                                            "upgrade",
                                            "via",
                                            "authorization"};
    // Names match whole and ignore case; besides the listed names, any name starting "proxy-" or
    // "sec-" is forbidden.
    for (const char* f : forbidden)
        if (net::equalsIgnoringCase(name, f)) return true;
    auto starts = [&](std::string_view prefix) {
        return name.size() >= prefix.size() && net::equalsIgnoringCase(name.substr(0, prefix.size()), prefix);
    };
    return starts("proxy-") || starts("sec-");
}

bool isRequestHeaderName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(foundation::isAsciiAlnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr) || c == 0) return false;
    return true;
}

bool isRequestHeaderValue(std::string_view value) {
    // The explicit length 3 makes NUL one of the searched bytes, because a view built from the
    // literal alone would end before it.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool isPageRequestHeader(std::string_view name, std::string_view value) {
    return isRequestHeaderName(name) && !isForbiddenRequestHeader(name) && isRequestHeaderValue(value);
}

bool isPageRequestMethod(std::string_view method) {
    static const char* const methods[] = {"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE"};
    // The match is exact and case-sensitive, so "get" is refused.
    return std::any_of(std::begin(methods), std::end(methods), [&](const char* m) { return method == m; });
}

bool isPageRequestAllowed(const std::string& pageURL, std::string_view method, const std::string& url,
                          const std::vector<std::pair<std::string, std::string>>& headers) {
    if (!isPageRequestMethod(method)) return false;
    auto origin = webOriginOf(url);
    // A target with no http(s) origin is refused. If the page itself has no origin, no target's
    // origin matches it, so all of the page's requests are refused.
    if (!origin || origin != webOriginOf(pageURL)) return false;
    return std::all_of(headers.begin(), headers.end(),
                       [](const auto& header) { return isPageRequestHeader(header.first, header.second); });
}

}  // namespace zidedova::ui
