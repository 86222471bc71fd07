// A whole flow through the component against the sandbox platform on
// loopback, as the example host runs it, beside its floor. Until the checkout
// screens are part of the component, the flow is the card tokenizer with 3-D
// Secure: launch → add-card form typed by a person → save request → issuer
// page → one-time code submitted → return address → card handed to the host.
//
// The floor sends the same requests on one reused bare libcurl handle and
// parses the same replies plainly. The sandbox runs as a child process, so the
// process CPU time measured here is the client's alone.
//
// After the benchmark table, one line per figure: client CPU per flow
// (component, floor, ratio), requests and TCP connections per flow, and the
// peak memory of this process.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <ZidedOvaSDK.h>

#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/platform/ui/driver/UIDriver.h"

extern char** environ;

namespace {

using namespace zidedova;

constexpr const char* kCard = "5123450000000008";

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

// TCP connections to `port` seen in the kernel's table: each one leaves an
// entry (open, or in TIME_WAIT on one side) for a minute after it closes.
std::set<int> clientPortsTo(int port) {
    std::set<int> ports;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote;
        fields >> slot >> local >> remote;
        auto portOf = [](const std::string& address) {
            return static_cast<int>(std::stoul(address.substr(address.find(':') + 1), nullptr, 16));
        };
        if (local.find(':') == std::string::npos || remote.find(':') == std::string::npos) continue;
        if (portOf(local) == port && portOf(remote) != 0) ports.insert(portOf(remote));
        if (portOf(remote) == port) ports.insert(portOf(local));
    }
    return ports;
}

double processCPUSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    double componentCPU = 0, floorCPU = 0;
    size_t componentFlows = 0, floorFlows = 0, requests = 0, connections = 0;
    bool failed = false;
} figures;

// One tokenizer flow through the component, driven as a person would.
bool componentFlow(ui::UIDriver& driver, const std::shared_ptr<ui::ViewController>& host) {
    auto& queue = dispatch::MainQueue::main();
    auto customer = std::make_shared<LaunchCustomerModel>("Mona Adel", "mona@example.com", "01001234567",
                                                          "sandbox-customer-1");
    auto merchant = std::make_shared<LaunchMerchantModel>(
        "sandbox-merchant", FrameworkHelper::shared().getMerchantReferenceNumber(), "sandbox-secure-key");
    auto launch = std::make_shared<RazuzLaunchModel>(customer, merchant, std::nullopt, std::nullopt);
    bool added = false, failed = false;
    FrameworkHelper::shared().launchCardTokenizer(
        host, launch, sandbox().url, "en-gb", "EGP", true, [&](auto) { failed = true; },
        [&](SavedCard) { added = true; }, [] {});
    auto shown = [&](const std::string& placeholder) { return !driver.findAll<ui::TextField>(placeholder).empty(); };
    if (!queue.runUntil([&] { return shown("Card Number"); }, 5)) return false;
    driver.type("Card Number", kCard);
    driver.type("MM/YY", "1230");
    driver.type("CVV", "123");
    driver.type("Confirm CVV", "123");
    driver.tap("terms");
    if (!driver.tap("Add Card")) return false;
    std::shared_ptr<ui::WebView> web;
    if (!queue.runUntil([&] {
            web = driver.webView();
            return failed || (web && !web->isLoading() && web->document() && !web->document()->forms.empty());
        }, 5) || failed)
        return false;
    driver.fillWebForm(web, {{"otp", "123456"}});
    driver.submitWebForm(web);
    web.reset();
    bool ok = queue.runUntil([&] { return added || failed; }, 5) && added;
    if (host->presentedViewController()) host->dismiss(false);
    queue.runUntil([] { return false; }, 0.01);
    return ok;
}

