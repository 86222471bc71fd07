#pragma once
// A page's element tree and scripts, as the page process holds them. Reading
// the page runs its scripts in document order (a `src` script is fetched
// first and holds back the ones after it, which see only what was read before
// them), then the deferred ones, the DOMContentLoaded and load events. What
// the scripts ask of the outside (a navigation, a timer, a script to fetch)
// is collected for the web view's side, which alone talks to the network and
// the main queue.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zidedova/platform/web/WebDOM.h"
#include "zidedova/platform/web/WebPageScripts.h"
#include "zidedova/platform/web/WebRequest.h"

namespace zidedova::ui {

// What one call into a page changed, for the web view's side.
struct WebPageReport {
    std::optional<WebViewDocument> document;  // when it changed since the last report
    bool runsScripts = false;
    bool loaded = false;                     // the load event is over
    std::optional<std::string> stopped;      // why the page goes no further by itself
    std::optional<std::string> error;        // the last script error, in a person's words
    std::vector<std::string> notes;          // the web view's own notes on the page (never the page's console)
    std::vector<std::pair<int, double>> timers;  // set: id, seconds
    std::optional<std::string> fetch;        // a `src` script to fetch before reading on
    std::optional<URLRequest> navigation;    // the last navigation asked for (a form's when `form`)
    bool form = false;
    struct Request {  // a request of the page's scripts, already checked by them
        int id = 0;
        std::string method, url;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };
    std::vector<Request> requests;
    std::optional<std::string> result;       // what an evaluated script gave
    std::optional<std::string> evaluationError;
};

// `document.body.style.<name> = '<value>'`: the one script a host runs on
// every page it shows (the name and the value, or nothing for any other script).
std::optional<std::pair<std::string, std::string>> bodyStyleAssignment(std::string_view script);

class WebPageContent : private WebPageScripts::Host {
public:
    WebPageContent(std::string url, const std::string& html, bool scripting, WebScriptLimits limits);
    ~WebPageContent() override;
    WebPageContent(const WebPageContent&) = delete;
    WebPageContent& operator=(const WebPageContent&) = delete;

    void start();
    // The `src` script asked for arrived (or why it did not).
    void fetched(const std::optional<std::string>& body, const std::string& failure);
    // Keystrokes into a field: each value in turn with its input event (and
    // change after the last, once `last`), until the field leaves the
    // document or the scripts stop.
    void type(int element, const std::vector<std::string>& values, bool last);
    void press(int element);
    void evaluate(const std::string& script);
    void fireTimer(int id);
    // The answer to the scripts' request `id`.
    void reply(int id, const WebPageScripts::Reply& reply);
    // What changed since the last report.
    WebPageReport report();

private:
    void next();
    void runScript(int element, const std::string& source);
    void startScripts();

    std::string pageURL() const override { return url_; }
    void navigate(const std::string& url, bool replace) override;
    void submitForm(int form, std::optional<int> submitter) override;
    void setTimer(int id, double seconds) override;
    void request(int id, const std::string& method, const std::string& url,
                 const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body) override;

    std::string url_;
    WebDOM dom_;
    bool scripting_ = false;
    bool cut_ = false;
    WebScriptLimits limits_;
    std::unique_ptr<WebPageScripts> scripts_;
    std::vector<int> parsing_, deferred_;  // script elements still to run
    size_t position_ = 0;
    int waitingFor_ = -1;  // the `src` script being fetched
    bool loaded_ = false;
    std::optional<uint64_t> reported_;  // the page's changes as last reported
    WebPageReport out_;
};

}  // namespace zidedova::ui
