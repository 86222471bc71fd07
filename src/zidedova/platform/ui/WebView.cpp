/*
 * Runs the headless web view. Loads go to an engine built on first use from a replaceable factory,
 * and their start is deferred to the main queue behind a generation counter. The engine's
 * navigation steps are relayed to a weakly held delegate. loadGeneration_ cancels queued starts,
 * and pageNavigations_ counts script-driven navigations in a row; host loads and a person's
 * actions reset it. Either document_ or page_ holds what is shown. Plain-document forms are
 * encoded here and sent as requests.
 */
#include "zidedova/platform/ui/WebView.h"

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/ui/HTTPWebEngine.h"
#include "zidedova/platform/ui/WebPage.h"

namespace zidedova::ui {

namespace {
WebView::EngineFactory& defaultFactory() {
    static WebView::EngineFactory factory;
    return factory;
}
}  // namespace

void WebViewEngine::evaluateJavaScript(
    WebView&, const std::string& script,
    std::function<void(std::optional<std::string>, std::optional<WebError>)> completion) {
    // With no completion nothing is queued and the answerer is not consulted.
    if (!completion) return;
    std::optional<std::string> result;
    if (scriptAnswerer_) result = scriptAnswerer_(script);
    // Even an answer known at once is delivered on the main queue, so a caller always gets it
    // after evaluateJavaScript has returned.
    runOnMainQueue(
        [completion = std::move(completion), result = std::move(result)] { completion(result, std::nullopt); });
}

WebView::WebView(Rect frame, WebViewConfiguration configuration) : View(frame), configuration_(configuration) {}

void WebView::setDefaultEngineFactory(EngineFactory factory) { defaultFactory() = std::move(factory); }

// A factory that returns null still falls back to HTTPWebEngine, so the returned pointer is never
// null.
const std::shared_ptr<WebViewEngine>& WebView::engine() {
    if (!engine_) {
        if (defaultFactory()) engine_ = defaultFactory()();
        if (!engine_) engine_ = std::make_shared<HTTPWebEngine>();
    }
    return engine_;
}

void WebView::load(const URLRequest& request) {
    // A host load starts a fresh run of page navigations, so navigateForPage's limit counts from
    // here.
    pageNavigations_ = 0;
    start(request, false);
}

void WebView::start(const URLRequest& request, bool form) {
    requests_.push_back(request);
    // What was loading is stopped now, not on the next turn: its end must not end this load.
    engine()->stopLoading(*this);
    loading_ = true;
    // As on the platform, the delegate hears of the navigation only after load
    // returns, so an owner can finish its own set-up first.
    uint64_t generation = ++loadGeneration_;
    std::weak_ptr<View> weak = weak_from_this();
    // The queued start runs only if the view still exists and no later start or stopLoading has
    // bumped the generation; two loads in one turn leave only the second to reach the engine.
    runOnMainQueue([weak, request, generation, form] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->loadGeneration_ != generation) return;
        auto e = self->engine();
        if (form)
            e->submit(*self, request);
        else
            e->load(*self, request);
    });
}

bool WebView::navigateForPage(const URLRequest& request, bool form) {
    // A page that sends itself on and on (a script's loop, or an address that
    // leads back to it) is stopped as a browser stops it.
    if (pageNavigations_ >= maximumPageNavigations) return false;
    // With a limit of 20, counts 0 through 19 pass, so the 21st self-navigation in a row returns
    // false until a host load or a person's action resets the count.
    ++pageNavigations_;
    start(request, form);
    return true;
}

const WebViewDocument* WebView::document() const {
    // A live page wins; setDocument and setPage each clear the other, so at most one of them is
    // set.
    if (page_) return &page_->document();
    return document_ ? &*document_ : nullptr;
}

void WebView::setDocument(std::optional<WebViewDocument> document) {
    page_.reset();
    document_ = std::move(document);
}

void WebView::setPage(std::shared_ptr<WebPage> page) {
    document_.reset();
    page_ = std::move(page);
}

std::optional<std::string> WebView::pageFailure() const {
    if (!page_) return std::nullopt;
    if (auto stopped = page_->scriptsStopped()) return stopped;
    return page_->scriptError();
}

