#pragma once
// A headless web view. Pages are loaded by a pluggable engine, which reports
// each navigation step back through the view; the view tells its navigation
// delegate in the platform's order: decide policy, provisional start (again
// for every redirect hop, after its own policy decision), commit, finish —
// or a failure. A refused redirect fails the provisional navigation (102).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/View.h"
#include "zidedova/platform/web/WebRequest.h"
#include "zidedova/platform/web/WebViewDocument.h"

namespace zidedova::ui {

class WebView;
class WebPage;

enum class NavigationActionPolicy { cancel, allow };
enum class NavigationType { linkActivated, formSubmitted, backForward, reload, formResubmitted, other };

struct NavigationAction {
    URLRequest request;
    NavigationType navigationType = NavigationType::other;
    // A hop of a server redirect rather than a new navigation.
    bool isRedirect = false;
};

// One navigation, as the delegate's callbacks identify it.
struct WebNavigation {
    uint64_t identifier = 0;
    std::string url;
    bool isRedirect = false;
};

struct WebError {
    std::string domain;
    int code = 0;
    std::string message;
    // The system's error number behind a connection that could not be made; 0 when there is none.
    int systemError = 0;
};

class WebNavigationDelegate {
public:
    virtual ~WebNavigationDelegate() = default;
    // The handler must be called once; without a delegate every navigation is allowed.
    virtual void decidePolicyFor(WebView& web, const NavigationAction& action,
                                 std::function<void(NavigationActionPolicy)> decisionHandler) {
        decisionHandler(NavigationActionPolicy::allow);
    }
    virtual void didStartProvisionalNavigation(WebView& web, const WebNavigation& navigation) {}
    virtual void didCommit(WebView& web, const WebNavigation& navigation) {}
    virtual void didFinish(WebView& web, const WebNavigation& navigation) {}
    virtual void didFailProvisionalNavigation(WebView& web, const WebNavigation& navigation, const WebError& error) {}
    virtual void didFail(WebView& web, const WebNavigation& navigation, const WebError& error) {}
};

// Script dialogs and new windows would go here; the component only sets it.
class WebUIDelegate {
public:
    virtual ~WebUIDelegate() = default;
};

struct WebViewConfiguration {
    // Pages' scripts run (bounded in time and memory); off, a page is read as
    // without scripts (its <noscript> shown).
    bool javaScriptEnabled = true;
};

// Loads pages for a web view and reports each step through the view's
// navigation steps below.
class WebViewEngine {
public:
    virtual ~WebViewEngine() = default;
    virtual void load(WebView& web, const URLRequest& request) = 0;
    virtual void stopLoading(WebView& web) {}
    // A form submission built by the web view; engines that tell it apart from
    // a typed address override this.
    virtual void submit(WebView& web, const URLRequest& request) { load(web, request); }
    // An engine that runs no scripts answers from the script answerer (set by
    // a host or a test), on the next turn of the main queue; without one the
    // result is empty.
    virtual void evaluateJavaScript(
        WebView& web, const std::string& script,
        std::function<void(std::optional<std::string> result, std::optional<WebError>)> completion);
    using ScriptAnswerer = std::function<std::optional<std::string>(const std::string& script)>;
    void setScriptAnswerer(ScriptAnswerer answerer) { scriptAnswerer_ = std::move(answerer); }

private:
    ScriptAnswerer scriptAnswerer_;
};

class WebView : public View {
public:
    using EngineFactory = std::function<std::shared_ptr<WebViewEngine>()>;

    explicit WebView(Rect frame = {}, WebViewConfiguration configuration = {});

    // The engine new web views get; an empty factory restores the built-in one,
    // which loads over the HTTP session (HTTPWebEngine).
    static void setDefaultEngineFactory(EngineFactory factory);
    const std::shared_ptr<WebViewEngine>& engine();
    void setEngine(std::shared_ptr<WebViewEngine> engine) { engine_ = std::move(engine); }
    const WebViewConfiguration& configuration() const { return configuration_; }

    std::shared_ptr<WebNavigationDelegate> navigationDelegate() const { return navigationDelegate_.lock(); }
    void setNavigationDelegate(std::weak_ptr<WebNavigationDelegate> d) { navigationDelegate_ = std::move(d); }
    std::shared_ptr<WebUIDelegate> uiDelegate() const { return uiDelegate_.lock(); }
    void setUIDelegate(std::weak_ptr<WebUIDelegate> d) { uiDelegate_ = std::move(d); }

