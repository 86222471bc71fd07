// Decoding a merchant-information reply into its records against parsing the
// same bytes alone.

#include <benchmark/benchmark.h>

#include <string>

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/responses/Merchant.h"

using namespace zidedova;

namespace {
// A merchant offering many payment methods, each with fee tiers: about 20 KB.
std::string merchantReply() {
    // Builds the reply once as a JSON tree and returns it as text: 20 payment methods with 4 fee
    // tiers each (80 tier objects), 6 account types and a merchantData block.
    json::Json reply = json::Json::object();
    reply["merchant"] = {{"accountNumber", "4000123"}, {"monthlyVoulume", 1200000}, {"royalPartner", true}};
    reply["type"] = "MerchantInfoResponse";
    reply["shippingStatus"] = "Shippment";
    json::Json methods = json::Json::array();
    // Each code is one of these 8 prefixes followed by the method's index, so all 20 codes differ
    // although the prefixes repeat; for example, m = 9 takes codes[1] and gives "MWALLET9".
    const char* codes[] = {"PayUsingCC", "MWALLET",     "DirIvUvado",     "VALU",
                           "Loyalty",    "CashAccount", "CashOnDelivery", "Installment"};
    for (int m = 0; m < 20; ++m) {
        json::Json tiers = json::Json::array();
        // Tier ids are m * 10 + t, so method 3, tier 2 gets id 32. Each tier covers t * 1000 to t
        // * 1000 + 999.99, so the tiers of a method sit side by side without overlap, and
        // feesTypeLookup alternates between even and odd tiers.
        for (int t = 0; t < 4; ++t) {
            tiers.push_back({{"id", m * 10 + t},
                             {"minTierAmount", t * 1000.0},
                             {"maxTierAmount", t * 1000.0 + 999.99},
                             {"fixedFees", 1.5 + t},
                             {"percentageFees", 2.25},
                             {"minPercentageFees", 0.5},
                             {"maxPercentageFees", 50.0},
                             {"feesTypeLookup", t % 2 ? "CAF" : "MAF"}});
        }
        // enable is false where m is a multiple of 3, which is 0, 3, …, 18, so 7 of the 20 methods
        // are disabled and the decoder sees both values.
        methods.push_back({{"code", std::string(codes[m % 8]) + std::to_string(m)},
                           {"enable", m % 3 != 0},
                           {"id", m + 1},
                           {"name", "Payment method number " + std::to_string(m)},
                           {"selected", false},
                           {"fixedFees", 2.0},
                           {"maxPercentageFees", 30.0},
                           {"minPercentageFees", 1.0},
                           {"percentageFees", 1.75},
                           {"balance", 1234.56},
                           {"paymentMethodExtraFees", tiers}});
    }
    reply["paymentMethods"] = methods;
    // The Arabic names put multi-byte UTF-8 text into the fixture. The empty objects inside
    // itemCategoryDataModels give the decoder empty members to handle.
    reply["merchantData"] = {
        {"accountNumber", "4000123"},
        {"configParamsValueMap",
         json::Json::array({{{"ALLOW_API_PAYMENT_WITHOUT_3DS", true}, {"MERCHANT_NOTIFICATION_VERSION", "V2"}}})},
        {"itemCategoryDataModels", json::Json::array({json::Json::object(), json::Json::object()})},
        {"monthlyVoulume", 1200000},
        {"nameArabic", "متجر التجربة"},
        {"nameEnglish", "Sample Shop"},
        {"royalPartner", false},
        {"shippingOptionNever", false}};
    json::Json types = json::Json::array();
    for (int a = 0; a < 6; ++a) {
        types.push_back({{"acctTypeCode", "ACC" + std::to_string(a)},
                         {"code", "CODE" + std::to_string(a)},
                         {"default", a == 0},
                         {"manageByRazuz", true},
                         {"pmtSchemeCode", "SCHEME"},
                         {"primaryLangDescription", "Account type description"},
                         {"secondaryLangName", "نوع الحساب"},
                         {"threeDSecuredEnabled", true},
                         {"status", "ACTIVE"}});
    }
    reply["accountType"] = types;
    reply["cyberSourceEnabled"] = false;
    reply["statusCode"] = 200;
    reply["statusDescription"] = "Operation done successfully";
    reply["accountTypeInfo"] = {{"BMISCARD", false}, {"MC", true}, {"MEEZACARD", true}, {"VC", true}};
    reply["requestUID"] = "5d1c6a3e-2f1b-4c61-9a55-0d8b7a1f2c33";
    reply["asyncReqUID"] = "a0c2e6f1-7b3d-4e2a-8c19-3f5d6b7a8e90";
    return reply.dump();
}

// This function-local static serialises the reply on the first call. Each benchmark calls
// fixture() before its timing loop, so building the text is never timed.
const std::string& fixture() {
    static const std::string text = merchantReply();
    return text;
}

// This is the baseline: the raw bytes parsed straight into nlohmann::json. BM_ParseOrderedOnly
// parses the same bytes into the component's json::Json, so the gap between the two is the cost of
// that type.
void BM_ParseOnly(benchmark::State& state) {
    const auto& text = fixture();
    for (auto _ : state) {
        auto value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    // One reply counts as one item, and the byte count is iterations times the fixture size, so
    // results can be compared per reply and per byte.
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseOrderedOnly(benchmark::State& state) {
    const auto& text = fixture();
    for (auto _ : state) {
        auto value = json::Json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_DecodeMerchant(benchmark::State& state) {
    const auto& text = fixture();
    // The fixture is decoded once before timing, so a reply the decoder rejects is reported as an
    // error instead of timing the failure path.
    if (!json::decodeText<Merchant>(text)) {
        state.SkipWithError("the fixture does not decode");
        return;
    }
    for (auto _ : state) {
        auto merchant = json::decodeText<Merchant>(text);
        benchmark::DoNotOptimize(merchant);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // The fixture's size appears among the counters so that the per-reply figures can be read
    // against it.
    state.counters["bytes"] = static_cast<double>(text.size());
}

// One object of many distinct keys, read by the component's reader: the time
// per byte stays the same from a thousand keys to a hundred thousand (1.7 MB,
// within the reply limit).
void BM_ReadManyKeys(benchmark::State& state) {
    // The text holds range(0) keys, "key0" up to "keyN-1", each followed by a comma. The object is
    // closed with a second "key0":0, so at N = 1000 it has 1001 members and its first and last
    // keys are the same.
    std::string text = "{";
    for (int64_t i = 0; i < state.range(0); ++i) text += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"key0\":0}";
    for (auto _ : state) {
        auto value = json::parseText(text);
        if (!value) state.SkipWithError("the object does not read");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // This records N for Complexity(), so the library fits the time against the key count. A
    // constant time per byte shows up as a linear fit.
    state.SetComplexityN(state.range(0));
}
}  // namespace

BENCHMARK(BM_ParseOnly);
BENCHMARK(BM_ParseOrderedOnly);
BENCHMARK(BM_DecodeMerchant);
// A multiplier of 10 over 1000 to 100000 runs three sizes: 1000, 10000 and 100000 keys.
BENCHMARK(BM_ReadManyKeys)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK_MAIN();