bool WebView::typeIntoField(size_t formIndex, size_t input, std::vector<std::string> values, bool last) {
    auto* doc = document();
    if (!doc || formIndex >= doc->forms.size() || input >= doc->forms[formIndex].inputs.size() || values.empty())
        return false;
    pageNavigations_ = 0;
    if (page_) {
        page_->type(doc->forms[formIndex].inputs[input].element, std::move(values), last);
        return true;
    }
    // No live page means document_ is set, and there are no scripts to see keystrokes: the field
    // just takes the final value.
    document_->forms[formIndex].inputs[input].value = std::move(values.back());
    return true;
}

bool WebView::pressButton(size_t formIndex, size_t input) {
    auto* doc = document();
    if (!doc || formIndex >= doc->forms.size() || input >= doc->forms[formIndex].inputs.size()) return false;
    pageNavigations_ = 0;
    if (page_) {
        page_->press(doc->forms[formIndex].inputs[input].element);
        return true;
    }
    // A plain document has no scripts to handle the click, so the index goes straight to
    // submitForm as the submitter, which sends it only if it is a named, enabled submit input.
    return submitForm(formIndex, input);
}

bool WebView::submitForm(size_t formIndex, std::optional<size_t> submitter) {
    auto* doc = document();
    if (!doc || formIndex >= doc->forms.size()) return false;
    const WebForm& form = doc->forms[formIndex];
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t k = 0; k < form.inputs.size(); ++k) {
        const auto& input = form.inputs[k];
        // Text-entry and hidden fields always send their value, a submit button only when it is
        // the submitter: fields user and pass with buttons ok and cancel, sent as ok, give user,
        // pass, ok; other types such as checkboxes send nothing.
        if (input.disabled || input.name.empty()) continue;
        if (input.isTextEntry() || input.type == "hidden")
            pairs.emplace_back(input.name, input.value);
        else if (input.isSubmit() && submitter == k)
            pairs.emplace_back(input.name, input.value);
    }
    // The action is resolved against the current address (empty before any page), and the last
    // request's timeout is reused, 60 seconds when there was none.
    submitRequest(webFormRequest(url_.value_or(""), form.action, form.method, pairs,
                              requests_.empty() ? 60 : requests_.back().timeoutInterval));
    return true;
}

void WebView::submitRequest(const URLRequest& request) {
    pageNavigations_ = 0;
    start(request, true);
}

void WebView::stopLoading() {
    // Bumping the generation drops any start still queued, so a load followed at once by
    // stopLoading never reaches the engine.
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
    // The shared holder lets the handler ignore a delegate that answers more than once: the first
    // answer moves `then` out and clears it.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(then));
    d->decidePolicyFor(*this, action, [once](NavigationActionPolicy policy) {
        if (!*once) return;  // a second answer is ignored
        auto next = std::move(*once);
        *once = nullptr;
        next(policy == NavigationActionPolicy::allow);
    });
}

std::shared_ptr<WebNavigation> WebView::startProvisionalNavigation(const std::string& url, bool isRedirect) {
    // Holds the view while the delegate is told, so a delegate dropping its last reference cannot
    // destroy it mid-call; for a view not owned by a shared_ptr the lock yields null.
    auto keepAlive = weak_from_this().lock();
    auto nav = std::make_shared<WebNavigation>(WebNavigation{nextNavigation_++, url, isRedirect});
    url_ = url;
    loading_ = true;
    current_ = nav;
    if (auto d = navigationDelegate_.lock()) d->didStartProvisionalNavigation(*this, *nav);
    return nav;
}

void WebView::beginNavigationHop(const NavigationAction& action,
                                 std::function<void(std::shared_ptr<WebNavigation>)> then) {
    std::weak_ptr<View> weak = weak_from_this();
    // The decision may come later; a view gone by then is left alone and `then` never runs.
    decidePolicy(action, [weak, action, then = std::move(then)](bool allowed) {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self) return;
        if (!allowed) {
            // Refusing a redirect interrupts the navigation it belongs to.
            if (action.isRedirect && self->current_) {
                auto interrupted = self->current_;
                self->failProvisionalNavigation(*interrupted,
                                                WebError{"WebKitErrorDomain", 102, "Frame load interrupted"});
            } else if (!action.isRedirect) {
                // A cancelled navigation leaves the page as it was, not loading.
                self->loading_ = false;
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
