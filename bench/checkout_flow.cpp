// Whole flows through the component against the sandbox platform on
// loopback, driven as a person would, each beside its floor:
//   checkout   the typed-card checkout with 3-D Secure: launch → merchant info →
//              Card chosen and typed → Confirm Payment (charge) → issuer page →
//              one-time code submitted → return address → receipt → Done;
//   tokenizer  the card tokenizer with 3-D Secure: launch → add-card form →
//              save request → issuer page → one-time code → card to the host.
//
// The floor is what one would write with libcurl alone for the same flow:
// the same requests with the same headers on one reused easy handle set up
// with the component's options, each JSON reply read with the component's
// own reader. The two alternate flow by flow. The sandbox runs as a child
// process and is not counted; any other child (a page process of the web
// view) is the component's and counted with it, so the CPU time is the
// client's alone.
//
// Each benchmark runs ten times (200 flows each); after the table, one line
// per figure: client CPU per flow (component, its main thread, its other
// threads, its child processes, floor; medians of the run), the ratio of
// client CPU and of wall time (the medians of the ten runs' ratios, the
// goals), requests and TCP connections per flow, and the peak memory of
// this process.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <dirent.h>
#include <sys/resource.h>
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

#include "bench/FairFloor.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/crypto/Sha256.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/platform/ui/driver/UIDriver.h"
#include "zidedova/ui-kit/LaunchChannels.h"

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
        bench::moveOffPinnedCore(pid);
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

using bench::median;

double cpuSeconds(clockid_t clock) { return bench::seconds(clock); }

// This process's user and system time so far (all its threads), and its
// page faults.
struct Usage {
    double user = 0, system = 0;
    long faults = 0;
};
Usage usage() {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return {seconds(self.ru_utime), seconds(self.ru_stime), self.ru_minflt + self.ru_majflt};
}

// The CPU time of this process's child processes other than the sandbox:
// those still running, read from their own clocks, and those already waited
// for. A page process that ends within a flow moves from the first to the
// second, so the difference over a flow is what its children took in it.
double childrenCpuSeconds() {
    double total = 0;
    rusage ended{};
    if (getrusage(RUSAGE_CHILDREN, &ended) == 0) {
        total += static_cast<double>(ended.ru_utime.tv_sec + ended.ru_stime.tv_sec) +
                 static_cast<double>(ended.ru_utime.tv_usec + ended.ru_stime.tv_usec) / 1e6;
    }
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return total;
    while (dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        std::ifstream children(std::string("/proc/self/task/") + task->d_name + "/children");
        for (pid_t child; children >> child;) {
            clockid_t clock;
            if (child == sandbox().pid || clock_getcpuclockid(child, &clock) != 0) continue;
            total += cpuSeconds(clock);
        }
    }
    closedir(tasks);
    return total;
}

struct Figures {
    std::vector<double> component, componentMainThread, componentChildren, floor, componentWall, floorWall;
    // Sums over the run's flows, from the kernel's split of this process's time.
    double componentUser = 0, componentSystem = 0, floorUser = 0, floorSystem = 0;
    long componentFaults = 0, floorFaults = 0;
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
            if (!web) web = driver.webView();  // found once, then watched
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
    // What the person has found by looking is used as it is, not looked for again.
    std::shared_ptr<ui::TextField> cardNumber;
    if (!waitUntil([&] {
            auto found = driver.findAll<ui::TextField>("Card number");
            if (!found.empty()) cardNumber = found.front();
            return cardNumber != nullptr;
        }))
        return stuck("the card form");
    driver.type(cardNumber, kCard);
    driver.type("MM/YY", "1230");
    driver.type("CVV", "123");
    if (!driver.tap("Confirm Payment")) return false;
    std::shared_ptr<ui::WebView> web;
    if (!waitUntil([&] {
            if (!web) web = driver.webView();  // found once, then watched
            return failed || (web && !web->isLoading() && web->document() && !web->document()->forms.empty());
        }) ||
        failed)
        return stuck("the issuer's page");
    driver.fillWebForm(web, {{"otp", "123456"}});
    driver.submitWebForm(web);
    web.reset();
    std::shared_ptr<ui::Button> done;
    auto receiptShown = [&] {
        if (!completed) return false;
        auto found = driver.findAll<ui::Button>("Done");
        if (!found.empty()) done = found.front();
        return done != nullptr;
    };
    if (!waitUntil([&] { return failed || receiptShown(); }) || failed) return stuck("the receipt");
    driver.tap(done);
    bool ok = waitUntil([&] { return succeeded || failed; }) && succeeded;
    queue.runUntilIdle();
    return ok && !host->presentedViewController();
}