void BM_ComponentTokenizerFlow(benchmark::State& state) {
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
    componentFlow(driver, host);  // warm: resources, caches, the first connection
    size_t requestsBefore = sandbox().requestCount();
    auto portsBefore = clientPortsTo(sandbox().port);
    double cpu = processCPUSeconds();
    size_t flows = 0;
    for (auto _ : state) {
        if (!componentFlow(driver, host)) {
            figures.failed = true;
            state.SkipWithError("a flow did not finish");
            break;
        }
        ++flows;
    }
    figures.componentCPU += processCPUSeconds() - cpu;
    figures.componentFlows += flows;
    figures.requests += sandbox().requestCount() - requestsBefore;
    auto portsAfter = clientPortsTo(sandbox().port);
    size_t fresh = 0;
    for (int p : portsAfter) fresh += portsBefore.count(p) ? 0 : 1;
    figures.connections += fresh;
    FrameworkHelper::shared().disposeBag = rx::DisposeBag();
    FrameworkHelper::shared().baseController.reset();
}

size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The same requests on one reused bare handle, and a plain parse of the replies.
bool floorFlow(CURL* curl) {
    std::string reply;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    nlohmann::json body{{"merchantCode", "sandbox-merchant"}, {"customerProfileId", "sandbox-customer-1"},
                        {"customerMobile", "01001234567"}, {"customerEmail", "mona@example.com"},
                        {"cardNumber", kCard}, {"expiryYear", "30"}, {"expiryMonth", "12"}, {"cvv", "123"},
                        {"isDefault", false}, {"returnUrl", "https://zidedova.io/3d"}};
    std::string text = body.dump();
    std::string url = sandbox().url + "zidedova-api/api/cards/cardToken";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, text.c_str());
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
    if (curl_easy_perform(curl) != CURLE_OK || reply.find("name=\"otp\"") == std::string::npos) return false;
    auto id = page.substr(page.rfind('/') + 1);

    reply.clear();
    std::string form = "session=" + id + "&otp=123456";
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
    if (curl_easy_perform(curl) != CURLE_OK) return false;
    char* location = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
    return location && std::string(location).find("token=") != std::string::npos;
}

void BM_FloorTokenizerFlow(benchmark::State& state) {
    if (sandbox().url.empty()) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    CURL* curl = curl_easy_init();
    floorFlow(curl);
    double cpu = processCPUSeconds();
    size_t flows = 0;
    for (auto _ : state) {
        if (!floorFlow(curl)) {
            state.SkipWithError("a floor flow failed");
            break;
        }
        ++flows;
    }
    figures.floorCPU += processCPUSeconds() - cpu;
    figures.floorFlows += flows;
    curl_easy_cleanup(curl);
}

BENCHMARK(BM_ComponentTokenizerFlow)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_FloorTokenizerFlow)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(50);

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
    auto perFlow = [](double total, size_t flows) { return flows ? total / static_cast<double>(flows) : 0.0; };
    double component = perFlow(figures.componentCPU, figures.componentFlows) * 1000;
    double floor = perFlow(figures.floorCPU, figures.floorFlows) * 1000;
    std::printf("tokenizer flow: component client CPU per flow: %.3f ms (goal under 5 ms)\n", component);
    std::printf("tokenizer flow: floor client CPU per flow (bare libcurl, one handle, plain parse): %.3f ms\n", floor);
    std::printf("tokenizer flow: component / floor CPU: %.2fx (goal within 3x)\n", floor > 0 ? component / floor : 0.0);
    std::printf("tokenizer flow: requests per flow: %.2f\n",
                perFlow(static_cast<double>(figures.requests), figures.componentFlows));
    std::printf("tokenizer flow: new TCP connections per flow: %.2f (%zu over %zu flows; goal: one, reused)\n",
                perFlow(static_cast<double>(figures.connections), figures.componentFlows), figures.connections,
                figures.componentFlows);
    std::printf("tokenizer flow: peak memory of the process: %ld kB\n", peakMemoryKB());
    curl_global_cleanup();
    return figures.failed ? 1 : 0;
}
