#include "zidedova/platform/ui/WebView.h"

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/ui/HTTPWebEngine.h"

namespace zidedova::ui {

namespace {
WebView::EngineFactory& defaultFactory() {
    static WebView::EngineFactory factory;
    return factory;
}
}  // namespace

void WebViewEngine::evaluateJavaScript(WebView&, const std::string& script,
                                       std::function<void(std::optional<std::string>, std::optional<WebError>)> completion) {
    if (!completion) return;
    std::optional<std::string> result;
    if (scriptAnswerer_) result = scriptAnswerer_(script);
    runOnMainQueue([completion = std::move(completion), result = std::move(result)] { completion(result, std::nullopt); });
}

WebView::WebView(Rect frame, WebViewConfiguration configuration) : View(frame), configuration_(configuration) {}

void WebView::setDefaultEngineFactory(EngineFactory factory) { defaultFactory() = std::move(factory); }

const std::shared_ptr<WebViewEngine>& WebView::engine() {
    if (!engine_) {
        if (defaultFactory()) engine_ = defaultFactory()();
        if (!engine_) engine_ = std::make_shared<HTTPWebEngine>();
    }
    return engine_;
}

void WebView::load(const URLRequest& request) {
    requests_.push_back(request);
    loading_ = true;
    // As on the platform, the delegate hears of the navigation only after load
    // returns, so an owner can finish its own set-up first.
    uint64_t generation = ++loadGeneration_;
    std::weak_ptr<View> weak = weak_from_this();
    runOnMainQueue([weak, request, generation] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->loadGeneration_ != generation) return;
        auto e = self->engine();
        e->load(*self, request);
    });
}

void WebView::stopLoading() {
    ++loadGeneration_;
    auto e = engine();
    e->stopLoading(*this);
    loading_ = false;
}

void WebView::evaluateJavaScript(const std::string& script,
                                 std::function<void(std::optional<std::string>, std::optional<WebError>)> completion) {
    scripts_.push_back(script);
    auto e = engine();
    e->evaluateJavaScript(*this, script, std::move(completion));
}

void WebView::decidePolicy(const NavigationAction& action, std::function<void(bool)> then) {
    auto d = navigationDelegate_.lock();
    if (!d) {
        if (then) then(true);
        return;
    }
    auto once = std::make_shared<std::function<void(bool)>>(std::move(then));
    d->decidePolicyFor(*this, action, [once](NavigationActionPolicy policy) {
        if (!*once) return;  // a second answer is ignored
        auto next = std::move(*once);
        *once = nullptr;
        next(policy == NavigationActionPolicy::allow);
    });
}

std::shared_ptr<WebNavigation> WebView::startProvisionalNavigation(const std::string& url, bool isRedirect) {
    auto keepAlive = weak_from_this().lock();
    auto nav = std::make_shared<WebNavigation>(WebNavigation{nextNavigation_++, url, isRedirect});
    url_ = url;
    loading_ = true;
    current_ = nav;
    if (auto d = navigationDelegate_.lock()) d->didStartProvisionalNavigation(*this, *nav);
    return nav;
}

void WebView::beginNavigationHop(const NavigationAction& action, std::function<void(std::shared_ptr<WebNavigation>)> then) {
    std::weak_ptr<View> weak = weak_from_this();
    decidePolicy(action, [weak, action, then = std::move(then)](bool allowed) {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self) return;
        if (!allowed) {
            // Refusing a redirect interrupts the navigation it belongs to.
            if (action.isRedirect && self->current_) {
                auto interrupted = self->current_;
                self->failProvisionalNavigation(*interrupted, WebError{"WebKitErrorDomain", 102, "Frame load interrupted"});
            }
            if (then) then(nullptr);
            return;
        }
        auto nav = self->startProvisionalNavigation(action.request.url, action.isRedirect);
        if (then) then(nav);
    });
}

void WebView::commitNavigation(const WebNavigation& navigation) {
    if (auto d = navigationDelegate_.lock()) d->didCommit(*this, navigation);
}

void WebView::finishNavigation(const WebNavigation& navigation) {
    auto keepAlive = weak_from_this().lock();
    loading_ = false;
    if (auto d = navigationDelegate_.lock()) d->didFinish(*this, navigation);
}

void WebView::failProvisionalNavigation(const WebNavigation& navigation, const WebError& error) {
    auto keepAlive = weak_from_this().lock();
    loading_ = false;
    if (auto d = navigationDelegate_.lock()) d->didFailProvisionalNavigation(*this, navigation, error);
}

void WebView::failNavigation(const WebNavigation& navigation, const WebError& error) {
    auto keepAlive = weak_from_this().lock();
    loading_ = false;
    if (auto d = navigationDelegate_.lock()) d->didFail(*this, navigation, error);
}

}  // namespace zidedova::ui