// One request on the floor's handle; `headers` as the component sends them.
bool perform(CURL* curl, std::string& reply, const std::string& url, const std::string* post, curl_slist* headers,
             size_t& requests) {
    reply.clear();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (post) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(post->size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post->c_str());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    ++requests;
    return curl_easy_perform(curl) == CURLE_OK;
}

// The header lists of the floor, made once as a client would.
struct FloorHeaders {
    curl_slist* api = nullptr;   // the component's API requests
    curl_slist* page = nullptr;  // the issuer's page
    curl_slist* form = nullptr;  // its form, sent
    FloorHeaders() {
        for (const char* line : {"Accept: application/json", "Content-Type: application/json",
                                 "Accept-Language: en-gb", "Expect:"})
            api = curl_slist_append(api, line);
        page = curl_slist_append(page, "Accept: text/html,application/xhtml+xml,*/*");
        page = curl_slist_append(page, "Expect:");
        form = curl_slist_append(form, "Accept: text/html,application/xhtml+xml,*/*");
        form = curl_slist_append(form, "Content-Type: application/x-www-form-urlencoded");
        form = curl_slist_append(form, "Expect:");
    }
    ~FloorHeaders() {
        curl_slist_free_all(api);
        curl_slist_free_all(page);
        curl_slist_free_all(form);
    }
};

const FloorHeaders& floorHeaders() {
    static const FloorHeaders headers;
    return headers;
}

// The issuer's page of a reply's next action, when the reply reads.
std::optional<std::string> nextPage(const std::string& reply) {
    auto read = bench::readReply(reply);
    if (!read || !read->is_object()) return std::nullopt;
    auto action = read->find("nextAction");
    if (action == read->end() || !action->is_object()) return std::nullopt;
    auto page = action->find("redirectUrl");
    if (page == action->end() || !page->is_string()) return std::nullopt;
    return page->get<std::string>();
}

// The issuer's page fetched and its form sent with the one-time code; true
// when the page sends the person back to an address holding `returned`.
bool floorChallenge(CURL* curl, std::string& reply, const std::string& page, const char* returned,
                    size_t& requests) {
    const auto& headers = floorHeaders();
    if (!perform(curl, reply, page, nullptr, headers.page, requests) ||
        reply.find("name=\"otp\"") == std::string::npos)
        return false;
    std::string form = "session=" + page.substr(page.rfind('/') + 1) + "&otp=123456";
    if (!perform(curl, reply, page, &form, headers.form, requests)) return false;
    char* location = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
    return location && std::string(location).find(returned) != std::string::npos;
}

