// Whole flows through the component against the sandbox platform on
// loopback, driven as a person would, each beside its floor:
//   checkout   the typed-card checkout with 3-D Secure: launch → merchant info →
//              Card chosen and typed → Confirm Payment (charge) → issuer page →
//              one-time code submitted → return address → receipt → Done;
//   tokenizer  the card tokenizer with 3-D Secure: launch → add-card form →
//              save request → issuer page → one-time code → card to the host.
//
// The floor sends the same requests on one reused bare libcurl handle and
// parses the same replies plainly. The two alternate flow by flow. The
// sandbox runs as a child process, so the process CPU time measured here is
// the client's alone.
//
// After the benchmark table, one line per figure: client CPU per flow
// (component, its main thread, floor, ratio; medians), requests and TCP
// connections per flow, and the peak memory of this process.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <ZidedOvaSDK.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/crypto/Sha256.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/platform/ui/driver/UIDriver.h"

extern char** environ;

namespace {

using namespace zidedova;

constexpr const char* kCard = "5123450000000008";
constexpr double kPrice = 100;

// The sandbox program, started once for the whole run.
struct Sandbox {
    pid_t pid = -1;
    std::string url;
    int port = 0;
    std::string logPath;

    bool start() {
        std::string self(4096, '\0');
        auto n = readlink("/proc/self/exe", self.data(), self.size());
        if (n <= 0) return false;
        self.resize(static_cast<size_t>(n));
        std::string program = self.substr(0, self.rfind('/')) + "/../examples/sandbox/zidedova-sandbox";
        if (const char* given = std::getenv("ZIDEDOVA_SANDBOX")) program = given;
        char pattern[] = "/tmp/checkout-flow-sandbox.XXXXXX";
        int fd = mkstemp(pattern);
        if (fd < 0) return false;
        logPath = pattern;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fd, STDERR_FILENO);
        std::vector<std::string> args{program, "--port", "0"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fd);
        if (rc != 0) return false;
        const std::string prefix = "zidedova-sandbox listening on ";
        for (int i = 0; i < 100 && url.empty(); ++i) {
            usleep(100000);
            std::ifstream log(logPath);
            std::string first;
            if (std::getline(log, first) && first.rfind(prefix, 0) == 0) url = first.substr(prefix.size());
        }
        auto colon = url.rfind(':');
        if (colon != std::string::npos) port = std::atoi(url.c_str() + colon + 1);
        return !url.empty();
    }
    // Requests the sandbox has logged so far (one line each after the first).
    size_t requestCount() const {
        std::ifstream log(logPath);
        size_t lines = 0;
        for (std::string line; std::getline(log, line);) ++lines;
        return lines > 0 ? lines - 1 : 0;
    }
    ~Sandbox() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (!logPath.empty()) unlink(logPath.c_str());
    }
};

Sandbox& sandbox() {
    static Sandbox s;
    static bool started = s.start();
    (void)started;
    return s;
}

// The client side ports of TCP connections to `port` in the kernel's table,
// each with whether it is established. A closed connection leaves an entry
// (in TIME_WAIT on one side) for a minute after it closes.
std::map<int, bool> clientPortsTo(int port) {
    std::map<int, bool> ports;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        auto portOf = [](const std::string& address) {
            return static_cast<int>(std::stoul(address.substr(address.find(':') + 1), nullptr, 16));
        };
        if (local.find(':') == std::string::npos || remote.find(':') == std::string::npos) continue;
        int client = portOf(local) == port ? portOf(remote) : portOf(remote) == port ? portOf(local) : 0;
        if (client == 0) continue;
        ports[client] = ports[client] || state == "01";
    }
    return ports;
}

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

struct Figures {
    std::vector<double> component, componentMainThread, floor;
    size_t flows = 0, requests = 0, floorRequests = 0, connectionsUsed = 0, connectionsOpened = 0;
};
// By flow, in the order they ran.
std::vector<std::pair<std::string, Figures>> results;
bool anyFailed = false;

