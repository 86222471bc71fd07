#pragma once
// The page process: where every page's document and scripts live, so that
// nothing a page does (a native loop, a regular expression, a parser fed a
// hostile page) blocks the host's main queue or grows its memory. One process
// is forked the first time a page is read and serves every page after it,
// one call at a time; it is limited by the system in CPU time and (outside
// sanitizer builds) address space, holds itself to one resident-memory
// ceiling from its start whatever its pages and calls, and is watched from
// here: a call that goes over its page's CPU time, or whose process gets no
// CPU time at all for seconds (a stopped process), kills it, the page ends
// with why, and the next page starts a fresh process. Times are CPU time: a
// busy machine makes a page slower, never stops it.
//
// The process runs the program zidedova-page-process, never a copy of the
// host: it starts with nothing of the host's (no environment, its standard
// streams on /dev/null, a process group of its own, so that a terminal's
// Ctrl-C to the host's group leaves it), and holds none of the host's memory.
// A process that ends while no call is under way is seen by the watcher
// then: the pages it held end with why, and the next page starts another.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "zidedova/platform/web/WebPageContent.h"

namespace zidedova::ui {

// One call into the page process, as the web view's side makes it.
struct WebPageCall {
    // `open` reads the page and starts it: its scripts run and its load events fire.
    enum class Kind : uint8_t { open, fetched, type, press, evaluate, timer, close, reply };
    Kind kind = Kind::open;
    uint64_t page = 0;
    int element = 0;  // the element, or the timer's id
    bool flag = false;  // open: scripting; type: the last keystroke is among these; fetched: a body came
    bool held = false;  // told with the next call and answered by that call's report (see hold)
    std::string text;   // open: the page's address; fetched: the body or why not; evaluate: the script
    std::string html;   // open
    std::vector<std::string> keystrokes;  // type: the field's value after each keystroke
    WebScriptLimits limits;
    WebPageScripts::Reply reply;  // reply: the answer to the scripts' request `element`
};

// Called before main by a source that find_package(ZidedOvaSDK) (or this
// build tree) adds to the programs linking the library, as
// Bundle::setPackageResourcesPath is.
void setPackagePageProcessProgram(std::string path);

// What the page process's program answers when asked "--version": its name
// and the component's version, on a line of its own.
std::string pageProcessVersionLine();

// The page process's side: serves the calls that come over `descriptor` until it closes.
[[noreturn]] void runWebPageProcess(int descriptor);

class WebPageProcess {
public:
    static WebPageProcess& shared();

    // The page process's program, the first of: the host's choice
    // (setProgram; an empty path unsets it); the package's, beside the
    // library file that holds this code (its folder's
    // ZidedOvaSDK/zidedova-page-process); the one the package's build files
    // handed to the program that links the library (setPackagePageProcessProgram).
    // Empty when the first that applies is not an executable file: no page
    // can then be shown, and the launches that may show one refuse to start.
    static std::string program();
    static void setProgram(std::string path);
    // Where program() looks, for a message when it finds none: the host's
    // choice, else the package's places (comma-separated).
    static std::string programsSought();
    // Which program `path` is, asked "--version" as the process is run (no
    // environment, nothing of the host's): this component's page process (it
    // answers pageProcessVersionLine() and ends well), another (any other
    // answer or end, or it cannot run), or not known yet.
    enum class ProgramAnswer : uint8_t { ours, another, notYet };
    // Each program file is asked once and its answer kept. The answer is
    // waited for at most `waitSeconds` (the component's program answers in a
    // few milliseconds): a slower one is not known yet, goes on answering
    // meanwhile, and a later call takes what it said. Slow is not another.
    static ProgramAnswer askProgram(const std::string& path, double waitSeconds = 0.25);

    // What is left of a page's CPU time in the process; shared by the page and its calls.
    struct Budget {
        double seconds = 0;  // left
        double limit = 0;    // in all
    };
    // `done` runs on the main queue (or inside this call, when the reply comes
    // within a short wait) with the page's report, or with none and why the
    // process ended. Calls run one at a time, in order.
    void call(const WebPageCall& call, std::shared_ptr<Budget> budget,
              std::function<void(std::optional<WebPageReport>, std::string why)> done);
    // A call nothing waits on, told to the process with the next call: its
    // changes come in that call's report. For what no script can see meanwhile
    // (a page without scripts), so that the process need not wake for it.
    // False when it cannot be held (no process runs, or much is held already): send it.
    bool hold(const WebPageCall& call);
    // `lost` runs (on a later turn of the main queue) with why, when the
    // process that holds the opened page ends before the page is closed.
    void watch(uint64_t page, std::function<void(const std::string& why)> lost);
    // The page is gone: its calls are dropped, and one in the process is cut
    // short by stopping the process (the next page starts another).
    void abandon(uint64_t page);
    // A call is in the process and its reply not yet handled.
    bool busy() const;
    // The CPU seconds every page process used so far, for benchmarks.
    double cpuSeconds() const;
    // Stops the process (the next page starts another); pages in it end.
    void stop();
    // The process serving pages, or -1 when none runs.
    pid_t processId() const;

    struct State;

private:
    WebPageProcess();
    std::unique_ptr<State> state_;
};

}  // namespace zidedova::ui
