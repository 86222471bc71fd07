#pragma once
// The scripts of one page: an embedded JavaScript engine whose only world is
// the page's element tree (WebDOM) and the few host calls a page makes
// (navigate, send a form, timers, console, a request to the page's own
// server). Each run of script code is bounded in time and the engine's heap
// in bytes; a run that goes over stops every script of the page for good.
// Scripts reach no file, no storage, no other server and nothing of the
// component: the engine has no such built-ins and the page's host offers none.
// Times are CPU time, what the page costs: a busy machine that takes longer
// to give a page that time does not stop it.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zidedova/platform/web/WebDOM.h"

namespace zidedova::ui {

struct WebScriptLimits {
    double secondsPerRun = 2;               // CPU time of one script, event or timer
    size_t memoryBytes = 16 * 1024 * 1024;  // the page's whole script heap
    double secondsPerPage = 4;              // CPU time of everything the page process does for one page
};

class WebPageScripts {
public:
    // What scripts ask of the page; called while a script runs.
    class Host {
    public:
        virtual ~Host() = default;
        virtual std::string pageURL() const = 0;
        virtual void navigate(const std::string& url, bool replace) = 0;
        virtual void submitForm(int form, std::optional<int> submitter) = 0;
        virtual void setTimer(int id, double seconds) = 0;
        // A request of the page's scripts (fetch, XMLHttpRequest), already
        // checked here: to the page's own origin, an allowed method (upper
        // case), headers a page may set, no body for GET and HEAD. Its
        // answer comes back through reply(id, …) on a later turn of the main
        // queue, never within this call.
        virtual void request(int id, const std::string& method, const std::string& url,
                             const std::vector<std::pair<std::string, std::string>>& headers,
                             const std::string& body) = 0;
    };

    // What came back for a request: a status, headers and body, or why it failed.
    struct Reply {
        int status = 0;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::optional<std::string> failure;
    };
    // Requests a page may have under way at once; more are refused.
    static constexpr size_t maximumRequests = 8;

    WebPageScripts(WebDOM& dom, Host& host, WebScriptLimits limits = {});
    ~WebPageScripts();
    WebPageScripts(const WebPageScripts&) = delete;
    WebPageScripts& operator=(const WebPageScripts&) = delete;

    // A script of the page; false when it failed (see error()) or none may run.
    bool run(const std::string& source, const std::string& name);
    // Fires `type` ("DOMContentLoaded" at the document, "load" at the window).
    void documentEvent(const std::string& type);
    // "readyState": "loading", "interactive" or "complete".
    void setReadyState(const std::string& state);
    void fireTimer(int id);
    // A person presses a button (click, then the form's submit event and its
    // sending unless a handler prevents it).
    void press(int element);
    // A person typed into a field: its input and change events.
    void typed(int element, bool last);
    // The answer to the host's request `id`; nothing for an id not under way.
    void reply(int id, const Reply& reply);
    // The value of `script`, as text; none for undefined and null, or when it
    // failed (evaluationError() then says why). A failure here is not the page's.
    std::optional<std::string> evaluate(const std::string& script);
    const std::optional<std::string>& evaluationError() const { return evaluationError_; }

    // Set once a run went over its time or memory: no script runs again.
    const std::optional<std::string>& stopped() const { return stopped_; }
    // The page's last script error, in the words a person is told.
    const std::optional<std::string>& error() const { return error_; }

    struct State;

private:
    // `fresh`: a run of its own with its own bound, else part of the run before it.
    void prepare(const char* method, bool fresh = true);
    bool finish(int nargs);
    void enter();
    // A failed run: a stop when it went over its bounds, else the page's error
    // unless `pageError` is false (a script the component evaluated).
    void fail(const std::string& raw, bool pageError = true);

    WebDOM& dom_;
    Host& host_;
    std::unique_ptr<State> state_;
    double secondsPerRun_ = 2;
    std::optional<std::string> stopped_;
    std::optional<std::string> error_;
    std::optional<std::string> evaluationError_;
    friend struct Natives;
};

}  // namespace zidedova::ui
