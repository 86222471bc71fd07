#pragma once
// One page shown in a web view: its element tree and, when the view runs
// scripts, its scripts. Reading the page runs its scripts in document order
// (a `src` script is fetched first and holds back the ones after it, which
// see only what was read before them), then the deferred ones, the
// DOMContentLoaded and load events. What scripts start (a navigation, a
// form's submission, a timer) goes back through the web view, so the view's
// delegate hears of a script's navigation as of any other.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/WebDOM.h"
#include "zidedova/platform/ui/WebPageScripts.h"
#include "zidedova/platform/ui/WebView.h"

namespace zidedova::ui {

class WebPage : public std::enable_shared_from_this<WebPage>, private WebPageScripts::Host {
public:
    // Fetches a `src` script: `done(body)`, or `done(nothing, why)`.
    using ScriptFetcher = std::function<void(
        const std::string& url, std::function<void(std::optional<std::string> body, std::string failure)> done)>;

    static std::shared_ptr<WebPage> make(std::weak_ptr<View> webView, std::string url, const std::string& html,
                                         bool scripting, WebScriptLimits limits, ScriptFetcher fetcher);
    ~WebPage() override;

    // Reads the page as above; `loaded` runs once the load event is over (at
    // once unless a script had to be fetched).
    void start(std::function<void()> loaded);

    const std::string& url() const { return url_; }
    bool runsScripts() const { return scripts_ != nullptr; }
    // Scripts may run on it (the view allows them), whether or not it has any.
    bool allowsScripts() const { return scripting_; }
    const WebViewDocument& document() const { return document_; }

    // A person's actions. Typing sets the field's value and fires its input
    // event (and change once `last`); pressing a button clicks it and, for a
    // submit button, sends its form unless a script prevents it.
    void type(int element, const std::string& value, bool last);
    void press(int element);
    // The script's value as text; `error` gets why it failed.
    std::optional<std::string> evaluate(const std::string& script, std::optional<std::string>* error = nullptr);

    // A navigation or submission a script asked for is about to be sent.
    bool navigationPending() const { return pending_.has_value(); }
    // Why the page's scripts stopped for good (time or memory), if they did.
    std::optional<std::string> scriptsStopped() const;
    // The last script error, in a person's words (what the page needed that is missing).
    std::optional<std::string> scriptError() const;
    // What the page's scripts wrote to their console, secrets masked.
    const std::vector<std::string>& consoleMessages() const { return console_; }

private:
    WebPage(std::weak_ptr<View> webView, std::string url, WebDOM dom, ScriptFetcher fetcher);
    void next();
    void runScript(int element, const std::string& source);
    void refresh();
    void startScripts();

    std::string pageURL() const override { return url_; }
    void navigate(const std::string& url, bool replace) override;
    void submitForm(int form, std::optional<int> submitter) override;
    void setTimer(int id, double seconds) override;
    void consoleMessage(const std::string& level, const std::string& text) override;
    void request(int id, const std::string& method, const std::string& url,
                 const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body) override;

    // A navigation a script asked for, sent on the next turn of the main
    // queue; a later one before then replaces it, as in a browser.
    struct PendingNavigation {
        URLRequest request;
        bool form = false;
    };
    void schedule(PendingNavigation navigation);

    std::weak_ptr<View> webView_;
    std::optional<PendingNavigation> pending_;
    size_t timers_ = 0;  // set and not yet fired
    std::string url_;
    WebDOM dom_;
    bool scripting_ = false;
    WebScriptLimits limits_;
    std::unique_ptr<WebPageScripts> scripts_;
    ScriptFetcher fetcher_;
    WebViewDocument document_;
    std::vector<int> parsing_, deferred_;  // script elements still to run
    size_t position_ = 0;
    bool waiting_ = false;
    std::function<void()> loaded_;
    std::vector<std::string> console_;
};

}  // namespace zidedova::ui
