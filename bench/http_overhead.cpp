// Per-request overhead of the central request over a bare libcurl handle:
// sequential POSTs of a charge body to a loopback server, both reusing one
// connection. Prints the ratio of the medians and the number of connections
// the component opened.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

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

test::FakePlatformServer& server() {
    static auto* instance = [] {
        auto* s = new test::FakePlatformServer();
        s->route("POST", std::string("/") + kPath, test::FakeReply::json(200, kReply));
        return s;
    }();
    return *instance;
}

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

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// A bare easy handle, kept for its whole life so that its connection is reused.
struct BareClient {
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    std::string body;
    std::string received;

    BareClient(const std::string& url, std::string requestBody) : body(std::move(requestBody)) {
        for (const char* line :
             {"Accept: application/json", "Content-Type: application/json", "Accept-Language: en-gb", "Expect:"})
            headers = curl_slist_append(headers, line);
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // The same wire as the component's: compressed where the server offers it.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    ~BareClient() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
    bool request() {
        received.clear();
        return curl_easy_perform(easy) == CURLE_OK;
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
    BareClient client(server().baseURL() + kPath, chargeBody().dump());
    for (auto _ : state)
        if (!client.request()) state.SkipWithError("request failed");
}

// The two alternate request by request, so that a change in the machine's
// load weighs on both alike; the ratio of their medians is the overhead.
double pairedRatio = 0;

void BM_PairedComparison(benchmark::State& state) {
    auto& fake = server();
    std::string url = fake.baseURL() + kPath;
    auto body = chargeBody();
    BareClient client(url, body.dump());
    client.request();  // its own connection, opened before counting the component's
    dispatch::MainQueue::main().adoptCurrentThread();
    size_t before = fake.connectionCount();
    std::vector<double> component, bare;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!componentRequest(url, body, kHeaders)) state.SkipWithError("request failed");
        auto middle = Clock::now();
        if (!client.request()) state.SkipWithError("request failed");
        auto end = Clock::now();
        component.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
        bare.push_back(std::chrono::duration<double, std::micro>(end - middle).count());
    }
    componentConnections += fake.connectionCount() - before;
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    double c = median(component), b = median(bare);
    pairedRatio = c / b;
    state.counters["component_us"] = c;
    state.counters["bare_us"] = b;
    state.counters["ratio"] = pairedRatio;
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
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double component = reporter.medians["BM_BaseApiManagerRequest"];
    double bare = reporter.medians["BM_BareCurlEasyHandle"];
    if (bare > 0)
        std::printf("http_overhead: median per request %.1f us (component) vs %.1f us (bare libcurl), ratio %.2f\n",
                    component / 1000, bare / 1000, component / bare);
    std::printf("http_overhead: paired run, ratio of medians %.2f\n", pairedRatio);
    std::printf("http_overhead: TCP connections opened by the component: %zu\n", componentConnections);
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
