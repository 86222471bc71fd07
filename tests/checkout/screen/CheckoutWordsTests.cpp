#include <gtest/gtest.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "tests/support/ExpiryEntryCases.h"
#include "zidedova/platform/json/Codec.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

class CheckoutWords : public CheckoutScreenTest {
protected:
    // A customer with a token, points and a saved card, whose order is
    // delivered to the launch's address, at a merchant with installments.
    std::shared_ptr<RazuzLaunchModel> deliveredOrderModel() {
        const std::string text =
            R"({"customer":{"customerName":"Mona","customerEmail":"m@x.io","customerMobile":"01000000000",)"
            R"("customerProfileId":"C1","token":"bearer-1"},)"
            R"("merchant":{"merchantCode":"M1","merchantRefNum":"R1","secureKey":"key-9","serviceType":"DELIVERY"},)"
            R"("chargeItems":[{"itemId":"i1","price":100,"quantity":2}],)"
            R"("shippingAddress":{"id":7,"address":"12 Tahrir St","receiverName":"Mona","governorate":{"id":1,"code":"CAI"}},)"
            R"("paymentWithCardToken":true,"skipReceipt":true,"skipCustomerInput":true,"allowVoucher":false})";
        json::DecodeContext context;
        auto decoded = RazuzLaunchModel::fromJson(json::Json::parse(text), context);
        EXPECT_TRUE(decoded);
        return decoded ? std::make_shared<RazuzLaunchModel>(*decoded) : nullptr;
    }
};

}  // namespace

// Every amount a person reads on the checkout names the currency of the
// launch, written the one way the total is.
TEST_F(CheckoutWords, ALaunchInAnotherCurrencyNamesItInEveryAmount) {
    server.route(
        "GET", kMerchantPath,
        FakeReply::json(
            200,
            R"({"shippingStatus":"Shippment","merchantData":{"nameEnglish":"Shop"},"paymentMethods":[{"code":"PayUsingCC","name":"Card"},)"
            R"({"code":"Installment","name":"Installments"},{"code":"Loyalty","name":"Points"}]})"));
    server.route("POST", kCouriersPath,
                 FakeReply::json(200, R"([{"code":"A1","name":"Aramex","deliveryDataModel":)"
                                      R"([{"name":"Express","shippingFees":30,"tax":2}]}])"));
    server.route("GET", kAuthDataPath,
                 FakeReply::json(200, R"({"walletAccounts":[{"accountTypeCode":"LYA","balance":1000,)"
                                      R"("monetaryValue":"100","minRedemptionPoints":"0"}]})"));
    server.route("GET", kCardsPath,
                 FakeReply::json(200, R"({"statusCode":200,"cards":[{"brand":"Visa","lastFourDigits":"4242",)"
                                      R"("token":"tok-4242"}]})"));
    server.route("GET", kPlansPath,
                 FakeReply::json(200, R"([{"id":1,"installmentPlan":{"id":5,"noOfMonths":6,"rate":0}}])"));
    launch({.currency = "USD"}, deliveredOrderModel());
    chooseMethod("Card");
    ASSERT_TRUE(ui.pump().runUntil([&] { return server.requestCount("GET", kCardsPath) > 0; }));
    waitForServer();
    pickSavedCard();
    // The points to redeem, and what is left of them.
    EXPECT_ACCEPTED(ui.replaceText(ui.find<ui::TextField>("Amount to redeem"), "10"));
    ui.endEditing(screen()->view());
    waitForServer();

    auto tiles = installmentTiles();
    ASSERT_TRUE(tiles) << ui.screenText();
    const std::string shown = ui.screenText();
    EXPECT_EQ(shown.find("EGP"), std::string::npos) << shown;
    for (const char* amount : {
             "Shipping fees | 30.00 USD",  // the courier's fee
             "Left after this",            // the points left, below
             "worth 90.00 USD",            //
             "You have 1000 points",     // the points header
         }) {
        EXPECT_NE(shown.find(amount), std::string::npos) << amount << "\n" << shown;
    }
    // Each installment tile (the full amount, then the plan), and the lines down to the total.
    const auto tileTexts = ui.itemTexts(*tiles);
    EXPECT_EQ(tileTexts.size(), 2u);
    for (const auto& tile : tileTexts) {
        bool named = false;
        for (const auto& text : tile) named = named || text.find(" USD") != std::string::npos;
        EXPECT_TRUE(named) << ::testing::PrintToString(tile);
    }
    size_t lines = 0;
    for (const auto& row : ui.rowTexts()) {
        if (row.empty() || (row[0] != "Total" && row[0] != "Subtotal" && row[0] != "Delivery fees")) continue;
        ++lines;
        EXPECT_NE(row.back().find(" USD"), std::string::npos) << row.back();
    }
    EXPECT_GE(lines, 3u) << shown;
}

// The brand is named in the person's language on every line of the receipt,
// whatever way the launch writes an Arabic language.
TEST_F(CheckoutWords, AnyArabicLanguageTagNamesTheBrandInArabicOnTheReceipt) {
    server.route("POST", kChargePath,
                 FakeReply::json(
                     200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-1",)"
                          R"("paymentMethod":"DirIvUvado","orderAmount":197.5,"razuzFees":2.5,"paymentAmount":200})"));
    for (const std::string language : {"ar", "AR-EG", "ar_EG", "ar-eg"}) {
        SCOPED_TRACE(language);
        callbacks = {};
        launch({.skipReceipt = false, .language = language});
        EXPECT_ACCEPTED(ui.tapRow({"Reference number"}));
        EXPECT_ACCEPTED(ui.tap("إتمام الدفع"));
        waitForServer();
        ASSERT_TRUE(receiptShown()) << ui.screenText();
        const std::string shown = ui.screenText();
        EXPECT_EQ(shown.find("Razuz"), std::string::npos) << shown;
        for (const char* line : {"شكرًا لاختيارك زارفي", "رقم طلب زارفي", "رسوم زارفي"})
            EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
        EXPECT_ACCEPTED(ui.tap("تم"));
        ui.advance(1);
        ui.drain();
        EXPECT_FALSE(host->presentedViewController());
    }
}

// The card row's expiry takes "12/30" as typed; what it refuses it names.
TEST_F(CheckoutWords, TheExpiryTakesItsSlashAndNamesWhatItRefuses) {
    launch();
    auto expiry = ui.find<ui::TextField>("MM/YY");
    expectExpiryEntry(ui, expiry);
}
