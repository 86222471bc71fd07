#pragma once
// The scripts of one page: an embedded JavaScript engine whose only world is
// the page's element tree (WebDOM) and the few host calls a page makes
// (navigate, send a form, timers, console). Each run of script code is
// bounded in time and the engine's heap in bytes; a run that goes over stops
// every script of the page for good. Scripts reach no file, no socket and
// nothing of the component: the engine has no such built-ins and the page's
// host offers none.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/WebDOM.h"

namespace zidedova::ui {

struct WebScriptLimits {
    double secondsPerRun = 2;               // one script, event or timer
    size_t memoryBytes = 16 * 1024 * 1024;  // the page's whole script heap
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
        virtual void consoleMessage(const std::string& level, const std::string& text) = 0;
    };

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
    void prepare(const char* method);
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