// The tokenizer's requests on the floor's handle: the card saved, the
// issuer's page, its form, the customer's saved cards.
bool floorTokenizer(CURL* curl, size_t& requests) {
    std::string reply;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, bench::collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    json::Json body{{"merchantCode", "sandbox-merchant"},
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
    if (!perform(curl, reply, sandbox().url + "zidedova-api/api/cards/cardToken", &text, floorHeaders().api,
                 requests))
        return false;
    auto page = nextPage(reply);
    if (!page || !floorChallenge(curl, reply, *page, "token=", requests)) return false;
    // The return address is the page's word: the customer's saved cards are
    // asked whether the platform keeps the card.
    std::string signature =
        crypto::sha256Hex(std::string("sandbox-merchant") + "sandbox-customer-1" + "sandbox-secure-key", true);
    if (!perform(curl, reply,
                 sandbox().url + "zidedova-api/api/cards/cardToken?merchantCode=sandbox-merchant&customerProfileId="
                                 "sandbox-customer-1&signature=" +
                     signature,
                 nullptr, floorHeaders().api, requests))
        return false;
    auto cards = bench::readReply(reply);
    return cards && cards->is_object() && cards->contains("cards");
}

// The checkout's requests on the floor's handle: merchant info (read whole,
// as the component reads it), the signed charge, the issuer's page, its form,
// the order's status (the same five the component sends).
bool floorCheckout(CURL* curl, size_t& requests) {
    std::string reply;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, bench::collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    const auto& headers = floorHeaders();
    const std::string api = sandbox().url + "zidedova-api/api/";
    const std::string reference = FrameworkHelper::shared().getMerchantReferenceNumber();
    if (!perform(curl, reply, api + "merchant/info?accountNumber=sandbox-merchant", nullptr, headers.api, requests))
        return false;
    auto info = bench::readReply(reply);
    if (!info || !info->is_object() || !info->contains("paymentMethods")) return false;

    const std::string amount = foundation::format2f(kPrice);
    std::string signature = crypto::sha256Hex(std::string("sandbox-merchant") + reference + "sandbox-customer-1" +
                                                  "CARD" + amount + kCard + "30" + "12" + "123" + "sandbox-secure-key",
                                              true);
    json::Json charge{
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
    std::string text = charge.dump();
    if (!perform(curl, reply, api + "payments/charge", &text, headers.api, requests)) return false;
    auto page = nextPage(reply);
    if (!page || !floorChallenge(curl, reply, *page, "statusCode=200", requests)) return false;
    // The return address is the page's word: the platform's status of the order says it is paid.
    json::Json check{{"orderRefNo", reference},
                     {"merchantAccount", "sandbox-merchant"},
                     {"lang", "en-gb"},
                     {"signature", crypto::sha256Hex(reference + "sandbox-merchant" + "en-gb" + "sandbox-secure-key",
                                                     false)}};
    text = check.dump();
    if (!perform(curl, reply, api + "mobile-wallet/check-payment?source=SDK_IOS", &text, headers.api, requests))
        return false;
    auto status = bench::readReply(reply);
    return status && status->is_object() && status->value("statusCode", 0) == 200;
}

// The component's flow and the floor's alternate flow by flow, so that a
// change in the machine's load weighs on both alike; each flow's CPU time is
// the process's (all threads of the component) and its children's but the
// sandbox's.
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
    bench::setSessionOptions(curl);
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
        auto timesBefore = usage();
        double children = childrenCpuSeconds(), wall = cpuSeconds(CLOCK_MONOTONIC);
        double process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), main = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        bool ok = componentFlow(driver, host);
        // Read in the reverse order: the process's span holds the thread's.
        double mainThread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main;
        double component = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
        double componentWall = cpuSeconds(CLOCK_MONOTONIC) - wall;
        double childProcesses = childrenCpuSeconds() - children;
        auto timesAfter = usage();
        figures.componentUser += timesAfter.user - timesBefore.user;
        figures.componentSystem += timesAfter.system - timesBefore.system;
        figures.componentFaults += timesAfter.faults - timesBefore.faults;
        auto portsAfter = clientPortsTo(sandbox().port);
        timesBefore = usage();
        wall = cpuSeconds(CLOCK_MONOTONIC);
        process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        ok = ok && floorFlow(curl, floorRequests);
        double floor = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
        double floorWall = cpuSeconds(CLOCK_MONOTONIC) - wall;
        timesAfter = usage();
        figures.floorUser += timesAfter.user - timesBefore.user;
        figures.floorSystem += timesAfter.system - timesBefore.system;
        figures.floorFaults += timesAfter.faults - timesBefore.faults;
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
        figures.component.push_back(component + childProcesses);
        figures.componentMainThread.push_back(mainThread);
        figures.componentChildren.push_back(childProcesses);
        figures.floor.push_back(floor);
        figures.componentWall.push_back(componentWall);
        figures.floorWall.push_back(floorWall);
        ++figures.flows;
        state.SetIterationTime(component + childProcesses);
    }
    figures.floorRequests += floorRequests;
    figures.requests += sandbox().requestCount() - requestsBefore - floorRequests;
    curl_easy_cleanup(curl);
    LaunchChannels::shared().disposeBag = rx::DisposeBag();
    LaunchChannels::shared().baseController.reset();
    state.counters["floor_ms"] = median(figures.floor) * 1000;
    state.counters["cpu_ratio"] = median(figures.floor) > 0 ? median(figures.component) / median(figures.floor) : 0;
    state.counters["wall_ratio"] =
        median(figures.floorWall) > 0 ? median(figures.componentWall) / median(figures.floorWall) : 0;
    results.emplace_back(name, std::move(figures));
}

