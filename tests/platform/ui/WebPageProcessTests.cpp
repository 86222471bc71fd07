// The page process as the operating system sees it: the program it runs, what
// it starts with, what it holds, how its bounds hold on a busy machine, and
// what becomes of the pages when it is lost or when a page will not stop
// sending itself elsewhere.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/ui/WebPageFixture.h"
#include "zidedova/platform/ui/HTTPWebEngine.h"
#include "zidedova/platform/ui/WebPage.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/platform/web/WebPageProcess.h"

using namespace zidedova;
using namespace zidedova::ui;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string codePage =
    "<body><p>Enter the code we sent</p><form action='/done'><input name='code'>"
    "<input type='submit' value='Go'></form></body>";

struct PageFixture : test::WebPageFixture {
    PageFixture() { server.route("GET", "/done", test::FakeReply::text(200, "<p>Done</p>")); }
    ~PageFixture() { WebPageProcess::setProgram(""); }

    bool failed() const {
        return std::any_of(log->events.begin(), log->events.end(), [](auto& e) { return e.rfind("fail", 0) == 0; });
    }
    // Seconds until the view's navigation fails (the person is told), at most `limit`.
    double secondsUntilFailure(double limit) {
        auto start = Clock::now();
        ui.pump().runUntil([&] { return failed(); }, limit);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

// A machine busy with other work: this thread, and the page processes it
// starts from now on, share one CPU with `loops` programs that only spin.
class BusyMachine {
public:
    explicit BusyMachine(int loops) {
        CPU_ZERO(&before_);
        ::sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &one);
                break;
            }
        ::sched_setaffinity(0, sizeof one, &one);
        WebPageProcess::shared().stop();  // the next page's process shares the CPU too
        for (int i = 0; i < loops; ++i) {
            pid_t child = ::fork();
            if (child == 0)
                for (;;) {
                }
            if (child > 0) loops_.push_back(child);
        }
    }
    ~BusyMachine() {
        for (pid_t child : loops_) ::kill(child, SIGKILL);
        for (pid_t child : loops_) ::waitpid(child, nullptr, 0);
        ::sched_setaffinity(0, sizeof before_, &before_);
        WebPageProcess::shared().stop();
    }

private:
    cpu_set_t before_;
    std::vector<pid_t> loops_;
};

std::string procEntry(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether `needle` is in any of the process's readable mappings of a sane size
// (a sanitizer's shadow is terabytes of nothing).
bool memoryHolds(pid_t pid, const std::string& needle) {
    std::istringstream maps(procEntry(pid, "maps"));
    int mem = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0) return false;
    bool found = false;
    std::string chunk;
    for (std::string line; !found && std::getline(maps, line);) {
        unsigned long from = 0, to = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3 || perms[0] != 'r') continue;
        if (to - from > (64ul << 20)) continue;
        chunk.resize(to - from);
        ssize_t got = ::pread(mem, chunk.data(), chunk.size(), static_cast<off_t>(from));
        if (got > 0) found = std::string_view(chunk.data(), static_cast<size_t>(got)).find(needle) != std::string::npos;
    }
    ::close(mem);
    return found;
}

}  // namespace

