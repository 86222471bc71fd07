#pragma once
// A web view's navigation delegate that records each callback with the
// address the web view shows at that moment.

#include <functional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/WebView.h"

namespace zidedova::test {

class NavigationLog : public ui::WebNavigationDelegate {
public:
    std::vector<std::string> events;
    std::string base;          // addresses under it are recorded as paths
    std::string cancelPrefix;  // navigations to addresses starting with this are refused
    bool withMethods = false;  // policy lines name form submissions and the request's method

    void decidePolicyFor(ui::WebView&, const ui::NavigationAction& action,
                         std::function<void(ui::NavigationActionPolicy)> decide) override {
        std::string kind = action.isRedirect                                                           ? "redirect "
                           : withMethods && action.navigationType == ui::NavigationType::formSubmitted ? "form "
                                                                                                       : "";
        std::string method = withMethods ? action.request.httpMethod + " " : "";
        events.push_back("policy " + kind + method + path(action.request.url));
        bool cancel = !cancelPrefix.empty() && path(action.request.url).rfind(cancelPrefix, 0) == 0;
        decide(cancel ? ui::NavigationActionPolicy::cancel : ui::NavigationActionPolicy::allow);
    }
    void didStartProvisionalNavigation(ui::WebView& web, const ui::WebNavigation&) override {
        events.push_back("start " + path(web.url().value_or("")));
    }
    void didCommit(ui::WebView& web, const ui::WebNavigation&) override {
        events.push_back("commit " + path(web.url().value_or("")));
    }
    void didFinish(ui::WebView& web, const ui::WebNavigation&) override {
        events.push_back("finish " + path(web.url().value_or("")));
    }
    void didFailProvisionalNavigation(ui::WebView&, const ui::WebNavigation&, const ui::WebError& e) override {
        events.push_back("fail " + std::to_string(e.code));
    }
    void didFail(ui::WebView&, const ui::WebNavigation&, const ui::WebError& e) override {
        events.push_back("fail " + std::to_string(e.code));
    }

    std::string path(const std::string& url) const {
        return !base.empty() && url.rfind(base, 0) == 0 ? "/" + url.substr(base.size()) : url;
    }
};

}  // namespace zidedova::test
