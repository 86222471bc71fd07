/*
 * Exercises LoyaltyViewModel without a screen. Each call to fetchPointsHistory or
 * fetchVouchersHistory asks for the next page. The tests check which page numbers reach the fake
 * server and what the lists, totals, page counters and loading flag become. The fixture scripts
 * replies per page, reads the requested page numbers back from the recorded requests, and runs one
 * page at a time by waiting on isPointsFetchInProgress and then settling. Further tests cover the
 * customer-information cache and the guard against overlapping purchases.
 */
#include <gtest/gtest.h>

#include <map>

#include "tests/loyalty/screens/LoyaltyScreensFixture.h"
#include "zidedova/loyalty/LoyaltyViewModel.h"

namespace zidedova {
namespace {

using test::FakeReply;
using test::RecordedRequest;

// The view model's paging rules against scripted pages: which page each call
// asks for, and what the lists and totals become.
class LoyaltyPaging : public test::LoyaltyScreensTest {
protected:
    // Serves the points history from `pages` (page number -> reply body), 500 for a page not listed.
    void servePoints(std::map<int, std::string> pages) {
        // The map is captured by copy so the route keeps its pages after servePoints returns; a
        // page missing from it answers 500.
        server.route("GET", test::kPoints, [pages](const RecordedRequest& request) {
            auto page = pages.find(test::pageOf(request));
            if (page == pages.end()) return FakeReply::json(500, R"({"statusDescription":"down"})");
            return FakeReply::json(200, page->second);
        });
    }
    std::vector<int> requestedPages(const std::string& path) const {
        std::vector<int> pages;
        for (const auto& request : server.requests()) {
            if (request.path == path) pages.push_back(test::pageOf(request));
        }
        return pages;
    }
    // One call of the next points page, run until its reply is handled.
    void nextPointsPage(LoyaltyViewModel& model) {
        model.fetchPointsHistory();
        waitFor([&] { return !model.isPointsFetchInProgress; });
        settle();
    }
};

TEST_F(LoyaltyPaging, AskingAgainWhileAPageIsOnItsWaySendsNothing) {
    servePoints({{0, test::pointsPageJson(1, 10, 25)}});
    auto model = std::make_shared<LoyaltyViewModel>();
    // isLoading turns true as soon as the request is sent, before any reply.
    model->fetchPointsHistory();
    EXPECT_TRUE(model->isLoading.value());
    // Called while page 0 is in flight, so only one request, for page 0, reaches the server.
    model->fetchPointsHistory();
    waitFor([&] { return !model->isPointsFetchInProgress; });
    settle();
    EXPECT_EQ(requestedPages(test::kPoints), std::vector<int>{0});
    EXPECT_EQ(model->customerPointsHistory.value().size(), 10u);
    EXPECT_EQ(model->pointsHistoryElementsCount, 25);
    // The counter names the next page to ask for: after page 0 it is 1.
    EXPECT_EQ(model->pointsPage, 1);
    EXPECT_FALSE(model->isLoading.value());
}

TEST_F(LoyaltyPaging, EachHistoryStopsOnlyWhenItsTotalIsBelowWhatIsLoaded) {
    // A total equal to what is loaded still asks for the next page.
    servePoints({{0, test::pointsPageJson(1, 10, 25)},
                 {1, test::pointsPageJson(11, 10, 25)},
                 {2, test::pointsPageJson(21, 5, 25)},
                 {3, test::pointsPageJson(0, 0, 25)},
                 {4, test::pointsPageJson(0, 0, 3)}});
    auto model = std::make_shared<LoyaltyViewModel>();
    // Five calls ask for pages 0 to 4. Page 3 brings nothing, but its total of 25 is not below the
    // 25 loaded, so page 4 is still asked for.
    for (int i = 0; i < 5; ++i) nextPointsPage(*model);
    EXPECT_EQ(model->customerPointsHistory.value().size(), 25u);
    // Page 4 brought a total of 3 with 25 loaded: no further page.
    model->fetchPointsHistory();
    settle();
    EXPECT_EQ(requestedPages(test::kPoints), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(model->isPointsFetchInProgress);

    // The voucher history stops on its own total, whatever the points history holds.
    server.route("GET", test::kVouchers,
                 FakeReply::json(200, R"({"totalElements":1,"vouchers":[{"couponId":1},{"couponId":2}]})"));
    model->fetchVouchersHistory();
    waitFor([&] { return !model->isVouchersFetchInProgress; });
    model->fetchVouchersHistory();
    settle();
    EXPECT_EQ(requestedPages(test::kVouchers), std::vector<int>{0});
    EXPECT_EQ(model->customerVouchersHistory.value().size(), 2u);
}

TEST_F(LoyaltyPaging, APageWithoutListOrTotalCountsAsAnEmptyPage) {
    // Page 0 is an empty object; page 1 brings two transactions.
    servePoints({{0, "{}"}, {1, test::pointsPageJson(1, 2, 2)}});
    auto model = std::make_shared<LoyaltyViewModel>();
    nextPointsPage(*model);
    EXPECT_TRUE(model->customerPointsHistory.value().empty());
    EXPECT_EQ(model->pointsHistoryElementsCount, 0);
    // The page counter still advances. With 0 loaded and a total of 0, the total is not below the
    // count, so the next call asks for page 1.
    EXPECT_EQ(model->pointsPage, 1);
    nextPointsPage(*model);
    EXPECT_EQ(requestedPages(test::kPoints), (std::vector<int>{0, 1}));
    EXPECT_EQ(model->customerPointsHistory.value().size(), 2u);
}

TEST_F(LoyaltyPaging, AFailedPageKeepsThePagesLoadedAndIsAskedForAgain) {
    int pageOneCalls = 0;
    server.route("GET", test::kPoints, [&pageOneCalls](const RecordedRequest& request) {
        // Page 0 brings ids 1 to 10 of 15. The first page-1 request fails with 503, and later ones
        // bring ids 11 to 15.
        if (test::pageOf(request) == 0) return FakeReply::json(200, test::pointsPageJson(1, 10, 15));
        if (pageOneCalls++ == 0) return FakeReply::json(503, R"({"statusDescription":"Busy"})");
        return FakeReply::json(200, test::pointsPageJson(11, 5, 15));
    });
    std::vector<std::string> errors;
    auto owner = std::make_shared<LoyaltyViewModel>();
    auto& model = *owner;
    auto subscription = model.error.subscribe(
        [&](const std::shared_ptr<RazuzError>& error) { errors.push_back(error->message.value_or("")); });
    nextPointsPage(model);
    nextPointsPage(model);
    EXPECT_EQ(errors, std::vector<std::string>{"Busy"});
    EXPECT_EQ(model.customerPointsHistory.value().size(), 10u);
    // The failed page leaves the counter at 1, so the next call asks for page 1 again.
    EXPECT_EQ(model.pointsPage, 1);
    EXPECT_EQ(model.pointsHistoryElementsCount, 15);
    EXPECT_FALSE(model.isLoading.value());
    nextPointsPage(model);
    EXPECT_EQ(requestedPages(test::kPoints), (std::vector<int>{0, 1, 1}));
    const auto& list = model.customerPointsHistory.value();
    ASSERT_EQ(list.size(), 15u);
    // Ids 1 to 15 appear in order: the retried page is appended after the kept page with no
    // duplicates.
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].id, static_cast<int64_t>(i + 1));
    subscription.dispose();
}

TEST_F(LoyaltyPaging, CustomerInformationComesFromTheCacheWhileItHoldsIt) {
    server.route("GET", test::kAuthDataPath, FakeReply::json(200, test::customerInfoJson(10, "1", 2).dump()));
    auto first = std::make_shared<LoyaltyViewModel>();
    // With the cache empty this sends a request and raises isLoading.
    first->fetchCustomerInfo();
    EXPECT_TRUE(first->isLoading.value());
    waitFor([&] { return LoyaltyInfo::shared().customerInfo.has_value(); });
    settle();
    EXPECT_EQ(first->customerInfo.value().loyaltyAccount()->balance, 10);

    auto second = std::make_shared<LoyaltyViewModel>();
    // The second model finds the cache filled by the first and answers from it, with no loading
    // and no request.
    second->fetchCustomerInfo();
    EXPECT_FALSE(second->isLoading.value());
    EXPECT_EQ(second->customerInfo.value().loyaltyAccount()->balance, 10);
    EXPECT_EQ(server.requestCount("GET", test::kAuthDataPath), 1u);
}

TEST_F(LoyaltyPaging, APurchaseOnItsWayRefusesAnotherUntilItEnds) {
    int purchases = 0;
    server.route("POST", test::kBuy, [&purchases](const RecordedRequest&) {
        // The first purchase fails and the second succeeds with promo code C1.
        if (purchases++ == 0) return FakeReply::json(500, R"({"statusDescription":"down"})");
        return FakeReply::json(200, test::voucherReplyJson("C1", 0, 5));
    });
    auto model = std::make_shared<LoyaltyViewModel>();
    std::vector<std::string> codes;
    auto subscription = model->voucherSubmitionResponse.subscribe([&](const VoucherSubmitionResponse& reply) {
        codes.push_back(reply.pmtInfoValDataModel.discountInfo.promoCode);
    });
    WalletAccounts account;
    account.accountTypeCode = "LYA";
    ProgramVouchersModel offer;
    offer.id = 3;

    // buyVoucher returns true when it sends a request and false while a purchase is in flight.
    EXPECT_TRUE(model->buyVoucher(offer, account));
    EXPECT_FALSE(model->buyVoucher(offer, account));
    waitFor([&] { return !model->isPurchaseInProgress(); });
    EXPECT_TRUE(model->buyVoucher(offer, account));
    waitFor([&] { return !model->isPurchaseInProgress(); });
    settle();
    EXPECT_EQ(server.requestCount("POST", test::kBuy), 2u);
    // The failed purchase publishes nothing, so only the second reply's code arrives.
    EXPECT_EQ(codes, std::vector<std::string>{"C1"});
    EXPECT_FALSE(model->isLoading.value());
    subscription.dispose();
}

}  // namespace
}  // namespace zidedova