using ComponentFlow = bool (*)(ui::UIDriver&, const std::shared_ptr<ui::ViewController>&);

// Waits, as a person does, for something to show: the screen is looked at
// again once the component has nothing more to do at once, not after each
// of its tasks (a look walks the whole screen).
bool waitUntil(const std::function<bool()>& seen, double seconds = 5) {
    auto& queue = dispatch::MainQueue::main();
    return queue.runUntil(
        [&] {
            queue.runDue();
            return seen();
        },
        seconds);
}
using FloorFlow = bool (*)(CURL*, size_t&);

// One tokenizer flow through the component, driven as a person would.
bool componentTokenizer(ui::UIDriver& driver, const std::shared_ptr<ui::ViewController>& host) {
    auto& queue = dispatch::MainQueue::main();
    auto customer =
        std::make_shared<LaunchCustomerModel>("Mona Adel", "mona@example.com", "01001234567", "sandbox-customer-1");
    auto merchant = std::make_shared<LaunchMerchantModel>(
        "sandbox-merchant", FrameworkHelper::shared().getMerchantReferenceNumber(), "sandbox-secure-key");
    auto launch = std::make_shared<RazuzLaunchModel>(customer, merchant, std::nullopt, std::nullopt);
    bool added = false, failed = false;
    FrameworkHelper::shared().launchCardTokenizer(
        host, launch, sandbox().url, "en-gb", "EGP", true, [&](auto) { failed = true; },
        [&](SavedCard) { added = true; }, [] {});
    auto shown = [&](const std::string& placeholder) { return !driver.findAll<ui::TextField>(placeholder).empty(); };
    if (!waitUntil([&] { return shown("Card Number"); })) return false;
    driver.type("Card Number", kCard);
    driver.type("MM/YY", "1230");
    driver.type("CVV", "123");
    driver.type("Confirm CVV", "123");
    driver.tap("terms");
    if (!driver.tap("Add Card")) return false;
    std::shared_ptr<ui::WebView> web;
    if (!waitUntil([&] {
            web = driver.webView();
            return failed || (web && !web->isLoading() && web->document() && !web->document()->forms.empty());
        }) ||
        failed)
        return false;
    driver.fillWebForm(web, {{"otp", "123456"}});
    driver.submitWebForm(web);
    web.reset();
    bool ok = waitUntil([&] { return added || failed; }) && added;
    if (host->presentedViewController()) host->dismiss(false);
    queue.runUntilIdle();
    return ok;
}

// A flow that did not get on: the step it waited for. (Not the screen's text:
// it would show the typed card number.)
bool stuck(const char* step) {
    std::fprintf(stderr, "the checkout flow stopped waiting for %s\n", step);
    return false;
}

