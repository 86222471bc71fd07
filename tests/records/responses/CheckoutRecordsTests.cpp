/*
 * Checks the checkout records: the installment plan list, cart details with its items, the wallet
 * application list and the bundled JSON resources. Decoding follows the same strict rules as the
 * other replies, checked through expectDecodeCases, and round trips through reencode fix key names
 * and order. resource finds files relative to this source's own path, so the resource tests need
 * the source tree present at run time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/DecodeCases.h"
#include "zidedova/records/checkout/CartDetails.h"
#include "zidedova/records/checkout/InstallmentPlansData.h"
#include "zidedova/records/responses/AppID.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {
// The path comes from __FILE__, three levels up and then into resources; a missing file yields
// empty text.
std::string resource(const char* name) {
    auto path = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "resources" / name;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string fullPlan =
    R"({"id":12,"installmentPlan":{"id":3,"nameAr":"خطة","nameEn":"Six months","rate":10.0,"noOfMonths":6,)"
    R"("minAmount":500.0,"maxAmount":50000.0,"startDate":1700000000000,"endDate":4102444800000,)"
    R"("status":{"id":1,"code":"ACTIVE","nameAr":"نشط","nameEn":"Active"},"type":"BANK"},)"
    R"("applyTo":"ALL","requiredItemsValidation":false})";
}  // namespace

// The list holds shared pointers, a null entry fails at its index and an object root fails at the
// root. rate must be a number, noOfMonths an integer, status.code text and requiredItemsValidation
// a bool.
TEST(InstallmentPlansReply, DecodesTheListByTheStrictRules) {
    using Plans = std::vector<std::shared_ptr<InstallmentPlansData>>;
    expectDecodeCases<Plans>({
        {"[" + fullPlan + "]"},
        {R"([])"},
        {R"([{"id":1},{"installmentPlan":{"unknown":true}}])"},
        {R"([{"installmentPlan":null,"extra":1}])"},
        {R"(null)", ""},
        {R"({})", ""},
        {R"([{"id":1},null])", "[1]"},
        {R"([{"installmentPlan":{"rate":"10"}}])", "[0].installmentPlan.rate"},
        {R"([{"installmentPlan":{"noOfMonths":6.5}}])", "[0].installmentPlan.noOfMonths"},
        {R"([{"installmentPlan":{"status":{"code":1}}}])", "[0].installmentPlan.status.code"},
        {R"([{"requiredItemsValidation":"false"}])", "[0].requiredItemsValidation"},
    });

    // 4102444800000 is beyond 32 bits, so startDate must hold a wider integer. An entry without
    // installmentPlan leaves it absent.
    auto plans =
        json::decodeText<Plans>(R"([{"id":1,"installmentPlan":{"rate":10,"startDate":4102444800000}},{"id":2}])");
    ASSERT_TRUE(plans);
    ASSERT_EQ(plans->size(), 2u);
    EXPECT_EQ((*plans)[0]->installmentPlan->rate, 10.0);
    EXPECT_EQ((*plans)[0]->installmentPlan->startDate, 4102444800000);
    EXPECT_FALSE((*plans)[1]->installmentPlan);

    EXPECT_EQ(reencode<InstallmentPlansData>(fullPlan), compact(fullPlan));
    // Zero is still written: presence, not value, decides what is encoded.
    InstallmentPlans fullAmount;
    fullAmount.id = 0;
    EXPECT_EQ(json::encode(fullAmount).dump(), R"({"id":0})");
}

// Counts and quantity must be integers, amounts and price numbers, and cartList an array. Errors
// inside items report the item's index.
TEST(CartRecords, DecodeByTheStrictRulesAndEncodePresentFields) {
    const std::string fullCart =
        R"({"id":1,"customerName":"A","totalOrdersCount":2,"totalOrdersAmt":10.5,"nationalityCode":"EG",)"
        R"("appLanguage":"en-gb","mobileNumber":"010","email":"a@example.com","merchantAccountNumber":"4000",)"
        R"("customerStatus":"ACTIVE","cartList":[{"id":1,"productImage":"https://example.com/a.png",)"
        R"("productTitle":"T","productDescription":"D","price":5.5,"quantity":2},{"productTitle":"no price"}]})";
    expectDecodeCases<CartDetails>({
        {fullCart},
        {R"({"cartList":[{"id":1}],"unknown":true})"},
        {R"({})"},
        {R"(null)", ""},
        {R"({"totalOrdersCount":"2"})", "totalOrdersCount"},
        {R"({"cartList":[{"id":1},{"quantity":1.5}]})", "cartList[1].quantity"},
        {R"({"cartList":[{"price":"5"}]})", "cartList[0].price"},
        {R"({"cartList":{}})", "cartList"},
    });
    EXPECT_EQ(reencode<CartDetails>(fullCart), compact(fullCart));

    // Absent keys stay absent on the cart and on each item, and an empty CartItems encodes to {}.
    auto cart = json::decodeText<CartDetails>(R"({"cartList":[{"id":4}]})");
    ASSERT_TRUE(cart && cart->cartList);
    EXPECT_FALSE(cart->id || cart->customerName || cart->customerStatus);
    EXPECT_FALSE(cart->cartList->at(0).quantity || cart->cartList->at(0).price);
    EXPECT_EQ(json::encode(CartItems{}).dump(), "{}");
}

TEST(WalletApplicationList, DecodesByTheStrictRules) {
    using Apps = std::vector<AppID>;
    expectDecodeCases<Apps>({
        {R"([{"id":1,"bundleId":"com.example.w","name":"w","image":"w.png"},{"name":"only"}])"},
        {R"([])"},
        {R"({})", ""},
        {R"([{"name":"a"},{"id":"2"}])", "[1].id"},
        {R"([{"name":"a"},null])", "[1]"},
    });
    // The key read is bundleId with a lower-case d, so bundleID is ignored as unknown. A full
    // entry round-trips to the same text.
    auto apps = json::decodeText<Apps>(R"([{"name":"w","bundleID":"com.example.w"}])");
    ASSERT_TRUE(apps);
    EXPECT_EQ(apps->at(0).name, "w");
    EXPECT_FALSE(apps->at(0).bundleID || apps->at(0).id || apps->at(0).image);

    const std::string full = R"([{"id":1,"bundleId":"com.example.w","name":"w","image":"w.png"}])";
    EXPECT_EQ(reencode<Apps>(full), full);
}

// Every bundled cart item must carry price, quantity and title, and every app a name.
TEST(BundledResources, DecodeAsTheirRecords) {
    auto cart = json::decodeText<CartDetails>(resource("mockCartList.json"));
    ASSERT_TRUE(cart && cart->cartList);
    EXPECT_FALSE(cart->cartList->empty());
    for (const auto& item : *cart->cartList) {
        EXPECT_TRUE(item.price && item.quantity && item.productTitle);
    }

    auto apps = json::decodeText<std::vector<AppID>>(resource("AppBundleIds.json"));
    ASSERT_TRUE(apps);
    EXPECT_FALSE(apps->empty());
    for (const auto& app : *apps) EXPECT_TRUE(app.name);
}
