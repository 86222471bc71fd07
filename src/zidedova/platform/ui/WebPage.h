#pragma once
// One page shown in a web view, as the main side keeps it: what it shows
// (title, texts, forms) and where it stands. The page's document and scripts
// live in the page process (WebPageProcess); a person's actions and the
// host's scripts are calls into it, and what its scripts start (a
// navigation, a form's submission, a timer, a script to fetch) comes back
// here, so the view's delegate hears of a script's navigation as of any
// other. A page that goes over its bounds, is cut at the node bound or loses
// its process ends: it goes no further, and its view's navigation fails with why.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/WebView.h"
#include "zidedova/platform/web/WebPageProcess.h"
#include "zidedova/platform/web/WebPageScripts.h"

namespace zidedova::ui {

class WebPage : public std::enable_shared_from_this<WebPage> {
public:
    // Fetches a `src` script: `done(body)`, or `done(nothing, why)`.
    using ScriptFetcher = std::function<void(
        const std::string& url, std::function<void(std::optional<std::string> body, std::string failure)> done)>;

    static std::shared_ptr<WebPage> make(std::weak_ptr<View> webView, std::string url, const std::string& html,
                                         bool scripting, WebScriptLimits limits, ScriptFetcher fetcher);
    ~WebPage();

    // Reads the page as above; `loaded` runs once the load event is over, or
    // `failed` once with why the page ended (also later, while it is shown).
    void start(std::function<void()> loaded, std::function<void(const std::string& why)> failed = {});

    const std::string& url() const { return url_; }
    bool runsScripts() const { return runsScripts_; }
    // Scripts may run on it (the view allows them), whether or not it has any.
    bool allowsScripts() const { return scripting_; }
    const WebViewDocument& document() const { return document_; }

    // A person's actions. Typing sets the field's value to each of `values`
    // in turn, firing its input event each time (and change after the last,
    // once `last`), as one call into the page process; pressing a button clicks it and, for a
    // submit button, sends its form unless a script prevents it.
    void type(int element, std::vector<std::string> values, bool last);
    void press(int element);
    // The script's value as text, or why it failed (`done` may be empty).
    void evaluate(const std::string& script,
                  std::function<void(std::optional<std::string> result, std::optional<std::string> error)> done);

    // A navigation or submission a script asked for is about to be sent.
    bool navigationPending() const { return pending_.has_value(); }
    // Why the page goes no further by itself (its scripts went over a bound,
    // it was cut at the node bound, its process ended), if it does not.
    std::optional<std::string> scriptsStopped() const { return stopped_; }
    // The last script error, in a person's words (what the page needed that is missing).
    std::optional<std::string> scriptError() const { return error_; }
    // The web view's own notes on the page (a script that could not be
    // loaded). What the page writes to its console is not kept.
    const std::vector<std::string>& consoleMessages() const { return console_; }
    // A reply of the page process is awaited.
    bool busy() const { return calls_ > 0; }

private:
    WebPage(std::weak_ptr<View> webView, std::string url, bool scripting, WebScriptLimits limits,
            ScriptFetcher fetcher);
    void send(WebPageCall call, std::function<void(const WebPageReport*)> then = {});
    // The page is read, no script runs in it and no call is under way: a call
    // nothing waits on can be held until the page's next one (WebPageProcess::hold).
    bool holds() const;
    // Holds `call`, or says it could not (then it is sent as any other).
    bool hold(WebPageCall& call);
    void apply(const WebPageReport& report);
    void end(const std::string& why);
    void setTimer(int id, double seconds);
    void request(const WebPageReport::Request& request);

    // A navigation a script asked for, sent on the next turn of the main
    // queue; a later one before then replaces it, as in a browser.
    struct PendingNavigation {
        URLRequest request;
        bool form = false;
    };
    void schedule(PendingNavigation navigation);

    std::weak_ptr<View> webView_;
    uint64_t id_ = 0;
    std::shared_ptr<WebPageProcess::Budget> budget_;
    WebPageCall open_;  // until start() sends it
    size_t calls_ = 0;
    std::optional<PendingNavigation> pending_;
    size_t timers_ = 0;  // set and not yet fired
    std::string url_;
    bool scripting_ = false;
    bool read_ = false;  // its first report came
    bool runsScripts_ = false;
    WebScriptLimits limits_;
    ScriptFetcher fetcher_;
    WebViewDocument document_;
    std::optional<std::string> stopped_, error_;
    std::function<void()> loaded_;
    std::function<void(const std::string&)> failed_;
    std::vector<std::string> console_;
};

}  // namespace zidedova::ui