// One checkout through the component, driven as a person would: launch
// (merchant info), Card chosen and typed on the checkout screen, Confirm
// Payment (the charge), the issuer's page and its one-time code, the return
// address, the receipt, Done.
bool componentCheckout(ui::UIDriver& driver, const std::shared_ptr<ui::ViewController>& host) {
    auto& queue = dispatch::MainQueue::main();
    auto customer =
        std::make_shared<LaunchCustomerModel>("Mona Adel", "mona@example.com", "01001234567", "sandbox-customer-1");
    auto merchant = std::make_shared<LaunchMerchantModel>(
        "sandbox-merchant", FrameworkHelper::shared().getMerchantReferenceNumber(), "sandbox-secure-key");
    ChargeItemList items{std::make_shared<ChargeItemsParamsModel>("i1", "Shirt", kPrice, 1)};
    // A typed card: no saved card token.
    auto launch = std::make_shared<RazuzLaunchModel>(customer, merchant, items, std::nullopt, false, false);
    launch->skipReceipt = false;
    bool completed = false, succeeded = false, failed = false;
    FrameworkHelper::shared().launchAnonymousSDK(
        host, true, false, std::nullopt, nullptr, launch, sandbox().url, "en-gb", "EGP", true, false,
        [](std::optional<RazuzSDKStatusCode>) {}, [](std::shared_ptr<RazuzError>) {},
        [&](std::shared_ptr<RazuzError>) { failed = true; }, [&](std::any) { completed = true; },
        [&](std::any) { succeeded = true; });
    // The methods are shown once the merchant's info is in.
    auto cardRow = [&] { return driver.findAll<ui::Button>("selectPaymentMethod").size() > 1; };
    if (!waitUntil([&] { return failed || (!ui::ProgressHUD::isVisible() && cardRow()); }) || failed)
        return stuck("the payment methods");
    auto row = driver.findRow({"Card"});
    if (!driver.tap(driver.find<ui::Button>("selectPaymentMethod", row.cell))) return false;
    if (!waitUntil([&] { return !driver.findAll<ui::TextField>("Card number").empty(); }))
        return stuck("the card form");
    driver.type("Card number", kCard);
    driver.type("MM/YY", "1230");
    driver.type("CVV", "123");
    if (!driver.tap("Confirm Payment")) return false;
    std::shared_ptr<ui::WebView> web;
    if (!waitUntil([&] {
            web = driver.webView();
            return failed || (web && !web->isLoading() && web->document() && !web->document()->forms.empty());
        }) ||
        failed)
        return stuck("the issuer's page");
    driver.fillWebForm(web, {{"otp", "123456"}});
    driver.submitWebForm(web);
    web.reset();
    auto receiptShown = [&] { return completed && !driver.findAll<ui::Button>("Done").empty(); };
    if (!waitUntil([&] { return failed || receiptShown(); }) || failed) return stuck("the receipt");
    driver.tap("Done");
    bool ok = waitUntil([&] { return succeeded || failed; }) && succeeded;
    queue.runUntilIdle();
    return ok && !host->presentedViewController();
}

size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The same requests on one reused bare handle, and a plain parse of the
// replies. Counts the requests it sends.
bool floorTokenizer(CURL* curl, size_t& requests) {
    std::string reply;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    nlohmann::json body{{"merchantCode", "sandbox-merchant"},
                        {"customerProfileId", "sandbox-customer-1"},
                        {"customerMobile", "01001234567"},
                        {"customerEmail", "mona@example.com"},
                        {"cardNumber", kCard},
                        {"expiryYear", "30"},
                        {"expiryMonth", "12"},
                        {"cvv", "123"},
                        {"isDefault", false},
                        {"returnUrl", "https://zidedova.io/3d"}};
    std::string text = body.dump();
    std::string url = sandbox().url + "zidedova-api/api/cards/cardToken";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, text.c_str());
    ++requests;
    bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_slist_free_all(headers);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    if (!ok) return false;
    auto saved = nlohmann::json::parse(reply, nullptr, false);
    if (saved.is_discarded() || !saved.contains("nextAction")) return false;
    std::string page = saved["nextAction"]["redirectUrl"].get<std::string>();

    reply.clear();
    curl_easy_setopt(curl, CURLOPT_URL, page.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    ++requests;
    if (curl_easy_perform(curl) != CURLE_OK || reply.find("name=\"otp\"") == std::string::npos) return false;
    auto id = page.substr(page.rfind('/') + 1);

    reply.clear();
    std::string form = "session=" + id + "&otp=123456";
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
    ++requests;
    if (curl_easy_perform(curl) != CURLE_OK) return false;
    char* location = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
    return location && std::string(location).find("token=") != std::string::npos;
}