// Ten runs of 200 flows: the goal is held by the median of the ten runs.
// (ZIDEDOVA_BENCH_RUNS=1 makes one, to profile.)
const int kRuns = [] {
    const char* runs = std::getenv("ZIDEDOVA_BENCH_RUNS");
    return runs && std::atoi(runs) > 0 ? std::atoi(runs) : 10;
}();
BENCHMARK_CAPTURE(BM_Flow, checkout, "checkout", componentCheckout, floorCheckout)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(kRuns);
BENCHMARK_CAPTURE(BM_Flow, tokenizer, "tokenizer", componentTokenizer, floorTokenizer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(kRuns);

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
    // The runs of each flow, in the order the flows first ran.
    std::vector<std::string> names;
    for (const auto& [name, figures] : results)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    for (const auto& name : names) {
        std::vector<double> component, mainThread, otherThreads, children, floor, cpuRatios, wallRatios;
        double componentUser = 0, componentSystem = 0, floorUser = 0, floorSystem = 0;
        long componentFaults = 0, floorFaults = 0;
        size_t flows = 0, requests = 0, floorRequests = 0, connectionsUsed = 0, connectionsOpened = 0, runs = 0;
        for (const auto& [runName, figures] : results) {
            if (runName != name || figures.flows == 0) continue;
            ++runs;
            double c = median(figures.component), f = median(figures.floor);
            component.push_back(c);
            floor.push_back(f);
            mainThread.push_back(median(figures.componentMainThread));
            std::vector<double> others;
            for (size_t i = 0; i < figures.component.size(); ++i)
                others.push_back(figures.component[i] - figures.componentChildren[i] -
                                 figures.componentMainThread[i]);
            otherThreads.push_back(median(others));
            children.push_back(median(figures.componentChildren));
            cpuRatios.push_back(f > 0 ? c / f : 0);
            double fw = median(figures.floorWall);
            wallRatios.push_back(fw > 0 ? median(figures.componentWall) / fw : 0);
            componentUser += figures.componentUser;
            componentSystem += figures.componentSystem;
            floorUser += figures.floorUser;
            floorSystem += figures.floorSystem;
            componentFaults += figures.componentFaults;
            floorFaults += figures.floorFaults;
            flows += figures.flows;
            requests += figures.requests;
            floorRequests += figures.floorRequests;
            connectionsUsed += figures.connectionsUsed;
            connectionsOpened += figures.connectionsOpened;
        }
        auto perFlow = [flows](size_t total) {
            return flows ? static_cast<double>(total) / static_cast<double>(flows) : 0.0;
        };
        auto spread = [](std::vector<double> values) {
            std::sort(values.begin(), values.end());
            char text[64];
            std::snprintf(text, sizeof text, "%.2f-%.2f", values.empty() ? 0 : values.front(),
                          values.empty() ? 0 : values.back());
            return std::string(text);
        };
        const char* n = name.c_str();
        std::printf("%s flow: %zu runs of %zu flows; per flow, medians of the runs' medians:\n", n, runs,
                    runs ? flows / runs : 0);
        std::printf("%s flow: component client CPU: %.3f ms (goal under 5 ms)\n", n, median(component) * 1000);
        std::printf("%s flow:   of which the main thread (screens, driver, replies, transfers while it waits): "
                    "%.3f ms\n",
                    n, median(mainThread) * 1000);
        std::printf("%s flow:   of which the other threads (HTTP worker): %.3f ms (goal under the floor's)\n", n,
                    median(otherThreads) * 1000);
        std::printf("%s flow:   of which child processes (pages): %.3f ms\n", n, median(children) * 1000);
        std::printf("%s flow: floor client CPU (bare libcurl, one handle, the component's options and reader): "
                    "%.3f ms\n",
                    n, median(floor) * 1000);
        std::printf("%s flow: component / floor, client CPU: %.2fx (runs %s; goal within 3.5x)\n", n,
                    median(cpuRatios), spread(cpuRatios).c_str());
        std::printf("%s flow: component / floor, wall time: %.2fx (runs %s; goal within 1.3x)\n", n,
                    median(wallRatios), spread(wallRatios).c_str());
        // The kernel splits a process's time into user and system by sampling:
        // good over many flows only, so these are means over all of them.
        auto mean = [flows](double total) { return flows ? total / static_cast<double>(flows) * 1000 : 0.0; };
        std::printf("%s flow: user / system CPU, means: component %.3f / %.3f ms, floor %.3f / %.3f ms "
                    "(this process's threads only)\n",
                    n, mean(componentUser), mean(componentSystem), mean(floorUser), mean(floorSystem));
        std::printf("%s flow: page faults per flow: component %.1f, floor %.1f\n", n,
                    mean(static_cast<double>(componentFaults)) / 1000, mean(static_cast<double>(floorFaults)) / 1000);
        std::printf("%s flow: requests per flow: %.2f (floor: %.2f)\n", n, perFlow(requests),
                    perFlow(floorRequests));
        std::printf("%s flow: TCP connections used per flow: %.2f (goal: one, reused)\n", n,
                    perFlow(connectionsUsed));
        std::printf("%s flow: TCP connections opened per flow: %.2f (%zu over %zu flows)\n", n,
                    perFlow(connectionsOpened), connectionsOpened, flows);
    }
    std::printf("peak memory of the process: %ld kB\n", peakMemoryKB());
    curl_global_cleanup();
    return anyFailed ? 1 : 0;
}
