// Decoding the customer's address list against parsing the same bytes alone.
// The mapping into records should cost at most as much again as the parse.

#include <benchmark/benchmark.h>

#include <string>

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/addresses/AddressList.h"

using namespace zidedova;

namespace {

// Sets both the records in the body and the items counted per iteration, and the decode must
// return exactly this many.
constexpr int kAddresses = 100;

std::string addressListBody() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int i = 0; i < kAddresses; ++i) {
        // Builds one coded lookup entry: for i = 3 and "HOME" it gives id 31 and code "HOME3",
        // with the two given names.
        auto pair = [&](const char* code, const char* primary, const char* secondary) {
            return nlohmann::ordered_json{{"id", i * 10 + 1},
                                          {"code", code + std::to_string(i)},
                                          {"namePrimaryLang", primary},
                                          {"nameSecondaryLang", secondary}};
        };
        // Only record 0 has isDefault and default true; ids run from 100000, and the address is
        // one string of eight parts joined by the "$#!$" marker.
        list.push_back({
            {"isDefault", i == 0},
            {"id", 100000 + i},
            {"address", "Cairo $#!$ Nasr City $#!$ Zone " + std::to_string(i % 9) + " $#!$ Abbas El Akkad $#!$ " +
                            std::to_string(i) + " $#!$ 3 $#!$ 12 $#!$ near the mosque"},
            {"addressType", pair("HOME", "Home", "المنزل")},
            {"area", pair("AR", "Zone 7", "الحي السابع")},
            {"city", pair("CT", "Nasr City", "مدينة نصر")},
            {"governorate", pair("GV", "Cairo", "القاهرة")},
            {"street", pair("ST", "Abbas El Akkad", "عباس العقاد")},
            {"default", i == 0},
            {"receiverName", "Customer " + std::to_string(i)},
            {"status", "ACTIVE"},
            {"latitude", 30.05 + i * 0.001},
            {"longitude", 31.33 - i * 0.001},
            {"receiverMobile", "0100000" + std::to_string(1000 + i)},
            {"type", "HOME"},
        });
    }
    // Compact text, so the byte count is what the parsers actually read.
    return list.dump();
}

// Built once and reused, so every benchmark reads the same bytes.
const std::string& body() {
    static const std::string text = addressListBody();
    return text;
}

// Reports addresses per second and bytes per second, so the three benchmarks compare directly.
void finish(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kAddresses);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body().size()));
}

// The baseline: the same bytes parsed with no mapping into records.
void BM_ParseJson(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(body()));
    finish(state);
}

void BM_ParseOrderedJson(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(body()));
    finish(state);
}

void BM_DecodeAddressList(benchmark::State& state) {
    for (auto _ : state) {
        auto list = json::decodeText<std::vector<std::shared_ptr<AddressList>>>(body());
        // Stops the run if the decode fails or returns too few records, so a failed decode is
        // never timed.
        if (!list || list->size() != kAddresses) state.SkipWithError("the address list did not decode");
        benchmark::DoNotOptimize(list);
    }
    finish(state);
}

}  // namespace

BENCHMARK(BM_ParseJson);
BENCHMARK(BM_ParseOrderedJson);
BENCHMARK(BM_DecodeAddressList);

BENCHMARK_MAIN();