// The checkout's requests on one reused bare handle, and a plain parse of the
// replies: merchant info, the signed charge, the issuer's page, its form (the
// same four the component sends). Counts the requests it sends.
bool floorCheckout(CURL* curl, size_t& requests) {
    std::string reply;
    auto perform = [&](const std::string& url, const std::string* post, curl_slist* headers) {
        reply.clear();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (post) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post->c_str());
        } else {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        }
        ++requests;
        return curl_easy_perform(curl) == CURLE_OK;
    };
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_slist* json = curl_slist_append(nullptr, "Content-Type: application/json");
    const std::string api = sandbox().url + "zidedova-api/api/";
    const std::string reference = FrameworkHelper::shared().getMerchantReferenceNumber();
    bool ok = false;
    do {
        if (!perform(api + "merchant/info?accountNumber=sandbox-merchant", nullptr, nullptr)) break;
        auto info = nlohmann::json::parse(reply, nullptr, false);
        if (info.is_discarded() || !info.contains("paymentMethods")) break;

        std::string text;
        char amount[32];
        std::snprintf(amount, sizeof amount, "%.2f", kPrice);
        std::string signature =
            crypto::sha256Hex(std::string("sandbox-merchant") + reference + "sandbox-customer-1" + "CARD" + amount +
                                  kCard + "30" + "12" + "123" + "sandbox-secure-key",
                              true);
        nlohmann::json charge{
            {"merchantCode", "sandbox-merchant"},
            {"merchantRefNum", reference},
            {"customerProfileId", "sandbox-customer-1"},
            {"customerName", "Mona Adel"},
            {"customerMobile", "01001234567"},
            {"customerEmail", "mona@example.com"},
            {"paymentMethod", "CARD"},
            {"cardNumber", kCard},
            {"cardExpiryYear", "30"},
            {"cardExpiryMonth", "12"},
            {"cvv", "123"},
            {"amount", kPrice},
            {"currencyCode", "EGP"},
            {"language", "en-gb"},
            {"chargeItems", {{{"itemId", "i1"}, {"description", "Shirt"}, {"price", kPrice}, {"quantity", 1}}}},
            {"enable3DS", true},
            {"returnUrl", "https://zidedova.io/3d"},
            {"signature", signature}};
        text = charge.dump();
        if (!perform(api + "payments/charge", &text, json)) break;
        auto charged = nlohmann::json::parse(reply, nullptr, false);
        if (charged.is_discarded() || !charged.contains("nextAction")) break;
        std::string page = charged["nextAction"]["redirectUrl"].get<std::string>();

        if (!perform(page, nullptr, nullptr) || reply.find("name=\"otp\"") == std::string::npos) break;
        std::string form = "session=" + page.substr(page.rfind('/') + 1) + "&otp=123456";
        if (!perform(page, &form, nullptr)) break;
        char* location = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        ok = location && std::string(location).find("statusCode=200") != std::string::npos;
    } while (false);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(json);
    return ok;
}