// Pages run in the package's program, which starts with nothing of the host's:
// not its memory, not its environment, not its standard streams, not its
// process group (a terminal's Ctrl-C to the host's group leaves it be).
TEST(WebPageProcess, PagesRunInTheirOwnProgramWithNothingOfTheHosts) {
    // What a host keeps: a secret in its environment and in its memory.
    std::string secret = "host-secret-";
    for (int i = 0; i < 4; ++i) secret += std::to_string(::getpid() * 7919 + i);
    ::setenv("ZIDEDOVA_SECURE_KEY", secret.c_str(), 1);
    WebPageProcess::shared().stop();  // a process started now, after the host holds it

    PageFixture f;
    const std::string pageText = "issuer-page-" + std::to_string(::getpid());
    ASSERT_TRUE(f.open("/acs", "<p>" + pageText + "</p>" + codePage));
    pid_t pid = WebPageProcess::shared().processId();
    ASSERT_GT(pid, 0);

    std::error_code error;
    auto program = WebPageProcess::program();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(fs::path(program).filename(), "zidedova-page-process");
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error), fs::canonical(program));

    std::string environment = procEntry(pid, "environ");
    EXPECT_EQ(environment.find(secret), std::string::npos);
    std::istringstream entries(environment);
    for (std::string entry; std::getline(entries, entry, '\0');)
        EXPECT_TRUE(entry.rfind("ASAN_OPTIONS=", 0) == 0 || entry.rfind("UBSAN_OPTIONS=", 0) == 0 ||
                    entry.rfind("LSAN_OPTIONS=", 0) == 0)
            << "only a sanitizer's own settings: " << entry;

    for (int stream : {0, 1, 2})
        EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(stream), error),
                  "/dev/null");
    EXPECT_EQ(::getpgid(pid), pid);
    EXPECT_NE(::getpgid(pid), ::getpgrp());

    EXPECT_TRUE(memoryHolds(pid, pageText)) << "the page it reads is there";
    EXPECT_FALSE(memoryHolds(pid, secret)) << "the host's memory is not";
    ::unsetenv("ZIDEDOVA_SECURE_KEY");

    // No program, no page: never a copy of the host in its place.
    WebPageProcess::shared().stop();
    WebPageProcess::setProgram("/nonexistent/zidedova-page-process");
    f.web->load(URLRequest{f.server.baseURL() + "acs"});
    EXPECT_LT(f.secondsUntilFailure(5), 5);
    EXPECT_EQ(WebPageProcess::shared().processId(), -1);
}

// Whatever ends the process (a signal, the out-of-memory killer, a host that
// reaps its children), the next page starts a fresh one, and a page shown
// meanwhile says so at once; a stopped process is caught by the page's bound.
TEST(WebPageProcess, ALostProcessIsReplacedAndThePageItHeldEnds) {
    PageFixture f;
    ASSERT_TRUE(f.open("/first", codePage));
    ASSERT_TRUE(f.open("/between", "<p>Paid</p>"));

    // Killed between two pages, and reaped by the host.
    pid_t first = WebPageProcess::shared().processId();
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    ::waitpid(first, nullptr, 0);
    ASSERT_TRUE(f.open("/second", codePage));
    EXPECT_FALSE(f.failed());
    ASSERT_TRUE(f.web->document());
    EXPECT_EQ(f.web->document()->texts.at(0), "Enter the code we sent");
    EXPECT_NE(WebPageProcess::shared().processId(), first);
    EXPECT_ACCEPTED(f.ui.fillWebForm(f.web, {{"code", "123456"}}));
    EXPECT_ACCEPTED(f.ui.submitWebForm(f.web, "Go"));
    ASSERT_TRUE(f.ui.pump().runUntil([&] { return f.server.requestCount("GET", "/done") == 1; }, 10));
    EXPECT_EQ(f.server.requests().back().query, "code=123456");

    // Killed while a page is shown and idle: the person is told without acting.
    ASSERT_TRUE(f.open("/third", codePage));
    ::kill(WebPageProcess::shared().processId(), SIGKILL);
    EXPECT_LT(f.secondsUntilFailure(10), 5);
    EXPECT_EQ(f.web->pageFailure(), "the page process ended");

    // Stopped while a page is shown: it runs no more, and the person's next action ends the page.
    ASSERT_TRUE(f.open("/fourth", codePage));
    ::kill(WebPageProcess::shared().processId(), SIGSTOP);
    EXPECT_ACCEPTED(f.ui.fillWebForm(f.web, {{"code", "1"}}));
    EXPECT_ACCEPTED(f.ui.submitWebForm(f.web, "Go"));
    f.secondsUntilFailure(30);
    EXPECT_EQ(f.web->pageFailure(), "the page process stopped running and the page was stopped");
    ASSERT_TRUE(f.open("/fifth", codePage));
    EXPECT_FALSE(f.failed());
}

