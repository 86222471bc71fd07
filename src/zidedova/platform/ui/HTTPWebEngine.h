#pragma once
// The web view's built-in engine: fetches pages with the HTTP session and
// follows redirects itself, reporting every hop to the web view (and so to its
// navigation delegate) before fetching it. An HTML page's title, texts and
// plain forms are read into the view's document when it commits, so a person
// (the UI driver) can fill a form and send it; scripts are never run.

#include <cstdint>
#include <string>

#include "zidedova/platform/ui/WebView.h"

namespace zidedova::ui {

class HTTPWebEngine : public WebViewEngine, public std::enable_shared_from_this<HTTPWebEngine> {
public:
    static constexpr int maximumRedirects = 20;

    void load(WebView& web, const URLRequest& request) override;
    void submit(WebView& web, const URLRequest& request) override;
    void stopLoading(WebView& web) override { ++generation_; }

    // `location` (a Location header) resolved against the address it came from.
    static std::string resolve(const std::string& base, const std::string& location);

private:
    void hop(const std::weak_ptr<View>& web, URLRequest request, NavigationType type, bool isRedirect, int redirects,
             uint64_t generation);
    uint64_t generation_ = 0;
};

}  // namespace zidedova::ui
