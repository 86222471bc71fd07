#pragma once
// The web view's built-in engine: fetches pages with the HTTP session and
// follows redirects itself, reporting every hop to the web view (and so to its
// navigation delegate) before fetching it. An HTML page becomes the view's
// live page (WebPage) when it commits: its scripts run, bounded, and a person
// (the UI driver) can fill its forms and press its buttons. The navigation
// finishes once the page's load event is over.

#include <cstdint>
#include <functional>
#include <string>

#include "zidedova/platform/ui/WebView.h"
#include "zidedova/platform/web/WebPageScripts.h"

namespace zidedova::ui {

class HTTPWebEngine : public WebViewEngine, public std::enable_shared_from_this<HTTPWebEngine> {
public:
    static constexpr int maximumRedirects = 20;
    // The failure of a page that ended (went over a bound, was cut at the node bound).
    static constexpr const char* pageErrorDomain = "WebPageErrorDomain";
    static constexpr int pageStoppedError = 1;

    void load(WebView& web, const URLRequest& request) override;
    void submit(WebView& web, const URLRequest& request) override;
    void stopLoading(WebView& web) override { ++generation_; }
    void evaluateJavaScript(
        WebView& web, const std::string& script,
        std::function<void(std::optional<std::string> result, std::optional<WebError>)> completion) override;

    // Bounds of every page's scripts (tests shorten them).
    static void setScriptLimits(WebScriptLimits limits);
    static WebScriptLimits scriptLimits();

private:
    void hop(const std::weak_ptr<View>& web, URLRequest request, NavigationType type, bool isRedirect, int redirects,
             uint64_t generation);
    uint64_t generation_ = 0;
};

}  // namespace zidedova::ui
