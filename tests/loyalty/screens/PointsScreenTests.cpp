/*
 * Drives the points screen through its storyboard and the fake server. The tests cover the paged
 * points history, the vouchers tab, the summary labels, the records shown in each row, and how
 * failures reach the person and the host. The fixture's open presents the screen on the host. The
 * screen's view model then asks for customer information and the first page of each history. The
 * tests script those replies, wait on the view model's in-progress flags and read rows through the
 * UI driver. Prefetching rows stands in for scrolling and triggers the next page.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/loyalty/screens/LoyaltyScreensFixture.h"
#include "zidedova/entry/HostScreens.h"
#include "zidedova/loyalty/LoyaltyViewModel.h"
#include "zidedova/loyalty/my-points/MyPointsNewViewController.h"
#include "zidedova/loyalty/my-points/PointsTableViewCell.h"
#include "zidedova/loyalty/my-points/VouchersTableViewCell.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/ui/ActivityIndicatorView.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/DesignableView.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {
namespace {

using test::FakeReply;
using test::RecordedRequest;

class PointsScreen : public test::LoyaltyScreensTest {
protected:
    // Uses EXPECT rather than ASSERT so it can return null; callers assert on the result.
    std::shared_ptr<MyPointsNewViewController> open() {
        auto screen = std::dynamic_pointer_cast<MyPointsNewViewController>(
            ui::Storyboard("MyPoints").instantiateViewController("MyPointsNewViewController"));
        EXPECT_TRUE(screen);
        if (screen) host->present(screen, true);
        return screen;
    }

    // Counts recorded requests for one path and page, to show that repeated triggers send a page
    // only once.
    size_t pageRequests(const std::string& path, int page) const {
        size_t count = 0;
        for (const auto& request : server.requests()) {
            if (request.path == path && test::pageOf(request) == page) ++count;
        }
        return count;
    }

    std::shared_ptr<PointsTableViewCell> pointsRow(ui::TableView& table, int row) {
        return ui.cell<PointsTableViewCell>(table, ui::IndexPath{0, row});
    }
    std::shared_ptr<VouchersTableViewCell> voucherRow(ui::TableView& table, int row) {
        return ui.cell<VouchersTableViewCell>(table, ui::IndexPath{0, row});
    }
};

TEST_F(PointsScreen, PagesTheHistoryAsRowsComeNearAndKeepsLoadedRowsWhenAPageFails) {
    // Captures console output so the end of the test can check that the mobile number was never
    // written.
    console::Capture console;
    RazuzSDKConfigurationManager::shared().currency = "USD";
    server.route("GET", test::kAuthDataPath,
                 FakeReply::json(200, test::customerInfoJson(1250.5, "125.05", 300.5).dump()));
    int pageOneCalls = 0;
    // Page 0 yields ids 1 to 10 with a total of 25. Page 1 fails once and then yields ids 11 to
    // 20. Any other page yields ids 21 to 25.
    server.route("GET", test::kPoints, [&pageOneCalls](const RecordedRequest& request) {
        switch (test::pageOf(request)) {
        case 0:
            return FakeReply::json(200, test::pointsPageJson(1, 10, 25));
        case 1:
            if (pageOneCalls++ == 0) {
                // Slow enough that the rows come near again while it is on its way.
                auto failure = FakeReply::json(500, R"({"statusDescription":"Try later"})");
                // The one-second delay keeps the failing request in flight while the second
                // prefetch below arrives, so that prefetch must be ignored.
                failure.delaySeconds = 1.0;
                return failure;
            }
            return FakeReply::json(200, test::pointsPageJson(11, 10, 25));
        default:
            return FakeReply::json(200, test::pointsPageJson(21, 5, 25));
        }
    });
    server.route("GET", test::kVouchers,
                 FakeReply::json(200, R"({"totalElements":2,"vouchers":[{"couponId":501,"status":"active"},)"
                                      R"({"couponId":502,"status":"consumed"}]})"));

    // Weak references only, so the end of the test can show that the screen and its view model are
    // released once the scope's strong reference is gone.
    std::weak_ptr<MyPointsNewViewController> weakScreen;
    std::weak_ptr<LoyaltyViewModel> weakViewModel;
    {
        auto screen = open();
        ASSERT_TRUE(screen);
        weakScreen = screen;
        weakViewModel = screen->viewModel();
        // Before any reply: the summary from an empty record, under the progress overlay.
        EXPECT_EQ(text(screen->userTotalPointsLabel), "0");
        EXPECT_EQ(text(screen->userMonetaryValueLabel), "0.00 USD");
        EXPECT_EQ(text(screen->didaveCashBalanceAmount), "0.00 USD");
        // The title is the style's client name followed by " cash balance"; here only the suffix
        // appears.
        EXPECT_EQ(text(screen->cashBalanceTitle), " cash balance");
        EXPECT_TRUE(ui.progressVisible());

        auto table = screen->tableView.lock();
        // The table shows 25 rows as soon as page 0 reports a total of 25, although only 10 are
        // loaded.
        waitFor([&] {
            return table->numberOfRows(0) == 25 && text(screen->userTotalPointsLabel) == "1250.5" &&
                   !screen->viewModel()->isVouchersFetchInProgress;
        });
        settle();
        EXPECT_FALSE(ui.progressVisible());
        EXPECT_EQ(text(screen->userMonetaryValueLabel), "125.05 USD");
        EXPECT_EQ(text(screen->didaveCashBalanceAmount), "300.50 USD");
        EXPECT_EQ(pageRequests(test::kPoints, 0), 1u);
        EXPECT_EQ(pageRequests(test::kVouchers, 0), 1u);
        EXPECT_EQ(text(pointsRow(*table, 0)->referenceNumber), "# 1");
        // Rows beyond the loaded page wait for theirs.
        auto waiting = pointsRow(*table, 10);
        EXPECT_TRUE(waiting->activityIndicator.lock()->isAnimating());
        EXPECT_EQ(text(waiting->referenceNumber), "");

        // Scrolling near row 10 asks for page 1 once, however often the rows come near.
        ui.prefetchRows(*table, {ui::IndexPath{0, 10}, ui::IndexPath{0, 11}});
        ui.prefetchRows(*table, {ui::IndexPath{0, 12}});
        waitFor([&] { return !screen->viewModel()->isPointsFetchInProgress; });
        settle();
        EXPECT_EQ(pageRequests(test::kPoints, 1), 1u);
        // The page failed: what was loaded stays, and the person and the host hear why.
        EXPECT_EQ(table->numberOfRows(0), 25);
        EXPECT_EQ(text(pointsRow(*table, 9)->referenceNumber), "# 10");
        EXPECT_EQ(ui.toasts(), std::vector<std::string>{"Try later"});
        ASSERT_EQ(hostErrors.size(), 1u);
        EXPECT_EQ(hostErrors[0]->message, "Try later");

        // The second request for page 1 succeeds. It fills rows 10 to 19 with ids 11 to 20, while
        // rows loaded earlier keep theirs.
        ui.prefetchRows(*table, {ui::IndexPath{0, 10}});
        waitFor([&] { return text(pointsRow(*table, 10)->referenceNumber) == "# 11"; });
        EXPECT_EQ(pageRequests(test::kPoints, 1), 2u);
        EXPECT_EQ(text(pointsRow(*table, 0)->referenceNumber), "# 1");
        EXPECT_EQ(text(pointsRow(*table, 19)->referenceNumber), "# 20");
        // Row 20 triggers page 2, which fills the last five rows up to id 25.
        ui.prefetchRows(*table, {ui::IndexPath{0, 20}});
        waitFor([&] { return text(pointsRow(*table, 24)->referenceNumber) == "# 25"; });

        // The vouchers tab shows its own history; switching asks for nothing.
        const auto requestsBefore = server.requests().size();
        const std::string vouchersTitle = " " + Localized::string("vouchers_history");
        const std::string pointsTitle = " " + Localized::string("points_history");
        auto vouchersTab = ui.find<ui::Button>(vouchersTitle);
        auto pointsTab = ui.find<ui::Button>(pointsTitle);
        ASSERT_ACCEPTED(ui.tap(vouchersTitle));
        settle();
        EXPECT_EQ(table->numberOfRows(0), 2);
        EXPECT_EQ(text(voucherRow(*table, 1)->voucherCodeValueLabel), "502");
        EXPECT_TRUE(vouchersTab->isSelected());
        EXPECT_EQ(vouchersTab->backgroundColor(), ui::Color::rgba(1.0, static_cast<double>(0.40964058f), 0.0));
        EXPECT_FALSE(pointsTab->isSelected());
        EXPECT_EQ(pointsTab->backgroundColor(), ui::Color::clear());
        // Tapping the tab that is already selected still reloads the table, shown by the reload
        // count growing.
        const int reloads = table->reloadDataCount();
        ASSERT_ACCEPTED(ui.tap(vouchersTitle));
        settle();
        EXPECT_GT(table->reloadDataCount(), reloads);
        ASSERT_ACCEPTED(ui.tap(pointsTitle));
        settle();
        EXPECT_EQ(table->numberOfRows(0), 25);
        EXPECT_EQ(text(pointsRow(*table, 24)->referenceNumber), "# 25");
        // Both histories were already loaded, so switching tabs either way sends no request.
        EXPECT_EQ(server.requests().size(), requestsBefore);

        // Closing the screen frees it with its view model.
        ASSERT_ACCEPTED(ui.tap("back"));
    }
    settle();
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_TRUE(weakViewModel.expired());
    // Nothing written to the console during the run may contain the customer's mobile number.
    EXPECT_FALSE(console.contains(test::kMobile));
    EXPECT_FALSE(console.contains("2B20100"));
}

TEST_F(PointsScreen, ClosingWhileThePageIsOnItsWayEndsTheOverlayAndFreesTheScreen) {
    // The customer-information reply is delayed one second so the screen can be closed while that
    // request is outstanding.
    server.route("GET", test::kAuthDataPath, [](const RecordedRequest&) {
        FakeReply reply = FakeReply::json(200, "{}");
        reply.delaySeconds = 1.0;
        return reply;
    });
    server.route("GET", test::kPoints, FakeReply::json(200, "{}"));
    server.route("GET", test::kVouchers, FakeReply::json(200, "{}"));
    std::weak_ptr<MyPointsNewViewController> weakScreen;
    {
        auto screen = open();
        weakScreen = screen;
        ASSERT_TRUE(ui.progressVisible());
        // The overlay keeps the customer from tapping; the host closes the screen.
        EXPECT_REFUSED_BECAUSE(ui.tap("back"), "progress overlay");
        host->dismiss(true);
    }
    settle();
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_FALSE(ui.progressVisible());
    // The late replies find nobody and change nothing.
    waitFor([&] { return server.requestCount("GET", test::kAuthDataPath) == 1; });
    ui.pump().runUntil([] { return false; }, 1.5);
    EXPECT_FALSE(ui.progressVisible());
    // The late empty reply must not fill the shared cache.
    EXPECT_FALSE(LoyaltyInfo::shared().customerInfo);
}

TEST_F(PointsScreen, SummaryShowsTheCachedInformationRoundedThenAsItArrives) {
    RazuzSDKConfigurationManager::shared().currency = "USD";
    // Fills the cache before opening, so the screen can show the summary at once and never asks
    // the server for customer information.
    LoyaltyInfo::shared().customerInfo =
        json::decodeText<CustomerLoyaltyInfo>(test::customerInfoJson(1251.5, "125.15", 40).dump());
    server.route("GET", test::kPoints, FakeReply::json(200, "{}"));
    server.route("GET", test::kVouchers, FakeReply::json(200, "{}"));
    // A default style gives clientName a defined value for the cash balance title checked below.
    SDKInitializeModel::shared().style = Style();
    auto screen = open();
    // At start-up: whole points, halves to even, and the launch's currency.
    EXPECT_EQ(text(screen->userTotalPointsLabel), "1252");
    EXPECT_EQ(text(screen->userMonetaryValueLabel), "125.15 USD");
    EXPECT_EQ(text(screen->didaveCashBalanceAmount), "40.00 USD");
    EXPECT_EQ(text(screen->cashBalanceTitle), SDKInitializeModel::shared().style->clientName() + " cash balance");
    EXPECT_EQ(text(screen->pointsLabel), Localized::string("totalPointsTitle"));
    EXPECT_EQ(screen->createVoucherButton.lock()->currentTitle(), Localized::string("create_voucher"));
    settle();
    // Then as the view model publishes it: the balance as it is, the configured currency.
    EXPECT_EQ(text(screen->userTotalPointsLabel), "1251.5");
    EXPECT_EQ(text(screen->userMonetaryValueLabel), "125.15 USD");
    EXPECT_EQ(server.requestCount("GET", test::kAuthDataPath), 0u);
}

TEST_F(PointsScreen, HistoryRowsShowTheirRecords) {
    RazuzSDKConfigurationManager::shared().appLanguage = "ar-eg";  // Arabic words and the records' Arabic names
    RazuzSDKConfigurationManager::shared().currency = "USD";       // each amount names it
    server.route("GET", test::kAuthDataPath, FakeReply::json(200, "{}"));
    // Three records, each missing more than the last. The first is complete. The second has
    // fractional points, a tiny amount and a branch with only an empty English name. The third has
    // no id, points, amount or date.
    server.route("GET", test::kPoints, FakeReply::json(200, R"({"resultCount":3,"loyaltyTransactionModels":[
        {"id":812,"points":120,"amount":12,"transactionDate":1709258700000,
         "transactionStatus":{"nameEn":"Earned","nameAr":"AR-Earned"}},
        {"id":3,"points":0.5,"amount":1e-05,"branch":{"nameEn":""}},
        {"branch":{"nameEn":"Maadi","nameAr":"AR-Maadi"}}]})"));
    // Statuses come in mixed case, with one missing and one unrecognised. The discount types
    // include "Percentage" and the unrecognised "percent".
    server.route("GET", test::kVouchers, FakeReply::json(200, R"({"totalElements":5,"vouchers":[
        {"couponId":55,"status":"active","couponExpiry":1709215620000,"discountType":"Percentage",
         "discountAmount":15,"creationDate":1709258700000},
        {"couponId":56,"status":"Consumed","discountType":"FIXED","discountAmount":20},
        {"status":"EXPIRED","discountAmount":7.25},
        {"couponId":58},
        {"couponId":59,"status":"pending","discountType":"percent","discountAmount":3}]})"));
    auto screen = open();
    auto table = screen->tableView.lock();
    waitFor([&] { return table->numberOfRows(0) == 3 && !screen->viewModel()->isVouchersFetchInProgress; });
    settle();

    // Each row's texts in reading order; a missing status shows nothing and a
    // row without a branch hides both branch labels.
    const std::string dateTitle = "التاريخ والوقت";
    // Missing ids and points show as 0, and the amount 1e-05 rounds to 0.00. A missing date shows
    // as the start of the epoch in UTC. The second row's branch names nothing in Arabic, so no
    // branch labels appear, just as for the first row, which has no branch.
    const std::vector<std::vector<std::string>> pointsRows = {
        {"# 812", "AR-Earned", "120 نقطة = 12.00 USD", dateTitle, "01 03 2024 02:05 AM"},
        {"# 3", "0.5 نقطة = 0.00 USD", dateTitle, "01 01 1970 00:00 AM"},
        {"# 0", "0 نقطة = 0.00 USD", dateTitle, "01 01 1970 00:00 AM", "الفرع", "AR-Maadi"},
    };
    EXPECT_EQ(ui.rowTexts(*table), pointsRows);

    const std::string valueTitle = "القيمة";
    const std::string createdTitle = "تاريخ الإنشاء";
    // Only "Percentage" shows the amount as a percent; "percent" and the others show it in the
    // configured currency. A missing coupon id shows 0. The missing and the "pending" statuses
    // share one text.
    const std::vector<std::vector<std::string>> voucherRows = {
        {"تنتهي في 29 02 2024", "55", valueTitle, "15.0%", createdTitle, "01 03 2024 02:05 AM"},
        {"مستخدمة", "56", valueTitle, "20.00 USD", createdTitle, "01 01 1970 00:00 AM"},
        {"منتهية", "0", valueTitle, "7.25 USD", createdTitle, "01 01 1970 00:00 AM"},
        {"غير متاح", "58", valueTitle, "0.00 USD", createdTitle, "01 01 1970 00:00 AM"},
        {"غير متاح", "59", valueTitle, "3.00 USD", createdTitle, "01 01 1970 00:00 AM"},
    };
    // One background per voucher row in order; the missing and the unrecognised statuses both get
    // white.
    const std::vector<ui::Color> statusColours = {ui::Color::rgb255(249, 237, 233), ui::Color::rgb255(244, 248, 235),
                                                  ui::Color::rgb255(196, 198, 198), ui::Color::white(),
                                                  ui::Color::white()};
    // Arabic tab titles keep the leading space of the English ones.
    ASSERT_ACCEPTED(ui.tap(" سجل القسائم"));
    settle();
    EXPECT_EQ(ui.rowTexts(*table), voucherRows);
    for (size_t i = 0; i < statusColours.size(); ++i) {
        EXPECT_EQ(voucherRow(*table, static_cast<int>(i))->statusView.lock()->backgroundColor(), statusColours[i]) << i;
    }

    // Back on the points tab the cells are reused in another order; each row
    // shows or hides its own branch again.
    ASSERT_ACCEPTED(ui.tap(" سجل النقاط"));
    settle();
    EXPECT_EQ(ui.rowTexts(*table), pointsRows);
}

TEST_F(PointsScreen, ArabicNamesWhenTheLanguageIsArabic) {
    // The Arabic name is given third and the English name fourth, going by what each language
    // shows below.
    LoyaltyTransactionModels item;
    item.transactionStatus = TransactionStatus{1, "E", "AR-Earned", "Earned"};
    item.branch = Branch{"B", "AR-Maadi", "Maadi"};
    const PointsTableViewCellViewModel row(item);
    // No language and en-gb give the English names; ar-eg in any letter case gives the Arabic
    // ones.
    for (const auto& [language, status, branch] :
         std::vector<std::tuple<std::optional<std::string>, std::string, std::string>>{
             {std::nullopt, "Earned", "Maadi"},
             {"en-gb", "Earned", "Maadi"},
             {"ar-eg", "AR-Earned", "AR-Maadi"},
             {"AR-EG", "AR-Earned", "AR-Maadi"}}) {
        RazuzSDKConfigurationManager::shared().appLanguage = language;
        EXPECT_EQ(row.transactionStatusName(), status) << language.value_or("none");
        EXPECT_EQ(row.branchName(), branch) << language.value_or("none");
    }
}

TEST_F(PointsScreen, AHistoryThatCannotBeLoadedIsToldToThePersonAndTheHostNotShownAsEmpty) {
    struct Case {
        const char* name;
        std::string language;
        FakeReply history;  // both histories
        bool platformDown;
        std::string shown;
    };
    // The first two cases answer with the server's own description. The third stops the server so
    // the request is refused, and the person is shown the Arabic connection message.
    const std::vector<Case> cases{
        {"wrong merchant", "en-gb",
         FakeReply::json(404, R"({"statusCode":404,"statusDescription":"No merchant has this code"})"), false,
         "No merchant has this code"},
        {"no loyalty profile", "en-gb",
         FakeReply::json(400, R"({"statusCode":400,"statusDescription":"The customer has no loyalty profile"})"), false,
         "The customer has no loyalty profile"},
        {"platform down, in Arabic", "ar-eg", FakeReply::empty(200), true, "رفض الخادم الاتصال."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Routes and the cache are set anew for each case, so each presentation starts the same
        // way.
        server.route("GET", test::kAuthDataPath, FakeReply::json(200, test::customerInfoJson(10, "1.0", 0).dump()));
        server.route("GET", test::kPoints, c.history);
        server.route("GET", test::kVouchers, c.history);
        // Emptying the cache forces a customer-information request in every case.
        LoyaltyInfo::shared().customerInfo.reset();
        if (c.platformDown) server.stop();
        std::vector<std::shared_ptr<RazuzError>> heard;
        HostScreenCallbacks callbacks;
        callbacks.onError = [&heard](std::shared_ptr<RazuzError> error) { heard.push_back(error); };
        auto customer = std::make_shared<LaunchCustomerModel>("Mona", "m@x.io", test::kMobile, "C1");
        customer->token = "tok-abc";
        // Launches through the host entry point with its own customer, merchant M9, a language and
        // EGP, as an embedding app would. Errors come back through callbacks.onError.
        auto launch = std::make_shared<RazuzLaunchModel>(
            customer, std::make_shared<LaunchMerchantModel>("M9", "R1", "k"), std::nullopt, std::nullopt);
        auto shown =
            presentScreen(host, HostScreens::myPoints, false, launch, server.baseURL(), c.language, "EGP", callbacks);
        auto screen = std::dynamic_pointer_cast<MyPointsNewViewController>(shown);
        ASSERT_TRUE(screen);
        // Waits until both histories and the overlay have finished, whether they failed or not.
        waitFor([&] {
            return !screen->viewModel()->isPointsFetchInProgress && !screen->viewModel()->isVouchersFetchInProgress &&
                   !ui.progressVisible();
        });
        settle();
        // Not an empty history: the person reads why, in their language, and the host hears it.
        EXPECT_EQ(screen->tableView.lock()->numberOfRows(0), 0);
        auto toasts = ui.toasts();
        EXPECT_TRUE(std::find(toasts.begin(), toasts.end(), c.shown) != toasts.end()) << ui.screenText();
        EXPECT_GE(heard.size(), 2u);  // each history that failed
        for (const auto& error : heard) {
            EXPECT_TRUE(error);
        }
        if (c.platformDown) {
            // A stopped server surfaces as a network error rather than a server description.
            EXPECT_EQ(heard.at(0)->networkError, NetworkError::ConnectionRefused);
            // Restarted before the next case, which needs the server again.
            server.restart();
        } else {
            EXPECT_EQ(heard.at(0)->message, c.shown);
        }
        // Each case dismisses its screen so the next presentation starts on a clear host.
        host->dismiss(false);
        settle();
    }
}

}  // namespace
}  // namespace zidedova