// The component's flow and the floor's alternate flow by flow, so that a
// change in the machine's load weighs on both alike; each flow's CPU time is
// the process's (both threads of the component), the sandbox being a child.
void BM_Flow(benchmark::State& state, const char* name, ComponentFlow componentFlow, FloorFlow floorFlow) {
    Figures figures;
    if (sandbox().url.empty()) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    dispatch::MainQueue::main().adoptCurrentThread();
    registerComponentScenes();
    ui::UIDriver driver;
    auto host = std::make_shared<ui::ViewController>();
    auto window = driver.show(host);
    RazuzSDKConfigurationManager::shared().serverAddress = sandbox().url;
    CURL* curl = curl_easy_init();
    // The same wire as the component's: compressed where the server offers it.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    size_t floorRequests = 0;
    // Warm: resources, caches, the first connection of each.
    if (!componentFlow(driver, host) || !floorFlow(curl, floorRequests)) {
        anyFailed = true;
        state.SkipWithError("the first flow did not finish");
        curl_easy_cleanup(curl);
        return;
    }
    long floorPort = 0;
    curl_easy_getinfo(curl, CURLINFO_LOCAL_PORT, &floorPort);
    size_t requestsBefore = sandbox().requestCount();
    floorRequests = 0;
    for (auto _ : state) {
        auto portsBefore = clientPortsTo(sandbox().port);
        double process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), main = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        bool ok = componentFlow(driver, host);
        // Read in the reverse order: the process's span holds the thread's.
        double mainThread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main;
        double component = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
        auto portsAfter = clientPortsTo(sandbox().port);
        process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        ok = ok && floorFlow(curl, floorRequests);
        double floor = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
        if (!ok) {
            anyFailed = true;
            state.SkipWithError("a flow did not finish");
            break;
        }
        // Used: open before or after the flow, or opened during it.
        std::set<int> used;
        for (auto& [port, open] : portsBefore)
            if (open && port != floorPort) used.insert(port);
        for (auto& [port, open] : portsAfter) {
            if (port == floorPort) continue;
            bool fresh = !portsBefore.count(port);
            if (open || fresh) used.insert(port);
            figures.connectionsOpened += fresh ? 1 : 0;
        }
        figures.connectionsUsed += used.size();
        figures.component.push_back(component);
        figures.componentMainThread.push_back(mainThread);
        figures.floor.push_back(floor);
        ++figures.flows;
        state.SetIterationTime(component);
    }
    figures.floorRequests += floorRequests;
    figures.requests += sandbox().requestCount() - requestsBefore - floorRequests;
    curl_easy_cleanup(curl);
    FrameworkHelper::shared().disposeBag = rx::DisposeBag();
    FrameworkHelper::shared().baseController.reset();
    state.counters["floor_ms"] = median(figures.floor) * 1000;
    state.counters["ratio"] = median(figures.floor) > 0 ? median(figures.component) / median(figures.floor) : 0;
    results.emplace_back(name, std::move(figures));
}

BENCHMARK_CAPTURE(BM_Flow, checkout, "checkout", componentCheckout, floorCheckout)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(BM_Flow, tokenizer, "tokenizer", componentTokenizer, floorTokenizer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

long peakMemoryKB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, figures] : results) {
        // Named again: Clang 14 lets no lambda capture a structured binding.
        const Figures& counted = figures;
        auto perFlow = [&counted](double total) {
            return counted.flows ? total / static_cast<double>(counted.flows) : 0.0;
        };
        const char* n = name.c_str();
        double component = median(figures.component) * 1000, floor = median(figures.floor) * 1000;
        std::printf("%s flow: component client CPU per flow (median of %zu): %.3f ms (goal under 5 ms)\n", n,
                    figures.flows, component);
        std::printf("%s flow: of which the main thread (screens, driver, replies, transfers while it waits): %.3f ms\n", n,
                    median(figures.componentMainThread) * 1000);
        std::vector<double> otherThreads;
        for (size_t i = 0; i < figures.component.size(); ++i)
            otherThreads.push_back(figures.component[i] - figures.componentMainThread[i]);
        std::printf("%s flow: of which the other threads (HTTP worker): %.3f ms (goal under the floor's)\n", n,
                    median(otherThreads) * 1000);
        std::printf("%s flow: floor client CPU per flow (bare libcurl, one handle, plain parse): %.3f ms\n", n, floor);
        std::printf("%s flow: component / floor CPU: %.2fx (goal within 2.5x)\n", n,
                    floor > 0 ? component / floor : 0.0);
        std::printf("%s flow: requests per flow: %.2f (floor: %.2f)\n", n,
                    perFlow(static_cast<double>(figures.requests)),
                    perFlow(static_cast<double>(figures.floorRequests)));
        std::printf("%s flow: TCP connections used per flow: %.2f (goal: one, reused)\n", n,
                    perFlow(static_cast<double>(figures.connectionsUsed)));
        std::printf("%s flow: TCP connections opened per flow: %.2f (%zu over %zu flows)\n", n,
                    perFlow(static_cast<double>(figures.connectionsOpened)), figures.connectionsOpened, figures.flows);
    }
    std::printf("peak memory of the process: %ld kB\n", peakMemoryKB());
    curl_global_cleanup();
    return anyFailed ? 1 : 0;
}
