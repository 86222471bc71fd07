/*
 * Tests the launch records and the launch state built from them. RazuzLaunchModel carries the
 * host's customer, merchant, charge items and flags. SDKInitializeModel::shared().configure copies
 * these objects into the shared state, which then changes independently of the host's objects. The
 * tests also cover the constructor defaults, a JSON round trip that maps the payment method to its
 * wire string and writes scheduledTime as a floating-point seconds count from a fixed reference
 * point, the three required flags, and a style read once from a plist in the host bundle.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/support/SharedStateFixture.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"

using namespace zidedova;
using json::Json;

namespace {

// The tests run in the SharedStateTest fixture because several of them write to
// SDKInitializeModel::shared().
class LaunchModels : public test::SharedStateTest {};

// Builds a launch model with one customer, one merchant and one charge item (price 100, quantity
// 2). The later configure test shows that the two trailing flags arrive as allowVoucher true and
// paymentWithCardToken false.
std::shared_ptr<RazuzLaunchModel> fullLaunchModel() {
    auto customer = std::make_shared<LaunchCustomerModel>("Mona", "mona@example.com", "01000000000", "C1");
    auto merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "key-1");
    ChargeItemList items{std::make_shared<ChargeItemsParamsModel>("i1", "Shirt", 100.0, 2)};
    return std::make_shared<RazuzLaunchModel>(customer, merchant, items, "SIG", true, false);
}

}  // namespace

TEST_F(LaunchModels, InitialisersFillTheDocumentedDefaults) {
    // The three-argument form fills customerProfileId, password and token with empty strings,
    // while customerCif stays absent.
    LaunchCustomerModel three("n", "e", "m");
    EXPECT_EQ(three.customerProfileId, "");
    EXPECT_EQ(three.password, "");
    EXPECT_EQ(three.token, "");
    EXPECT_FALSE(three.customerCif);
    LaunchCustomerModel four("n", "e", "m", "P9");
    EXPECT_EQ(four.customerProfileId, "P9");
    EXPECT_EQ(four.token, "");

    LaunchMerchantModel merchant("M", "R", "K");
    EXPECT_FALSE(merchant.paymentMethod);
    EXPECT_FALSE(merchant.serviceType);

    // With only the required arguments, the model encodes just the three flags: the null customer
    // and merchant and the absent paymentWithCardToken are all omitted.
    RazuzLaunchModel model(nullptr, nullptr, std::nullopt, std::nullopt);
    EXPECT_TRUE(model.skipReceipt);
    EXPECT_TRUE(model.skipCustomerInput);
    EXPECT_FALSE(model.allowVoucher);
    EXPECT_FALSE(model.paymentWithCardToken);
    EXPECT_EQ(json::encode(model),
              Json::parse(R"({"skipReceipt":true,"skipCustomerInput":true,"allowVoucher":false})"));
}

TEST_F(LaunchModels, JsonRoundTripKeepsEveryFieldInOrder) {
    const char* text = R"({
        "customer":{"customerName":"Mona","customerEmail":"m@x.io","customerMobile":"010","customerProfileId":"C1",
                    "password":"","token":"tok","customerCif":"CIF7"},
        "merchant":{"merchantCode":"M1","merchantRefNum":"R1","paymentMethod":"PayUsingCC","secureKey":"k",
                    "branch":"b","branchCode":"bc","serviceType":"DELIVERY"},
        "chargeItems":[{"itemId":"i1","description":"Shirt","price":10.5,"quantity":2}],
        "shippingAddress":{"address":"Street 1"},
        "scheduledTime":731167509.12,
        "beId":"BE1","signature":"SIG","skipReceipt":false,"skipCustomerInput":false,"allowVoucher":true,
        "beneficiaryName":"Ali","beneficiaryWalletNumber":"0111","avlFees":2.5,"paymentWithCardToken":true})";
    auto model = json::decodeText<RazuzLaunchModel>(text);
    ASSERT_TRUE(model);
    // The wire string "PayUsingCC" decodes to PaymentMethod::card, and encoding writes it back as
    // the same string.
    EXPECT_EQ(model->merchant()->paymentMethod, PaymentMethod::card);
    EXPECT_EQ(model->customer()->customerCif, "CIF7");
    // The decoder adds 978307200 s to the reference-based count: 731167509.12 + 978307200 =
    // 1709474709.12 s, which is 1709474709120 ms since the Unix epoch.
    ASSERT_TRUE(model->scheduledTime());
    // 731167509.12 s after 1 January 2001 is 2024-03-03 14:05:09.120 UTC.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(model->scheduledTime()->time_since_epoch()).count(),
              1709474709120);
    EXPECT_FALSE(model->skipReceipt);

    Json encoded = json::encode(*model);
    std::vector<std::string> keys;
    // Collects the keys in iteration order to check the encoder's fixed sequence.
    for (auto it = encoded.begin(); it != encoded.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"customer", "merchant", "chargeItems", "shippingAddress", "scheduledTime",
                                              "beId", "signature", "skipReceipt", "skipCustomerInput", "allowVoucher",
                                              "beneficiaryName", "beneficiaryWalletNumber", "avlFees",
                                              "paymentWithCardToken"}));
    EXPECT_EQ(encoded["merchant"]["paymentMethod"], "PayUsingCC");
    // The time is converted back from milliseconds to a double, so the check uses a tolerance
    // instead of exact equality.
    EXPECT_NEAR(encoded["scheduledTime"].get<double>(), 731167509.12, 1e-6);
}

TEST_F(LaunchModels, DecodingFailsWithoutARequiredFlagOrWithAnUnknownMethod) {
    // The first two bodies each lack one of the three required flags. "card" is not a wire value
    // that the payment method accepts, and a date string where a number belongs fails the model.
    const char* bodies[] = {
        R"({"skipReceipt":true,"skipCustomerInput":true})",
        R"({"skipReceipt":true,"allowVoucher":false})",
        R"({"skipReceipt":true,"skipCustomerInput":true,"allowVoucher":false,"merchant":{"paymentMethod":"card"}})",
        R"({"skipReceipt":true,"skipCustomerInput":true,"allowVoucher":false,"scheduledTime":"2024-03-03"})",
    };
    for (const char* body : bodies) EXPECT_FALSE(json::decodeText<RazuzLaunchModel>(body)) << body;
}

TEST_F(LaunchModels, StyleIsReadFromTheHostBundleOnceElseTheDefault) {
    namespace fs = std::filesystem;
    // The process id in the directory name keeps concurrently running test processes from sharing
    // one Style.plist.
    fs::path dir = fs::temp_directory_path() / ("launch-style-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Each call overwrites Style.plist with a one-key plist holding the given color.
    auto writeStyle = [&](const char* hex) {
        std::ofstream(dir / "Style.plist")
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>primaryColorHex</key><string>)"
            << hex << R"(</string></dict></plist>)";
    };
    writeStyle("#102030");
    foundation::Bundle::setMainPath(dir.string());

    // The first read of the style takes the color from the bundle's plist, and the later rewrite
    // of the file leaves the returned value unchanged.
    RazuzLaunchModel model(nullptr, nullptr, std::nullopt, std::nullopt);
    ASSERT_TRUE(model.style());
    EXPECT_EQ(model.style()->primaryColorHex, "#102030");
    writeStyle("#FFFFFF");
    EXPECT_EQ(model.style()->primaryColorHex, "#102030");  // kept from the first read

    fs::remove(dir / "Style.plist");
    // Without the file, style() still returns a style, with no color and the default client name.
    RazuzLaunchModel plain(nullptr, nullptr, std::nullopt, std::nullopt);
    ASSERT_TRUE(plain.style());
    EXPECT_FALSE(plain.style()->primaryColorHex);
    EXPECT_EQ(plain.style()->clientName(), "Razuz");

    // Restores the bundle path and removes the directory so later tests do not read this style.
    foundation::Bundle::setMainPath("");
    fs::remove_all(dir);
}

TEST_F(LaunchModels, ConfiguringWithoutAModelLeavesAnEmptyCustomerAndSkipFlags) {
    auto& state = SDKInitializeModel::shared();
    // The signature is set beforehand to show that configure clears it.
    state.signature = "old";
    // Configuring without a model gives an empty customer, absent merchant, items and signature,
    // the default skip flags, and isMock taken from the second argument.
    state.configure(nullptr, false);
    ASSERT_TRUE(state.customer);
    EXPECT_EQ(state.customer->customerName, "");
    EXPECT_EQ(state.customer->customerEmail, "");
    EXPECT_EQ(state.customer->customerMobile, "");
    EXPECT_FALSE(state.customer->customerCif);
    EXPECT_FALSE(state.merchant);
    EXPECT_FALSE(state.chargeItems);
    EXPECT_FALSE(state.signature);
    EXPECT_FALSE(state.style);
    EXPECT_TRUE(state.skipReceipt);
    EXPECT_TRUE(state.skipCustomerInput);
    EXPECT_FALSE(state.allowVoucher);
    EXPECT_FALSE(state.isMock);
}

TEST_F(LaunchModels, ConfiguringCopiesTheModelsObjectsWhichTheHostAndTheStateThenChangeApart) {
    auto model = fullLaunchModel();
    model->skipReceipt = false;
    auto addon = std::make_shared<ChargeItemsParamsModel>("a1", "Gift wrap", 5.0, 1);
    // The addon sits inside the first charge item, so copying the items must reach nested lists
    // too.
    model->chargeItems()->front()->addons = ChargeItemList{addon};
    auto& state = SDKInitializeModel::shared();
    state.configure(model, true);
    EXPECT_EQ(state.signature, "SIG");
    EXPECT_TRUE(state.isMock);
    EXPECT_FALSE(state.skipReceipt);
    EXPECT_TRUE(state.allowVoucher);
    EXPECT_EQ(state.paymentWithCardToken, false);
    // The style is present even though the model never set one.
    EXPECT_TRUE(state.style);

    // The host reuses its objects for its next order.
    model->customer()->customerEmail = "next@example.com";
    model->merchant()->merchantRefNum = "R2";
    model->chargeItems()->front()->price = 1;
    addon->price = 1;
    EXPECT_EQ(state.customer->customerEmail, "mona@example.com");
    EXPECT_EQ(state.merchant->merchantRefNum, "R1");
    ASSERT_TRUE(state.chargeItems);
    EXPECT_EQ(state.chargeItems->front()->price, 100.0);
    // The sum is 100 × 2 + 5 × 1 = 205. It would come out as 1 × 2 + 1 × 1 = 3 if the state shared
    // the host's item and addon objects.
    EXPECT_EQ(orderSum(state.chargeItems), 205.0);
    // What the screens write into the state stays there.
    state.customer->customerMobile = "01111111111";
    EXPECT_EQ(model->customer()->customerMobile, "01000000000");

    // A delivery address given as JSON is the launch's own too.
    auto withAddress = RazuzLaunchModel::fromJsonText(
        R"({"skipReceipt":true,"skipCustomerInput":true,"allowVoucher":false,"shippingAddress":{"address":"12 Nile St"}})");
    ASSERT_TRUE(withAddress);
    // given is a separate copy of the parsed model, and configure copies its shipping address in
    // turn.
    auto given = std::make_shared<RazuzLaunchModel>(*withAddress);
    state.configure(given, false);
    given->shippingAddress()->address = "elsewhere";
    ASSERT_TRUE(state.shippingAddress);
    EXPECT_EQ(state.shippingAddress->address, "12 Nile St");

    auto noCustomer =
        std::make_shared<RazuzLaunchModel>(nullptr, model->merchant(), model->chargeItems(), std::nullopt);
    // A null customer gives an empty customer, and the merchant is copied when configure is
    // called, so it now carries the host's later "R2".
    state.configure(noCustomer, false);
    ASSERT_TRUE(state.customer);
    EXPECT_EQ(state.customer->customerName, "");
    EXPECT_EQ(state.merchant->merchantRefNum, "R2");
    EXPECT_FALSE(state.paymentWithCardToken);  // absent, not false
}

TEST_F(LaunchModels, LaunchStateJsonWritesEveryFlagAndReadsItsDateBack) {
    SDKInitializeModel state;
    // A default state writes all four flags, with isMock false, and omits every unset object.
    EXPECT_EQ(json::encode(state),
              Json::parse(R"({"isMock":false,"skipReceipt":true,"skipCustomerInput":true,"allowVoucher":false})"));

    state.merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "k");
    state.merchant->paymentMethod = PaymentMethod::card;
    // 1709474709120 ms since the Unix epoch is encoded as 731167509.12 s from the reference point.
    state.scheduledTime = std::chrono::system_clock::time_point(std::chrono::milliseconds(1709474709120));
    state.beId = "BE1";
    Json encoded = json::encode(state);
    std::vector<std::string> keys;
    for (auto it = encoded.begin(); it != encoded.end(); ++it) keys.push_back(it.key());
    // merchant is encoded before isMock and beId before the skip flags, whatever order they were
    // assigned in.
    EXPECT_EQ(keys, (std::vector<std::string>{"merchant", "isMock", "scheduledTime", "beId", "skipReceipt",
                                              "skipCustomerInput", "allowVoucher"}));
    EXPECT_EQ(encoded["merchant"]["paymentMethod"], "PayUsingCC");
    EXPECT_NEAR(encoded["scheduledTime"].get<double>(), 731167509.12, 1e-6);

    auto decoded = json::decode<SDKInitializeModel>(encoded);
    ASSERT_TRUE(decoded);
    // The time point decodes back exactly equal, so millisecond precision survives the double in
    // between.
    EXPECT_EQ(decoded->scheduledTime, state.scheduledTime);
    EXPECT_EQ(decoded->merchant->paymentMethod, PaymentMethod::card);
    encoded["scheduledTime"] = "2024-03-03";
    // A date given as a string fails the whole state, as it does for the launch model.
    EXPECT_FALSE(json::decode<SDKInitializeModel>(encoded));
}
