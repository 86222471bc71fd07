// The checkout of a host that launches the component in Arabic: a person reads
// every title, button and message in Arabic, on screens that read right to left.

#include <gtest/gtest.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"

namespace zidedova {
namespace {

class ArabicCheckout : public test::CheckoutScreenTest {
protected:
    // A person pays with a card typed into the Arabic form.
    void payWithTypedCard(const std::string& number) {
        chooseMethod("Card");
        EXPECT_ACCEPTED(ui.type("رقم البطاقة", number));
        EXPECT_ACCEPTED(ui.type("شهر/سنة", "1230"));
        EXPECT_ACCEPTED(ui.type("رمز CVV", "123"));
        EXPECT_ACCEPTED(ui.tap("إتمام الدفع"));
    }
};

TEST_F(ArabicCheckout, ReadsRightToLeftAndTellsWhatIsMissingInArabic) {
    test::LaunchOptions options;
    options.language = "ar-eg";
    launch(options);
    const auto screen = ui.screenText();
    EXPECT_EQ(screen.substr(0, screen.find('\n')), "Screen (right to left)");
    EXPECT_NE(screen.find("  الدفع\n"), std::string::npos) << screen;  // the title
    EXPECT_NE(screen.find("Section 1: اختر طريقة الدفع"), std::string::npos) << screen;

    payWithTypedCard("4111 1111 1111 123");
    waitForServer();
    EXPECT_EQ(ui.lastToast(), "أدخل رقم بطاقة صحيحًا.");
    EXPECT_TRUE(sent("POST", test::kChargePath).empty());
}

TEST_F(ArabicCheckout, AConnectionLostDuringThreeDSecureReadsInArabicOnTheReceipt) {
    // The issuer's page is on a server that refuses the connection.
    server.route(
        "POST", test::kChargePath,
        test::FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","nextAction":{"redirectUrl":"http://127.0.0.1:1/acs"}})"));
    test::LaunchOptions options;
    options.language = "ar-eg";
    options.skipReceipt = false;
    options.enable3Ds = true;
    launch(options);
    payWithTypedCard("4111 1111 1111 1111");
    ASSERT_TRUE(ui.pump().runUntil([&] { return !callbacks.completed.empty(); }));
    ui.advance(1);
    ui.drain();
    // The component's words in the person's language, never the transport's English.
    // The heading on its own line, the words under it.
    auto rows = ui.rowTexts();
    ASSERT_EQ(rows.size(), 3u) << ui.screenText();
    EXPECT_EQ(rows[1], std::vector<std::string>{"عملية غير ناجحة"});
    EXPECT_EQ(rows[2], std::vector<std::string>{"رفض الخادم الاتصال."});
    EXPECT_EQ(test::errorIn(callbacks.completed.at(0))->networkError, NetworkError::ConnectionRefused);
    EXPECT_EQ(ui.screenText().find("Connection refused"), std::string::npos);
}

TEST_F(ArabicCheckout, ThePlatformsEnglishRefusalReadsInArabicAndReachesTheHostAsItCame) {
    server.route("POST", test::kChargePath,
                 test::FakeReply::json(400, R"({"statusCode":400,"statusDescription":"Card declined"})"));
    test::LaunchOptions options;
    options.language = "ar-eg";
    options.skipReceipt = false;
    launch(options);
    payWithTypedCard("4111 1111 1111 1111");
    waitForServer();
    ui.advance(1);
    ui.drain();
    const std::string said = "لم تتمكن خدمة الدفع من إتمام الطلب.";
    EXPECT_EQ(ui.toasts().front(), said);
    auto rows = ui.rowTexts();
    ASSERT_EQ(rows.size(), 3u) << ui.screenText();
    EXPECT_EQ(rows[1], std::vector<std::string>{"عملية غير ناجحة"});
    EXPECT_EQ(rows[2], std::vector<std::string>{said});
    // The host keeps the platform's own words.
    ASSERT_EQ(callbacks.completed.size(), 1u);
    EXPECT_EQ(test::errorIn(callbacks.completed[0])->message, "Card declined");
}

// Where a count meets a noun the noun takes the form the language gives that
// number: Arabic counts months in its own forms, English in its two.
TEST_F(ArabicCheckout, InstallmentTilesCountTheirMonthsAsTheLanguageDoes) {
    std::string plans = "[";
    for (int months : {1, 2, 3, 11, 12, 24, 100}) {
        if (plans.size() > 1) plans += ",";
        plans += R"({"id":)" + std::to_string(months) + R"(,"installmentPlan":{"id":)" + std::to_string(months) +
                 R"(,"noOfMonths":)" + std::to_string(months) + R"(,"rate":0}})";
    }
    plans += "]";
    struct Case {
        std::string language;
        std::string close;  // the saved-card chooser's close button
        std::vector<std::string> months;
    };
    const Case cases[] = {
        {"ar-eg", "إغلاق", {"شهر واحد", "شهران", "3 أشهر", "11 شهرًا", "12 شهرًا", "24 شهرًا", "100 شهر"}},
        {"en-gb", "Close", {"1 Month", "2 Months", "3 Months", "11 Months", "12 Months", "24 Months", "100 Months"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        server.clearRequests();
        server.route("GET", test::kMerchantPath,
                     test::FakeReply::json(200, R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},)"
                                                R"({"code":"Installment","name":"Installments"}]})"));
        server.route("GET", test::kCardsPath,
                     test::FakeReply::json(200, R"({"statusCode":200,"cards":[{"brand":"Visa","lastFourDigits":"4242",)"
                                                R"("token":"tok-4242"}]})"));
        server.route("GET", test::kPlansPath, test::FakeReply::json(200, plans));
        test::LaunchOptions options;
        options.language = c.language;
        options.customerToken = true;
        launch(options);
        chooseMethod("Card");
        waitForServer();
        EXPECT_ACCEPTED(ui.tap(ui.byId<ui::Button>("select_card")));
        waitForServer();
        auto chooser = screen() ? screen()->chooseCardView : nullptr;
        ASSERT_TRUE(chooser);
        EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>(c.close, chooser)));
        ui.advance(1);
        waitForServer();

        auto tiles = installmentTiles();
        ASSERT_TRUE(tiles) << ui.screenText();
        const auto tileTexts = ui.itemTexts(*tiles);
        ASSERT_EQ(tileTexts.size(), c.months.size() + 1);  // the full amount first
        for (size_t i = 0; i < c.months.size(); ++i) {
            ASSERT_FALSE(tileTexts[i + 1].empty());
            EXPECT_EQ(tileTexts[i + 1].front(), c.months[i]) << ::testing::PrintToString(tileTexts[i + 1]);
        }
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
    }
}

}  // namespace
}  // namespace zidedova
