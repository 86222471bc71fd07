// Per-request overhead of the central request over a bare libcurl handle:
// sequential POSTs of a charge body to a loopback server, both reusing one
// connection, both reading the reply with the component's JSON reader. The
// server runs in a child process, so the CPU time of this process is the
// client's alone. Prints the ratio of the medians of client CPU (the goal)
// and of wall time, and the number of connections the component opened.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bench/FairFloor.h"
#include "tests/support/FakePlatformServer.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"

namespace {

using namespace zidedova;

const char* kPath = "zidedova-api/api/payments/charge";

json::Json chargeBody() {
    json::Json items = json::Json::array();
    for (int i = 0; i < 3; ++i)
        items.push_back({{"itemId", "SKU-" + std::to_string(1000 + i)},
                         {"description", "Item number " + std::to_string(i)},
                         {"price", 125.5 + i},
                         {"quantity", i + 1}});
    return {{"merchantCode", "1tSa6uxz2nTwlaAmt38enA=="},
            {"merchantRefNum", "99263646"},
            {"customerProfileId", "42"},
            {"paymentMethod", "CARD"},
            {"cardNumber", "4000000000000002"},
            {"cardExpiryYear", "30"},
            {"cardExpiryMonth", "05"},
            {"cvv", "123"},
            {"customerName", "Test Customer"},
            {"customerMobile", "01000000000"},
            {"customerEmail", "customer@example.com"},
            {"amount", 752.5},
            {"currencyCode", "EGP"},
            {"language", "en-gb"},
            {"chargeItems", items},
            {"enable3DS", true},
            {"authCaptureModePayment", false},
            {"returnUrl", "https://zidedova.io/3d"},
            {"signature", std::string(64, 'A')}};
}

const std::string kReply =
    R"({"type":"ChargeResponse","referenceNumber":"963455","merchantRefNumber":"99263646",)"
    R"("orderAmount":752.5,"paymentAmount":752.5,"razuzFees":0,"paymentMethod":"CARD",)"
    R"("orderStatus":"PAID","statusCode":200,"statusDescription":"Operation done successfully"})";

// The fake server in a child process, forked before this one starts any
// thread; asked over a pipe how many connections it has accepted.
class ServerProcess {
public:
    bool start() {
        int commands[2], answers[2];
        if (pipe(commands) != 0 || pipe(answers) != 0) return false;
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            bench::moveOffPinnedCore(0);
            close(commands[1]);
            close(answers[0]);
            serve(commands[0], answers[1]);
            _exit(0);
        }
        close(commands[0]);
        close(answers[1]);
        commands_ = commands[1];
        answers_ = answers[0];
        uint64_t size = 0;
        if (!readAll(answers_, &size, sizeof size) || size > 4096) return false;
        baseURL_.resize(size);
        return readAll(answers_, baseURL_.data(), size);
    }
    ~ServerProcess() {
        if (pid_ <= 0) return;
        close(commands_);  // the child leaves when its pipe closes
        close(answers_);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& baseURL() const { return baseURL_; }
    size_t connectionCount() const {
        uint64_t count = 0;
        char ask = 'c';
        if (write(commands_, &ask, 1) != 1 || !readAll(answers_, &count, sizeof count)) return 0;
        return count;
    }

private:
    pid_t pid_ = -1;
    int commands_ = -1, answers_ = -1;
    std::string baseURL_;

    static bool readAll(int fd, void* data, size_t size) {
        auto* bytes = static_cast<char*>(data);
        while (size > 0) {
            ssize_t n = read(fd, bytes, size);
            if (n <= 0) return false;
            bytes += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    static void writeAll(int fd, const void* data, size_t size) {
        const auto* bytes = static_cast<const char*>(data);
        while (size > 0) {
            ssize_t n = write(fd, bytes, size);
            if (n <= 0) return;
            bytes += n;
            size -= static_cast<size_t>(n);
        }
    }
    static void serve(int commands, int answers) {
        test::FakePlatformServer server;
        server.route("POST", std::string("/") + kPath, test::FakeReply::json(200, kReply));
        std::string url = server.baseURL();
        uint64_t size = url.size();
        writeAll(answers, &size, sizeof size);
        writeAll(answers, url.data(), url.size());
        char command;
        while (read(commands, &command, 1) == 1) {
            uint64_t count = server.connectionCount();
            // The recorded requests would otherwise grow for the whole run.
            server.clearRequests();
            writeAll(answers, &count, sizeof count);
        }
    }
};

ServerProcess serverProcess;

const ServerProcess& server() { return serverProcess; }

size_t componentConnections = 0;

// One request through the component, pumping the main queue until it completes.
bool componentRequest(const std::string& url, const json::Json& body, const net::HTTPHeaders& headers) {
    bool done = false;
    bool ok = false;
    BaseApiManager::request(url, net::HTTPMethod::post, body, headers, false,
                            [&](std::optional<json::Json> dictionary, auto, std::shared_ptr<RazuzError> error) {
                                done = true;
                                ok = dictionary && !error;
                            });
    dispatch::MainQueue::main().runUntil([&] { return done; }, 10);
    return ok;
}

const net::HTTPHeaders kHeaders{
    {"Accept", "application/json"}, {"Content-Type", "application/json"}, {"Accept-Language", "en-gb"}};

// A bare easy handle, kept for its whole life so that its connection is
// reused, with the component's options and headers. Like the component, it
// is given the body as a JSON value and writes it out for each request, and
// reads each reply with the component's reader.
struct BareClient {
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    json::Json body;
    std::string text;
    std::string received;

    BareClient(const std::string& url, json::Json requestBody) : body(std::move(requestBody)) {
        for (const char* line :
             {"Accept: application/json", "Content-Type: application/json", "Accept-Language: en-gb", "Expect:"})
            headers = curl_slist_append(headers, line);
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, bench::collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
        bench::setSessionOptions(easy);
    }
    ~BareClient() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
    bool request() {
        text = body.dump();
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, text.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(text.size()));
        received.clear();
        if (curl_easy_perform(easy) != CURLE_OK) return false;
        auto reply = bench::readReply(received);
        return reply && reply->is_object();
    }
};

void BM_BaseApiManagerRequest(benchmark::State& state) {
    auto& fake = server();
    std::string url = fake.baseURL() + kPath;
    auto body = chargeBody();
    dispatch::MainQueue::main().adoptCurrentThread();
    size_t before = fake.connectionCount();
    for (auto _ : state)
        if (!componentRequest(url, body, kHeaders)) state.SkipWithError("request failed");
    componentConnections += fake.connectionCount() - before;
}

void BM_BareCurlEasyHandle(benchmark::State& state) {
    BareClient client(server().baseURL() + kPath, chargeBody());
    for (auto _ : state)
        if (!client.request()) state.SkipWithError("request failed");
}

// The two alternate request by request, so that a change in the machine's
// load weighs on both alike; the ratios of their medians are the overhead,
// by client CPU (this process's, the server being a child) and by wall time.
struct Paired {
    double componentCPU = 0, bareCPU = 0, componentWall = 0, bareWall = 0;
    double cpuRatio() const { return bareCPU > 0 ? componentCPU / bareCPU : 0; }
    double wallRatio() const { return bareWall > 0 ? componentWall / bareWall : 0; }
};
Paired paired;

void BM_PairedComparison(benchmark::State& state) {
    auto& fake = server();
    std::string url = fake.baseURL() + kPath;
    auto body = chargeBody();
    BareClient client(url, body);
    client.request();  // its own connection, opened before counting the component's
    dispatch::MainQueue::main().adoptCurrentThread();
    size_t before = fake.connectionCount();
    std::vector<double> componentCPU, bareCPU, componentWall, bareWall;
    for (auto _ : state) {
        double wall = bench::seconds(CLOCK_MONOTONIC), cpu = bench::seconds(CLOCK_PROCESS_CPUTIME_ID);
        if (!componentRequest(url, body, kHeaders)) state.SkipWithError("request failed");
        double middleCPU = bench::seconds(CLOCK_PROCESS_CPUTIME_ID), middleWall = bench::seconds(CLOCK_MONOTONIC);
        if (!client.request()) state.SkipWithError("request failed");
        double endCPU = bench::seconds(CLOCK_PROCESS_CPUTIME_ID), endWall = bench::seconds(CLOCK_MONOTONIC);
        componentCPU.push_back(middleCPU - cpu);
        bareCPU.push_back(endCPU - middleCPU);
        componentWall.push_back(middleWall - wall);
        bareWall.push_back(endWall - middleWall);
    }
    componentConnections += fake.connectionCount() - before;
    paired = {bench::median(componentCPU) * 1e6, bench::median(bareCPU) * 1e6, bench::median(componentWall) * 1e6,
              bench::median(bareWall) * 1e6};
    state.counters["component_cpu_us"] = paired.componentCPU;
    state.counters["bare_cpu_us"] = paired.bareCPU;
    state.counters["cpu_ratio"] = paired.cpuRatio();
    state.counters["wall_ratio"] = paired.wallRatio();
}

BENCHMARK(BM_BaseApiManagerRequest)->Repetitions(5)->MinTime(1.0)->UseRealTime()->ReportAggregatesOnly(true);
BENCHMARK(BM_BareCurlEasyHandle)->Repetitions(5)->MinTime(1.0)->UseRealTime()->ReportAggregatesOnly(true);
BENCHMARK(BM_PairedComparison)->Iterations(20000)->UseRealTime();

// Keeps each benchmark's median real time for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Before any thread: the child then holds none of this process's.
    if (!serverProcess.start()) {
        std::fprintf(stderr, "http_overhead: the server did not start\n");
        return 1;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double component = reporter.medians["BM_BaseApiManagerRequest"];
    double bare = reporter.medians["BM_BareCurlEasyHandle"];
    if (bare > 0)
        std::printf("http_overhead: median wall time per request %.1f us (component) vs %.1f us (bare libcurl), "
                    "ratio %.2f\n",
                    component / 1000, bare / 1000, component / bare);
    std::printf("http_overhead: paired, client CPU per request %.1f us (component) vs %.1f us (bare libcurl): "
                "%.2fx (goal within 1.3x)\n",
                paired.componentCPU, paired.bareCPU, paired.cpuRatio());
    std::printf("http_overhead: paired, wall time per request %.1f us (component) vs %.1f us (bare libcurl): %.2fx\n",
                paired.componentWall, paired.bareWall, paired.wallRatio());
    std::printf("http_overhead: TCP connections opened by the component: %zu\n", componentConnections);
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
