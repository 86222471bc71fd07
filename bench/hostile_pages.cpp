// Pages written to misbehave, each loaded into a web view as the 3-D Secure
// overlay loads an issuer's page. Per page:
//   told_s        seconds from the load until the view's navigation failed
//                 (the person is told, the host hears it) or, for a page that
//                 does not end, until it was read and the person can act or leave;
//   queue_delay_ms the longest a 20 ms timer on the main queue fired late meanwhile;
//   peak_MB       how far the peak resident memory of this process rose;
//   page_cpu_s    the CPU the page process spent on it.
// Each page runs with the main queue on the process's main thread and again
// on a thread of 1 MB stack. The page bounds are the component's defaults.

#include <benchmark/benchmark.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakePlatformServer.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/ui/HTTPWebEngine.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/platform/web/WebPageProcess.h"

namespace {

using namespace zidedova;
using Clock = std::chrono::steady_clock;

struct Hostile {
    const char* name;
    std::function<std::string()> page;
};

std::string script(const std::string& code) { return "<form><input name=otp></form><script>" + code + "</script>"; }

const std::vector<Hostile>& pages() {
    static const std::vector<Hostile> all{
        {"backtracking_regexp", [] { return script("/^(a+)+$/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab');"); }},
        {"allocating_at_heap_bound", [] { return script("var a = []; while (true) a.push('x' + a.length);"); }},
        {"loop_inside_one_call", [] { return script("Array.prototype.join.call({length: 4294967295}, '');"); }},
        {"ten_scripts_of_1_9_s",
         [] {
             std::string all = "<form><input name=otp></form>";
             for (int i = 0; i < 10; ++i) all += "<script>var t = Date.now(); while (Date.now() - t < 1900) {}</script>";
             return all;
         }},
        {"zero_timer_for_ever", [] { return script("function f() { setTimeout(f, 0); } f();"); }},
        {"1000_selectors",
         [] {
             std::string selectors;
             for (int i = 0; i < 1000; ++i) selectors += (i ? ", " : "") + std::string("div p span a b i");
             return script("document.querySelectorAll('" + selectors + "');");
         }},
        {"200000_attributes",
         [] {
             std::string page = "<p";
             for (int i = 0; i < 200000; ++i) page += " a" + std::to_string(i) + "=1";
             return page + "></p>";
         }},
        {"9000_nested_groups",
         [] { return script("new RegExp(Array(9001).join('(') + 'a' + Array(9001).join(')'));"); }},
        {"console_5MB_250_times",
         [] {
             return script(
                 "var s = Array(5 * 1024 * 1024 + 1).join('x'); for (var i = 0; i < 250; i++) console.log(s);");
         }},
        {"over_20000_nodes",
         [] {
             std::string page = "<form><input name=otp></form>";
             for (int i = 0; i < 21000; ++i) page += "<b>x</b>";
             return page;
         }},
    };
    return all;
}

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// The peak resident size starts again from the current one.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

class Outcome : public ui::WebNavigationDelegate {
public:
    bool failed = false, finished = false;
    std::string why;
    void didFinish(ui::WebView&, const ui::WebNavigation&) override { finished = true; }
    void didFail(ui::WebView&, const ui::WebNavigation&, const ui::WebError& e) override {
        failed = true;
        why = e.message;
    }
    void didFailProvisionalNavigation(ui::WebView&, const ui::WebNavigation&, const ui::WebError& e) override {
        failed = true;
        why = e.message;
    }
};

struct Figures {
    double told = 0, delay = 0, peakMB = 0, cpu = 0;
    bool failed = false;
    std::string why;
};

Figures runPage(const std::string& html) {
    auto& queue = dispatch::MainQueue::main();
    queue.useSteadyClock();
    test::FakePlatformServer server;
    server.route("GET", "/acs", test::FakeReply::text(200, html));
    auto web = std::make_shared<ui::WebView>();
    auto outcome = std::make_shared<Outcome>();
    web->setNavigationDelegate(outcome);

    // A timer every 20 ms: how late each fires is how long the queue was held.
    auto delay = std::make_shared<double>(0);
    auto ticking = std::make_shared<bool>(true);
    std::function<void(double)> tick = [&, delay, ticking](double due) {
        *delay = std::max(*delay, queue.now() - due);
        if (*ticking) queue.asyncAfter(0.02, [&tick, due = queue.now() + 0.02] { tick(due); });
    };
    queue.asyncAfter(0.02, [&tick, due = queue.now() + 0.02] { tick(due); });

    double cpuBefore = ui::WebPageProcess::shared().cpuSeconds();
    long before = statusKilobytes("VmRSS:");
    resetPeak();
    auto start = Clock::now();
    web->load(ui::URLRequest{server.baseURL() + "acs"});
    queue.runUntil([&] { return outcome->failed || (outcome->finished && !ui::WebPageProcess::shared().busy()); },
                   30);
    Figures f;
    f.told = std::chrono::duration<double>(Clock::now() - start).count();
    // Half a second more of whatever the page keeps doing, for the queue's delay.
    queue.runUntil([] { return false; }, 0.5);
    f.peakMB = static_cast<double>(statusKilobytes("VmHWM:") - before) / 1024;
    f.failed = outcome->failed;
    f.why = outcome->why;
    *ticking = false;
    web.reset();
    queue.runUntil([] { return false; }, 0.05);
    f.delay = *delay * 1000;
    f.cpu = ui::WebPageProcess::shared().cpuSeconds() - cpuBefore;
    queue.discardPending();
    return f;
}

// Runs `work` on a thread of 1 MB stack, which becomes the main queue's thread meanwhile.
void onSmallStack(const std::function<void()>& work) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t thread;
    auto body = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    if (pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&work)) == 0) pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    dispatch::MainQueue::main().adoptCurrentThread();
}

void HostilePage(benchmark::State& state, size_t index, bool smallStack) {
    const auto& hostile = pages()[index];
    std::string html = hostile.page();
    Figures f;
    for (auto _ : state) {
        if (smallStack) {
            // The page process is forked from the thread that reads the first page: start afresh there.
            ui::WebPageProcess::shared().stop();
            onSmallStack([&] { f = runPage(html); });
        } else {
            f = runPage(html);
        }
    }
    state.counters["told_s"] = f.told;
    state.counters["queue_delay_ms"] = f.delay;
    state.counters["peak_MB"] = f.peakMB;
    state.counters["page_cpu_s"] = f.cpu;
    state.counters["ended"] = f.failed ? 1 : 0;
    state.SetLabel(f.failed ? f.why : "read; the person can act or leave");
}

const bool registered = [] {
    for (size_t i = 0; i < pages().size(); ++i) {
        for (bool small : {false, true}) {
            std::string name = std::string("HostilePage/") + pages()[i].name + (small ? "/stack_1MB" : "");
            benchmark::RegisterBenchmark(name.c_str(), HostilePage, i, small)
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