    // Stops what is loading at once (it neither finishes nor fails this
    // load) and starts loading on the next turn of the main queue; a later
    // load or stopLoading before then replaces it.
    void load(const URLRequest& request);
    void stopLoading();
    // The address of the current (or provisional) page.
    const std::optional<std::string>& url() const { return url_; }
    bool isLoading() const { return loading_; }
    const std::vector<URLRequest>& loadedRequests() const { return requests_; }

    // The page shown, as far as a headless view reads it (title, texts,
    // forms) at this moment; absent before the first page arrives or when the
    // engine reads none. Engines set it (or the live page) when a navigation commits.
    const WebViewDocument* document() const;
    void setDocument(std::optional<WebViewDocument> document);
    // The live page behind the document, with its scripts; null when an
    // engine gave a plain document.
    const std::shared_ptr<WebPage>& page() const { return page_; }
    void setPage(std::shared_ptr<WebPage> page);
    // Why the page cannot go on by itself: its scripts were stopped (time,
    // memory) or failed (what the page needed that this view lacks).
    std::optional<std::string> pageFailure() const;

    // A person's actions on the page. Typing gives field `input` of form
    // `formIndex` each of `values` in turn, the field's value after each
    // keystroke (the page's scripts see each as an input event, `last` adds
    // the change event after the final one). Pressing button `input`
    // clicks it; a submit button then sends its form as that button, unless
    // a script prevents it. False when there is no such field or button.
    bool typeIntoField(size_t formIndex, size_t input, std::vector<std::string> values, bool last);
    bool pressButton(size_t formIndex, size_t input);
    // Sends the page's form `formIndex` as its submit button `submitter` (an
    // index into the form's inputs) would, on the next turn of the main queue,
    // with no script asked. Nothing is sent when there is no such form.
    bool submitForm(size_t formIndex, std::optional<size_t> submitter = std::nullopt);
    // A navigation the page's scripts asked for (an address set, a form sent):
    // loaded, or sent as a form, as above, unless the pages shown have
    // navigated themselves this many times in a row since the host's load or
    // a person's last action on a page; then nothing is sent (false).
    static constexpr int maximumPageNavigations = 20;
    bool navigateForPage(const URLRequest& request, bool form);

    void evaluateJavaScript(const std::string& script,
                            std::function<void(std::optional<std::string>, std::optional<WebError>)> completion = {});
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }

    // Navigation steps, reported by engines (and by tests driving a view).
    // Asks the delegate; `then` runs once with whether the navigation may go on.
    void decidePolicy(const NavigationAction& action, std::function<void(bool allowed)> then);
    // The view now shows `url` provisionally; the delegate hears of it.
    std::shared_ptr<WebNavigation> startProvisionalNavigation(const std::string& url, bool isRedirect);
    // decidePolicy then, when allowed, startProvisionalNavigation; `then` gets
    // the navigation, or null when it was cancelled.
    void beginNavigationHop(const NavigationAction& action, std::function<void(std::shared_ptr<WebNavigation>)> then);
    void commitNavigation(const WebNavigation& navigation);
    void finishNavigation(const WebNavigation& navigation);
    void failProvisionalNavigation(const WebNavigation& navigation, const WebError& error);
    void failNavigation(const WebNavigation& navigation, const WebError& error);

private:
    // Sends a form's request, on the next turn of the main queue.
    void submitRequest(const URLRequest& request);
    void start(const URLRequest& request, bool form);

    WebViewConfiguration configuration_;
    std::shared_ptr<WebViewEngine> engine_;
    std::weak_ptr<WebNavigationDelegate> navigationDelegate_;
    std::weak_ptr<WebUIDelegate> uiDelegate_;
    std::optional<std::string> url_;
    bool loading_ = false;
    uint64_t nextNavigation_ = 1;
    uint64_t loadGeneration_ = 0;
    std::shared_ptr<WebNavigation> current_;
    std::vector<URLRequest> requests_;
    std::vector<std::string> scripts_;
    std::optional<WebViewDocument> document_;
    std::shared_ptr<WebPage> page_;
    int pageNavigations_ = 0;  // in a row, see navigateForPage
};

}  // namespace zidedova::ui
