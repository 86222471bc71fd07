#include "zidedova/platform/ui/HTTPWebEngine.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/net/Error.h"
#include "zidedova/platform/net/HTTPTypes.h"
#include "zidedova/platform/net/Session.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/platform/ui/WebPage.h"
#include "zidedova/platform/ui/WebRequestSettings.h"

namespace zidedova::ui {

namespace {
bool isWebScheme(const std::string& url) {
    auto parts = net::URLComponents::fromString(url);
    if (!parts || !parts->scheme || !parts->host()) return false;
    return net::equalsIgnoringCase(*parts->scheme, "http") || net::equalsIgnoringCase(*parts->scheme, "https");
}

WebError toWebError(const net::Error& e) {
    return WebError{e.domain, static_cast<int>(e.code), e.description, e.systemError};
}

WebScriptLimits& scriptLimitsSetting() {
    static WebScriptLimits value;
    static const bool registered = SharedStateRegistry::add("HTTPWebEngine.scriptLimits", [] { value = {}; });
    (void)registered;
    return value;
}

// A `src` script of a page: a GET whose 2xx body is the script.
void fetchScript(const std::string& url, std::function<void(std::optional<std::string>, std::string)> done) {
    if (!isWebScheme(url)) {
        done(std::nullopt, "unsupported address");
        return;
    }
    fetchWithWebSettings(url, [done = std::move(done)](std::optional<std::string> body, std::string failure) {
        if (!failure.empty()) return done(std::nullopt, std::move(failure));
        done(std::move(body).value_or(""), "");
    });
}
}  // namespace

void HTTPWebEngine::setScriptLimits(WebScriptLimits value) { scriptLimitsSetting() = value; }

WebScriptLimits HTTPWebEngine::scriptLimits() { return scriptLimitsSetting(); }

void HTTPWebEngine::evaluateJavaScript(
    WebView& web, const std::string& script,
    std::function<void(std::optional<std::string>, std::optional<WebError>)> completion) {
    auto page = web.page();
    if (!page || !page->allowsScripts()) {
        WebViewEngine::evaluateJavaScript(web, script, std::move(completion));
        return;
    }
    if (!completion) {
        page->evaluate(script, nullptr);
        return;
    }
    page->evaluate(script, [completion = std::move(completion)](std::optional<std::string> result,
                                                                 std::optional<std::string> failure) {
        std::optional<WebError> error;
        if (failure) error = WebError{"WKErrorDomain", 4, *failure};
        runOnMainQueue([completion, result = std::move(result), error = std::move(error)] {
            completion(result, error);
        });
    });
}

namespace {

// As a browser reads an address: no spaces or controls at either end, no tab or line break inside.
std::string cleanedAddress(const std::string& text) {
    size_t start = 0, end = text.size();
    while (start < end && static_cast<unsigned char>(text[start]) <= 0x20) ++start;
    while (end > start && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
    std::string out;
    for (size_t i = start; i < end; ++i)
        if (text[i] != '\t' && text[i] != '\n' && text[i] != '\r') out += text[i];
    return out;
}

// The path with its "." and ".." segments taken out.
std::string withoutDotSegments(const std::string& path) {
    std::vector<std::string> segments;
    size_t i = 0;
    bool absolute = !path.empty() && path[0] == '/';
    if (absolute) i = 1;
    bool trailing = false;
    while (i <= path.size()) {
        auto slash = path.find('/', i);
        std::string segment = path.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
        bool last = slash == std::string::npos;
        trailing = false;
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
            trailing = true;
        } else if (segment == ".") {
            trailing = true;
        } else {
            segments.push_back(segment);
        }
        if (last) break;
        i = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t k = 0; k < segments.size(); ++k) out += (k ? "/" : "") + segments[k];
    if (trailing && !segments.empty()) out += "/";
    return out;
}

// Scheme and host in lower case, as a browser writes them (schemes and host names ignore case).
net::URLComponents normalised(net::URLComponents parts) {
    auto lower = [](std::string& text, size_t from) {
        for (size_t i = from; i < text.size(); ++i)
            text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    };
    if (parts.scheme) lower(*parts.scheme, 0);
    if (parts.percentEncodedAuthority) {
        auto at = parts.percentEncodedAuthority->rfind('@');
        lower(*parts.percentEncodedAuthority, at == std::string::npos ? 0 : at + 1);
        if (!parts.percentEncodedPath.empty()) parts.percentEncodedPath = withoutDotSegments(parts.percentEncodedPath);
    }
    return parts;
}

}  // namespace

std::string HTTPWebEngine::resolve(const std::string& base, const std::string& address) {
    std::string location = cleanedAddress(address);
    if (auto target = net::URLComponents::fromString(location); target && target->scheme)
        return normalised(*target).string();
    auto parts = net::URLComponents::fromString(base);
    if (!parts || !parts->scheme) return location;
    auto out = normalised(*parts);
    out.percentEncodedFragment.reset();
    // An empty address is the page itself (a reload); "#…" a part of it.
    if (location.empty()) return out.string();
    if (location.rfind("//", 0) == 0) {
        auto other = net::URLComponents::fromString(*out.scheme + ":" + location);
        return other ? normalised(*other).string() : *out.scheme + ":" + location;
    }
    auto relative = net::URLComponents::fromString(location);
    if (!relative) {
        // Not well formed: joined as written, for the request to refuse.
        return out.string() + location;
    }
    out.percentEncodedFragment = relative->percentEncodedFragment;
    if (location[0] == '#') return out.string();
    out.percentEncodedQuery = relative->percentEncodedQuery;
    if (location[0] == '?') return out.string();
    if (location[0] == '/') {
        out.percentEncodedPath = withoutDotSegments(relative->percentEncodedPath);
        return out.string();
    }
    const std::string& path = out.percentEncodedPath;
    auto slash = path.rfind('/');
    std::string directory =
        slash == std::string::npos ? (out.percentEncodedAuthority ? "/" : "") : path.substr(0, slash + 1);
    out.percentEncodedPath = withoutDotSegments(directory + relative->percentEncodedPath);
    return out.string();
}

void HTTPWebEngine::load(WebView& web, const URLRequest& request) {
    uint64_t generation = ++generation_;
    hop(web.weak_from_this(), request, NavigationType::other, false, 0, generation);
}

void HTTPWebEngine::submit(WebView& web, const URLRequest& request) {
    uint64_t generation = ++generation_;
    hop(web.weak_from_this(), request, NavigationType::formSubmitted, false, 0, generation);
}

void HTTPWebEngine::hop(const std::weak_ptr<View>& weakWeb, URLRequest request, NavigationType type, bool isRedirect,
                        int redirects, uint64_t generation) {
    auto web = std::static_pointer_cast<WebView>(weakWeb.lock());
    if (!web) return;
    std::weak_ptr<HTTPWebEngine> weakSelf = weak_from_this();
    NavigationAction action{request, type, isRedirect};
    web->beginNavigationHop(
        action, [weakSelf, weakWeb, request, type, redirects, generation](std::shared_ptr<WebNavigation> nav) {
            auto self = weakSelf.lock();
            auto web = std::static_pointer_cast<WebView>(weakWeb.lock());
            if (!self || !web || !nav || self->generation_ != generation) return;
            if (!isWebScheme(request.url)) {
                runOnMainQueue([weakWeb, nav] {
                    if (auto w = std::static_pointer_cast<WebView>(weakWeb.lock()))
                        w->failProvisionalNavigation(
                            *nav, WebError{std::string(net::URLErrorDomain),
                                           static_cast<int>(net::URLError::unsupportedURL), "unsupported URL"});
                });
                return;
            }
            net::Request http;
            http.url = request.url;
            http.method = request.httpMethod == "POST" ? net::HTTPMethod::post : net::HTTPMethod::get;
            http.headers.add("Accept", "text/html,application/xhtml+xml,*/*");
            for (auto& [name, value] : request.httpHeaderFields) http.headers.add(name, value);
            if (request.httpMethod == "POST") http.body = request.httpBody.value_or("");
            http.timeoutInterval = request.timeoutInterval;
            applyWebRequestSettings(http);
            net::Session::shared()
                .start(std::move(http),
                       [weakSelf, weakWeb, nav, request, type, redirects, generation](net::Response reply) {
                           auto self = weakSelf.lock();
                           auto web = std::static_pointer_cast<WebView>(weakWeb.lock());
                           if (!self || !web || self->generation_ != generation) return;
                           if (reply.error) {
                               web->failProvisionalNavigation(*nav, toWebError(*reply.error));
                               return;
                           }
                           int status = reply.response ? reply.response->statusCode : 0;
                           auto location = reply.response ? reply.response->headers.value("Location") : std::nullopt;
                           if (status >= 300 && status < 400 && location) {
                               if (redirects >= maximumRedirects) {
                                   web->failProvisionalNavigation(*nav, WebError{std::string(net::URLErrorDomain),
                                                                                 -1007, "too many HTTP redirects"});
                                   return;
                               }
                               URLRequest next = request;
                               next.url = resolve(request.url, *location);
                               // 307 and 308 send the form again; the others follow with a plain GET.
                               if (status != 307 && status != 308) {
                                   next.httpMethod = "GET";
                                   next.httpBody.reset();
                                   next.httpHeaderFields.clear();
                               }
                               self->hop(weakWeb, std::move(next), type, true, redirects + 1, generation);
                               return;
                           }
                           auto mime = reply.response ? reply.response->mimeType() : std::nullopt;
                           if (!mime || *mime == "text/html" || *mime == "application/xhtml+xml") {
                               auto page =
                                   WebPage::make(weakWeb, request.url, reply.data.value_or(""),
                                                 web->configuration().javaScriptEnabled, scriptLimits(), fetchScript);
                               web->setPage(page);
                               web->commitNavigation(*nav);
                               // Finishes after the page's load event, unless another navigation began
                               // meanwhile; a page that ends (a bound, the node limit) fails it, also later.
                               auto current = [weakSelf, weakWeb, generation]() -> std::shared_ptr<WebView> {
                                   auto self = weakSelf.lock();
                                   auto web = std::static_pointer_cast<WebView>(weakWeb.lock());
                                   return self && web && self->generation_ == generation ? web : nullptr;
                               };
                               page->start(
                                   [current, nav] {
                                       if (auto web = current()) web->finishNavigation(*nav);
                                   },
                                   [current, nav](const std::string& why) {
                                       if (auto web = current())
                                           web->failNavigation(*nav, WebError{std::string(pageErrorDomain),
                                                                              pageStoppedError, why});
                                   });
                               return;
                           }
                           web->setDocument(WebViewDocument{});
                           web->commitNavigation(*nav);
                           web->finishNavigation(*nav);
                       })
                .detach();
        });
}

}  // namespace zidedova::ui