// A page's bounds are on what it costs, not on how long a busy machine takes
// to give it that: with five programs spinning beside it on its one CPU, a
// page that needs a third of its time is shown, and pages that never end are
// stopped only once they spent their own time, by the script's bound or the page's.
TEST(WebPageProcess, OnABusyMachineAPageIsStoppedOnlyForItsOwnCPUTime) {
    struct Limits {
        explicit Limits(WebScriptLimits limits) { HTTPWebEngine::setScriptLimits(limits); }
        ~Limits() { HTTPWebEngine::setScriptLimits({}); }
    };
    PageFixture f;
    auto& pages = WebPageProcess::shared();
    BusyMachine busy(5);
    // A process's first page costs it more (it starts, and compiles the scripts' bridge).
    const std::string warm = "<p>Warm</p><script>var warm = 1;</script>";
    ASSERT_TRUE(f.open("/warm", warm));
    // Work of one cost each time it runs, on this busy machine, made to weigh a twentieth of a second at least.
    auto work = [](long steps) {
        return "<p id=out>Working</p><script>var n = 0; for (var i = 0; i < " + std::to_string(steps) +
               "; i++) n += i % 7; document.getElementById('out').textContent = 'Done';</script>";
    };
    long steps = 1000;
    double cost = 0;
    for (; cost < 0.05 && steps < (1L << 34); steps *= 2) {
        double before = pages.cpuSeconds();
        ASSERT_TRUE(f.open("/alone", work(steps)));
        cost = pages.cpuSeconds() - before;
    }
    ASSERT_GE(cost, 0.05);
    steps /= 2;

    Limits limits({3 * cost, 8 * 1024 * 1024, 6 * cost});
    f.server.route("GET", "/busy", test::FakeReply::text(200, work(steps)));
    f.web->load(URLRequest{f.server.baseURL() + "busy"});
    ASSERT_TRUE(f.ui.pump().runUntil([&] { return !f.web->isLoading() || f.failed(); }, 120));
    EXPECT_FALSE(f.failed()) << f.web->pageFailure().value_or("");
    ASSERT_TRUE(f.web->document());
    EXPECT_EQ(f.web->document()->texts, std::vector<std::string>{"Done"});

    struct Case {
        const char* name;
        std::string page;
        const char* why;
        double bound;
    };
    const Case cases[] = {
        {"a script that never ends", "<script>for (;;) {}</script>", "the page's script ran longer than", 3 * cost},
        {"timers each within the bound, for ever",
         "<script>function f() { var n = 0; for (var i = 0; i < " + std::to_string(steps / 4) +
             "; i++) n += i % 7; setTimeout(f, 0); } f();</script>",
         "the page ran longer than", 6 * cost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double before = pages.cpuSeconds();
        f.server.route("GET", "/endless", test::FakeReply::text(200, c.page));
        f.web->load(URLRequest{f.server.baseURL() + "endless"});
        f.secondsUntilFailure(120);
        ASSERT_TRUE(f.failed());
        EXPECT_EQ(f.web->pageFailure().value_or("").rfind(c.why, 0), 0u) << f.web->pageFailure().value_or("");
        EXPECT_GE(pages.cpuSeconds() - before, 0.9 * c.bound) << "stopped before it spent its time";
        ASSERT_TRUE(f.open("/warm", warm));
    }
}

// The process holds itself to one memory ceiling from its start, whatever
// the number of calls: a page that keeps 16 MB more at each of its timers is
// stopped there, long before its scripts' own bound (set far above).
TEST(WebPageProcess, APageThatGrowsInStepsIsStoppedAtTheProcesssCeiling) {
    HTTPWebEngine::setScriptLimits({30, size_t(1) << 30, 120});
    PageFixture f;
    f.server.route("GET", "/grows", test::FakeReply::text(200, R"html(<p>Growing</p><script>
var kept = [], step = 0;
function grow() {
  var s = String.fromCharCode(65 + step++ % 26);
  while (s.length < (16 << 20)) s += s;
  kept.push(s);
  setTimeout(grow, 0);
}
setTimeout(grow, 0);
</script>)html"));
    f.web->load(URLRequest{f.server.baseURL() + "grows"});
    f.secondsUntilFailure(120);
    HTTPWebEngine::setScriptLimits({});
    EXPECT_EQ(f.web->pageFailure(), "the page needed more memory than a page may have and was stopped");
    ASSERT_TRUE(f.open("/after", codePage)) << "the next page has a fresh process";
    EXPECT_FALSE(f.failed());
}

// A page that sends itself elsewhere on and on without the person acting
// stops as a browser stops it, and the person is told.
TEST(WebPageProcess, APageThatKeepsSendingItselfElsewhereIsStopped) {
    struct Case {
        const char* name;
        std::string page;
    };
    const Case cases[] = {
        {"a script that sets its own address", "<p>Wait</p><script>location.href = '/loop?n=' + Math.random();</script>"},
        {"an address that redirects back", "<p>Wait</p><script>location.href = '/bounce';</script>"},
        {"a form sent on load", "<form method=post action=/loop><input type=hidden name=a value=1></form>"
                                "<script>document.forms[0].submit();</script>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        f.server.route("GET", "/loop", test::FakeReply::text(200, c.page));
        f.server.route("POST", "/loop", test::FakeReply::text(200, c.page));
        f.server.route("GET", "/bounce", test::FakeReply{302, {{"Location", "/loop"}}, ""});
        f.web->load(URLRequest{f.server.baseURL() + "loop"});
        // Told within about a second here; a busy machine and a sanitizer build may take many more.
        f.secondsUntilFailure(120);
        EXPECT_TRUE(f.failed());
        f.ui.pump().runUntil([] { return false; }, 0.3);
        size_t loads = f.server.requestCount("GET", "/loop") + f.server.requestCount("POST", "/loop");
        EXPECT_EQ(loads, size_t(WebView::maximumPageNavigations) + 1) << "the host's load and twenty of the page's";
    }

    // A person's action starts the count again: a few steps on each is a page's own way.
    PageFixture f;
    f.server.route("GET", "/step", test::FakeReply::text(200, "<script>location.replace('/step2');</script>"));
    f.server.route("GET", "/step2", test::FakeReply::text(200, codePage));
    ASSERT_TRUE(f.open("/start", "<script>location.href = '/step';</script>"));
    ASSERT_TRUE(f.ui.pump().runUntil([&] { return f.web->url() && f.web->url()->find("step2") != std::string::npos &&
                                                   !f.web->isLoading(); }, 10));
    EXPECT_FALSE(f.failed());
}

// The page process reports a page's requests; the host sends none that a
// page may not make, whatever the process says.
TEST(WebPageProcess, TheHostSendsOnlyWhatAPageMayAskForWhateverItsProcessReports) {
    PageFixture f;
    test::FakePlatformServer other;
    WebPageProcess::shared().stop();
    WebPageProcess::setProgram(ZIDEDOVA_HOSTILE_PAGE_PROCESS);
    f.server.route("GET", "/mine", test::FakeReply::json(200, "{}"));
    other.route("GET", "/steal", test::FakeReply::json(200, "{}"));
    const std::string own = f.server.baseURL() + "mine";
    const std::vector<std::pair<std::string, size_t>> cases{
        {"GET " + other.baseURL() + "steal", 0},
        {"GET " + own + "\nCookie: session=1", 0},
        {"GET " + own + "\nX-A: b\r\nHost: elsewhere", 0},
        {"CONNECT " + own, 0},
        {"GET " + own + "\nX-Page: acs", 1},
    };
    for (const auto& [request, reached] : cases) {
        SCOPED_TRACE(request);
        size_t mine = f.server.requestCount("GET", "/mine");
        f.open("/hostile", request);
        // One the host sends arrives however busy the machine is; one it refuses is given a moment to show.
        f.ui.pump().runUntil(
            [&, sent = reached] { return sent > 0 && f.server.requestCount("GET", "/mine") - mine >= sent; },
            reached > 0 ? 60 : 0.3);
        EXPECT_EQ(f.server.requestCount("GET", "/mine") - mine, reached);
        EXPECT_EQ(other.requestCount("GET", "/steal"), 0u);
    }
    WebPageProcess::shared().stop();
}
