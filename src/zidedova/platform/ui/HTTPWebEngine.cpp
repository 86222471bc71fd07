/*
 * Drives each navigation as a chain of hops. Every request is first reported to the web view, then
 * fetched through the shared HTTP session, and a 3xx reply with a Location header becomes another
 * hop until the redirect cap. A generation counter, raised by load, submit and stopLoading, lets
 * late callbacks see that their navigation was abandoned and drop out. HTML or untyped replies
 * become a live WebPage whose load event finishes the navigation, while other replies commit an
 * empty document and finish at once. Script evaluation goes to the page when it allows scripts,
 * and to the base engine otherwise.
 */
#include "zidedova/platform/ui/HTTPWebEngine.h"

#include <algorithm>
#include <vector>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/net/Error.h"
#include "zidedova/platform/net/HTTPTypes.h"
#include "zidedova/platform/net/Session.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/platform/ui/WebPage.h"
#include "zidedova/platform/web/WebRequestSettings.h"

namespace zidedova::ui {

namespace {
bool isWebScheme(const std::string& url) {
    auto parts = net::URLComponents::fromString(url);
    if (!parts || !parts->scheme || !parts->host()) return false;
    return net::equalsIgnoringCase(*parts->scheme, "http") || net::equalsIgnoringCase(*parts->scheme, "https");
}

// Copies the net error's fields across one by one, narrowing the code to int.
WebError toWebError(const net::Error& e) {
    return WebError{e.domain, static_cast<int>(e.code), e.description, e.systemError};
}

// Holds one process-wide limits value, created on first use. The static bool makes the registry
// entry be added only once, and that entry's reset restores default-constructed limits.
WebScriptLimits& scriptLimitsSetting() {
    static WebScriptLimits value;
    static const bool registered = SharedStateRegistry::add("HTTPWebEngine.scriptLimits", [] { value = {}; });
    (void)registered;
    return value;
}

// A `src` script of a page: a GET whose 2xx body is the script.
void fetchScript(const std::string& url, std::function<void(std::optional<std::string>, std::string)> done) {
    // A non-web address fails at once with failure text and sends no request.
    if (!isWebScheme(url)) {
        done(std::nullopt, "unsupported address");
        return;
    }
    // A non-empty failure string wins; otherwise a missing body is passed on as an empty script,
    // so success always delivers a value.
    fetchWithWebSettings(url, [done = std::move(done)](std::optional<std::string> body, std::string failure) {
        if (!failure.empty()) return done(std::nullopt, std::move(failure));
        done(std::move(body).value_or(""), "");
    });
}
}  // namespace

// Replaces the limits that every later page creation in this process reads, whichever engine
// creates it.
void HTTPWebEngine::setScriptLimits(WebScriptLimits value) { scriptLimitsSetting() = value; }

WebScriptLimits HTTPWebEngine::scriptLimits() { return scriptLimitsSetting(); }

void HTTPWebEngine::evaluateJavaScript(
    WebView& web, const std::string& script,
    std::function<void(std::optional<std::string>, std::optional<WebError>)> completion) {
    auto page = web.page();
    // With no page, or with a page that forbids scripts, the base engine's evaluation handles the
    // call.
    if (!page || !page->allowsScripts()) {
        WebViewEngine::evaluateJavaScript(web, script, std::move(completion));
        return;
    }
    // With no completion the script still runs, but its result is discarded.
    if (!completion) {
        page->evaluate(script, nullptr);
        return;
    }
    page->evaluate(script, [completion = std::move(completion)](std::optional<std::string> result,
                                                                 std::optional<std::string> failure) {
        std::optional<WebError> error;
        // Any failure text becomes code 4 in WKErrorDomain, and the result is passed through as it
        // came.
        if (failure) error = WebError{"WKErrorDomain", 4, *failure};
        // The completion is posted to the main queue whatever thread the page answered on.
        runOnMainQueue([completion, result = std::move(result), error = std::move(error)] {
            completion(result, error);
        });
    });
}

void HTTPWebEngine::load(WebView& web, const URLRequest& request) {
    // Raising the generation makes callbacks still pending from an earlier navigation compare
    // unequal and stop.
    uint64_t generation = ++generation_;
    hop(web.weak_from_this(), request, NavigationType::other, false, 0, generation);
}

// Works like load, but tags the first hop as a form submission.
void HTTPWebEngine::submit(WebView& web, const URLRequest& request) {
    uint64_t generation = ++generation_;
    hop(web.weak_from_this(), request, NavigationType::formSubmitted, false, 0, generation);
}

void HTTPWebEngine::hop(const std::weak_ptr<View>& weakWeb, URLRequest request, NavigationType type, bool isRedirect,
                        int redirects, uint64_t generation) {
    // The view is held weakly, so an in-flight navigation never keeps it alive; if the view is
    // gone the chain ends silently.
    auto web = std::static_pointer_cast<WebView>(weakWeb.lock());
    if (!web) return;
    std::weak_ptr<HTTPWebEngine> weakSelf = weak_from_this();
    NavigationAction action{request, type, isRedirect};
    web->beginNavigationHop(
        action, [weakSelf, weakWeb, request, type, redirects, generation](std::shared_ptr<WebNavigation> nav) {
            auto self = weakSelf.lock();
            auto web = std::static_pointer_cast<WebView>(weakWeb.lock());
            // The hop stops if the engine, the view or the navigation object is missing, or if a
            // newer load or stopLoading has changed the generation.
            if (!self || !web || !nav || self->generation_ != generation) return;
            if (!isWebScheme(request.url)) {
                // The unsupportedURL failure is posted to the main queue and delivered only if the
                // view still exists then.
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
            // Only the exact text "POST" selects POST; every other method string is sent as GET.
            http.method = request.httpMethod == "POST" ? net::HTTPMethod::post : net::HTTPMethod::get;
            http.headers.add("Accept", "text/html,application/xhtml+xml,*/*");
            for (auto& [name, value] : request.httpHeaderFields) http.headers.add(name, value);
            // Only POST carries a body, and a missing body is sent as empty.
            if (request.httpMethod == "POST") http.body = request.httpBody.value_or("");
            http.timeoutInterval = request.timeoutInterval;
            // Host-wide web request settings are applied after the request's own fields are filled
            // in.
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
                           // A reply with no response object counts as status 0, so it can never
                           // redirect.
                           int status = reply.response ? reply.response->statusCode : 0;
                           auto location = reply.response ? reply.response->headers.value("Location") : std::nullopt;
                           // Only a 3xx reply that has a Location header redirects; a 3xx without
                           // one falls through and is handled as content.
                           if (status >= 300 && status < 400 && location) {
                               // redirects counts the hops already followed, starting at 0 for the
                               // first request. A hop carrying 20 that gets yet another 3xx fails
                               // with -1007, so 20 redirects are followed and the 21st fails.
                               if (redirects >= maximumRedirects) {
                                   web->failProvisionalNavigation(*nav, WebError{std::string(net::URLErrorDomain),
                                                                                 -1007, "too many HTTP redirects"});
                                   return;
                               }
                               URLRequest next = request;
                               // The Location value is resolved against the address just fetched.
                               next.url = resolveWebAddress(request.url, *location);
                               // 307 and 308 send the form again; the others follow with a plain GET.
                               if (status != 307 && status != 308) {
                                   next.httpMethod = "GET";
                                   next.httpBody.reset();
                                   next.httpHeaderFields.clear();
                               }
                               // The type and generation carry over to the next hop, isRedirect is
                               // set, and the counter goes up by one.
                               self->hop(weakWeb, std::move(next), type, true, redirects + 1, generation);
                               return;
                           }
                           auto mime = reply.response ? reply.response->mimeType() : std::nullopt;
                           // A reply with no MIME type is handled as HTML.
                           if (!mime || *mime == "text/html" || *mime == "application/xhtml+xml") {
                               auto page =
                                   WebPage::make(weakWeb, request.url, reply.data.value_or(""),
                                                 web->configuration().javaScriptEnabled, scriptLimits(), fetchScript);
                               // The page is set on the view before the navigation commits.
                               web->setPage(page);
                               web->commitNavigation(*nav);
                               // Finishes after the page's load event, unless another navigation began
                               // meanwhile; a page that ends (a bound, the node limit) fails it, also later.
                               auto current = [weakSelf, weakWeb, generation]() -> std::shared_ptr<WebView> {
                                   auto self = weakSelf.lock();
                                   auto web = std::static_pointer_cast<WebView>(weakWeb.lock());
                                   // Gives the view only while the engine, the view and this
                                   // generation all still hold, so a late finish or failure from a
                                   // replaced navigation is dropped.
                                   return self && web && self->generation_ == generation ? web : nullptr;
                               };
                               // The second callback receives the reason the page stopped and
                               // reports it with pageStoppedError in WebPageErrorDomain.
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
                           // Non-HTML content commits an empty document and finishes immediately,
                           // without a page.
                           web->setDocument(WebViewDocument{});
                           web->commitNavigation(*nav);
                           web->finishNavigation(*nav);
                       })
                .detach();
        });
}

}  // namespace zidedova::ui
