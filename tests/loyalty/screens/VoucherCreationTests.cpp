/*
 * Drives the voucher-creation screen against a fake platform server. Each test routes the
 * auth-data, points, vouchers, program and buy endpoints to canned replies. It then opens the
 * screen, either from the points screen or straight from its storyboard, and waits until the four
 * offer tiles exist. After that it taps and checks labels, toasts, the requests sent and the
 * pasteboard. The shared LoyaltyInfo cache carries the customer's points between screens: a test
 * either lets a screen fetch them or seeds the cache first. Blocks that hold screens end by going
 * back and then require the weak pointers to have expired, so no screen may outlive its dismissal.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/loyalty/screens/LoyaltyScreensFixture.h"
#include "zidedova/loyalty/create-voucher/CreateVoucherPopUpViewController.h"
#include "zidedova/loyalty/create-voucher/CreateVoucherViewController.h"
#include "zidedova/loyalty/create-voucher/ProgramVouchersCollectionViewCell.h"
#include "zidedova/loyalty/create-voucher/ProgramVouchersTableViewCell.h"
#include "zidedova/loyalty/create-voucher/TotalPointsTableViewCell.h"
#include "zidedova/loyalty/create-voucher/VoucherValuesHeader.h"
#include "zidedova/loyalty/my-points/MyPointsNewViewController.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/IntrinsicTableView.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SelfSizingCollectionView.h"

namespace zidedova {
namespace {

using test::FakeReply;
using test::RecordedRequest;

// Four offers, one per tile. The tile checks below show what each one covers. A purchase voucher
// shows its cash amount, and a percentage discount shows its discount value. A fixed discount
// shows its fractional cashAmount rather than its discountValue. The last offer has a lowercase
// giftType and no point cost, and shows an empty value and 0 points.
const char* kOffers = R"([
    {"id":11,"gift":{"giftType":"PURCHASE_VOUCHER","cashAmount":100,"loyaltyPointCost":500,"customerPrice":100},
     "loyaltyProgram":{"id":7}},
    {"id":12,"gift":{"giftType":"DISCOUNT","discountType":"PERCENTAGE","discountValue":15,"cashAmount":40,
     "loyaltyPointCost":300}},
    {"id":13,"gift":{"giftType":"DISCOUNT","discountType":"FIXED","discountValue":9,"cashAmount":50.5,
     "loyaltyPointCost":200}},
    {"id":14,"gift":{"giftType":"purchase_voucher","cashAmount":70}}])";

// Fixture whose helpers reach a tile through the table row at section 1, row 0, which holds the
// offers collection view. Every helper returns null, or -1 for a count, while that row or its
// collection does not exist yet.
class VoucherCreation : public test::LoyaltyScreensTest {
protected:
    // Built by storyboard id, so the points screen is never shown and never fetches the customer's
    // points. EXPECT rather than ASSERT because the function returns a value. When the cast fails
    // it presents nothing and returns null.
    std::shared_ptr<CreateVoucherViewController> openDirectly() {
        auto screen = std::dynamic_pointer_cast<CreateVoucherViewController>(
            ui::Storyboard("CreateVoucher").instantiateViewController("CreateVoucherViewController"));
        EXPECT_TRUE(screen);
        if (screen) host->present(screen, true);
        return screen;
    }

    // The buy button of tile `item`, found by its title within the tile.
    std::shared_ptr<ui::Button> buyButton(CreateVoucherViewController& screen, int item) {
        // Null while the tile is not laid out; the button is then looked up by its localized title
        // only inside that tile, so another tile's button can't match.
        auto shown = tile(screen, item);
        if (!shown) return nullptr;
        return ui.find<ui::Button>(Localized::string("create_voucher_btn"), shown);
    }

    // The row cell and its collection view are weak references; either may be gone, giving null.
    std::shared_ptr<SelfSizingCollectionView> tiles(CreateVoucherViewController& screen) {
        auto table = screen.tableView.lock();
        auto row = ui.cell<ProgramVouchersTableViewCell>(*table, ui::IndexPath{1, 0});
        return row ? row->collectionView.lock() : nullptr;
    }
    // Null both when the collection has no cell at that item and when the cell is of another type.
    std::shared_ptr<ProgramVouchersCollectionViewCell> tile(CreateVoucherViewController& screen, int item) {
        auto collection = tiles(screen);
        if (!collection) return nullptr;
        return std::dynamic_pointer_cast<ProgramVouchersCollectionViewCell>(
            collection->cellForItem(ui::IndexPath{0, item}));
    }
    // -1 keeps "no collection yet" apart from an empty one, so a wait for exactly 4 keeps waiting,
    // while a failed offers call reads 0.
    int tileCount(CreateVoucherViewController& screen) {
        auto collection = tiles(screen);
        return collection ? collection->numberOfItems(0) : -1;
    }
    // Counts toasts whose text equals the argument exactly, so repeated messages can be told from
    // a single one.
    size_t toastCount(const std::string& text) const {
        auto shown = ui.toasts();
        return static_cast<size_t>(std::count(shown.begin(), shown.end(), text));
    }
};

// Opens the screen from the points screen and buys one offer. It checks that a second tap during
// the purchase sends nothing, that the points are refetched and shown, and that the code is
// copied. Finally it checks that every screen is released after going back.
TEST_F(VoucherCreation, BuysAnOfferOnceAndShowsItsCodeToCopy) {
    // The customer's points as the server holds them: 598.5, then 98.5 once the voucher is bought.
    int authReplies = 0;
    // The counter is captured by reference and post-incremented. The first call sees 0 and answers
    // 598.5; every later call answers 98.5.
    server.route("GET", test::kAuthDataPath, [&authReplies](const RecordedRequest&) {
        const bool spent = authReplies++ > 0;
        return FakeReply::json(200, test::customerInfoJson(spent ? 98.5 : 598.5, spent ? "9.85" : "59.85", 0).dump());
    });
    server.route("GET", test::kPoints, FakeReply::json(200, "{}"));
    server.route("GET", test::kVouchers, FakeReply::json(200, "{}"));
    server.route("GET", test::kProgram, FakeReply::json(200, kOffers));
    server.route("POST", test::kBuy, FakeReply::json(200, test::voucherReplyJson("SAVE15", 1709258700000, 100)));

    // Held outside the block so that, once the strong pointers go out of scope, expiry proves the
    // screens were released.
    std::weak_ptr<MyPointsNewViewController> weakPoints;
    std::weak_ptr<CreateVoucherViewController> weakScreen;
    std::weak_ptr<CreateVoucherPopUpViewController> weakPopUp;
    {
        auto points = std::dynamic_pointer_cast<MyPointsNewViewController>(
            ui::Storyboard("MyPoints").instantiateViewController("MyPointsNewViewController"));
        host->present(points, true);
        weakPoints = points;
        // The points screen fills the cache first; the create-voucher screen then reads its
        // summary from that cache.
        waitFor([&] { return LoyaltyInfo::shared().customerInfo.has_value(); });
        settle();
        ASSERT_ACCEPTED(ui.tap(Localized::string("create_voucher")));
        auto screen = ui.top<CreateVoucherViewController>();
        ASSERT_TRUE(screen);
        weakScreen = screen;
        // The tiles arrive asynchronously from the program call; tileCount reads -1 until the
        // collection exists.
        waitFor([&] { return tileCount(*screen) == 4; });
        settle();
        EXPECT_FALSE(ui.progressVisible());
        EXPECT_EQ(text(screen->labelHeader), Localized::string("create_voucher"));

        // The points summary comes from the loyalty cache, rounded halves to even.
        auto table = screen->tableView.lock();
        auto summary = ui.cell<TotalPointsTableViewCell>(*table, ui::IndexPath{0, 0});
        ASSERT_TRUE(summary);
        EXPECT_EQ(text(summary->pointsLabel), "598");
        EXPECT_EQ(text(summary->monetaryValueLabel), "59.85 EGP");
        EXPECT_EQ(text(summary->totalPointsTitle), Localized::string("totalPointsTitle"));
        EXPECT_EQ(text(summary->totalPointsDescription), Localized::string("totalPointsDescription"));
        // Section 0 (the summary) has no header and a zero height; only section 1 carries the
        // values header, 100 high.
        EXPECT_FALSE(table->headerView(0));
        EXPECT_EQ(table->headerHeight(0), 0);
        auto header = std::dynamic_pointer_cast<VoucherValuesHeader>(table->headerView(1));
        ASSERT_TRUE(header);
        EXPECT_EQ(text(header->labelHeader), Localized::string("voucherValues"));
        EXPECT_EQ(table->headerHeight(1), 100);

        // Each tile: what the offer is worth and what it costs.
        const std::string forPoints = Localized::string("forPoints");
        const std::string pointsWord = Localized::string("Points");
        // Value and cost text per tile, in tile order: 100 becomes "100.00 EGP" (two decimals) and
        // 15 becomes "15.0% OFF" (one decimal). An offer without loyaltyPointCost reads " 0 ".
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"100.00 EGP", forPoints + " 500 " + pointsWord},
            {"15.0% OFF", forPoints + " 300 " + pointsWord},
            {"50.50 EGP", forPoints + " 200 " + pointsWord},
            {"", forPoints + " 0 " + pointsWord},
        };
        for (int i = 0; i < 4; ++i) {
            // Tags any failure with the tile index, so a wrong tile is named in the output.
            SCOPED_TRACE(i);
            auto shown = tile(*screen, i);
            ASSERT_TRUE(shown);
            EXPECT_EQ(text(shown->cashAmountLabel), expected[i].first);
            EXPECT_EQ(text(shown->loyaltyPointCostLabel), expected[i].second);
            EXPECT_EQ(shown->createVoucherBtn.lock()->currentTitle(), Localized::string("create_voucher_btn"));
        }

        // A second tap while the purchase is on its way buys nothing more.
        // The platform holds the purchase's reply until the second tap, however slow the machine.
        auto buy = buyButton(*screen, 0);
        server.hold();
        ASSERT_ACCEPTED(ui.tap(buy));
        // Refused because the progress overlay now covers the button; the refusal is why exactly
        // one POST is counted below.
        EXPECT_REFUSED_BECAUSE(ui.tap(buy), "progress overlay");
        server.goOn();
        waitFor([&] { return static_cast<bool>(ui.top<CreateVoucherPopUpViewController>()); });
        settle();
        EXPECT_EQ(server.requestCount("POST", test::kBuy), 1u);
        nlohmann::ordered_json body;
        // Keeps the body of the last buy request; with one request this is the purchase of tile 0.
        for (const auto& sent : server.requests()) {
            if (sent.path == test::kBuy) body = sent.jsonBody();
        }
        // Dumped as JSON, the number 11 reads "11" but a string would read with quotes, so this
        // also checks the id's type.
        EXPECT_EQ(body.value("offerId", nlohmann::ordered_json()).dump(), "11");

        auto popUp = ui.top<CreateVoucherPopUpViewController>();
        weakPopUp = popUp;
        EXPECT_EQ(text(popUp->labelHeader), "Offer Value");
        EXPECT_EQ(text(popUp->labelDate), "1 March, 2024 | 2:05 AM");
        EXPECT_EQ(text(popUp->labelBody),
                  "Hi Mona, enjoy 100.00 EGP OFF, valid till end of this week, Add this code \u201CSAVE15\u201D while "
                  "checking out");
        auto copy = popUp->copyCodeButton.lock();
        EXPECT_EQ(copy->currentTitle(), "Copy Code");
        // The points changed: they are asked for again, without the overlay, and the summary follows.
        waitFor([&] { return LoyaltyInfo::shared().customerInfo.has_value(); });
        settle();
        // Two fetches in all: the points screen's first one and the one after the purchase.
        EXPECT_EQ(server.requestCount("GET", test::kAuthDataPath), 2u);
        EXPECT_FALSE(ui.progressVisible());
        summary = ui.cell<TotalPointsTableViewCell>(*table, ui::IndexPath{0, 0});
        ASSERT_TRUE(summary);
        // 98.5 shows as 98, as 598.5 showed as 598 above.
        EXPECT_EQ(text(summary->pointsLabel), "98");
        EXPECT_EQ(text(summary->monetaryValueLabel), "9.85 EGP");

        ASSERT_ACCEPTED(ui.tap("Copy Code"));
        ASSERT_ACCEPTED(ui.tap("Copy Code"));
        // Copied twice; the pasteboard holds only the code, without the surrounding quotes shown
        // in the body.
        EXPECT_EQ(ui.pasteboard(), "SAVE15");
        // Copied twice is one message, kept on screen.
        EXPECT_EQ(toastCount(Localized::string("copied_to_clipboard")), 1u);
        // Copying does not close the pop-up.
        EXPECT_EQ(ui.top<CreateVoucherPopUpViewController>(), popUp);

        // Buttons appear in brackets in screenText; streaming it out on failure shows what was on
        // screen instead.
        EXPECT_NE(ui.screenText().find("[Close]"), std::string::npos) << ui.screenText();
        ASSERT_ACCEPTED(ui.tap("Close"));
        settle();
        EXPECT_EQ(ui.top<CreateVoucherViewController>(), screen);
        ASSERT_ACCEPTED(ui.tap("back"));
        settle();
        EXPECT_EQ(ui.top<MyPointsNewViewController>(), points);
        // Back on the points screen its summary shows the points left.
        EXPECT_EQ(text(points->userTotalPointsLabel), "98.5");
        EXPECT_EQ(text(points->userMonetaryValueLabel), "9.85 EGP");
        // Still two: returning to the points screen triggered no further fetch.
        EXPECT_EQ(server.requestCount("GET", test::kAuthDataPath), 2u);
        ASSERT_ACCEPTED(ui.tap("back"));
    }
    // Lets four seconds of the test clock pass so that delayed work from the dismissals has run
    // before release is checked.
    ui.advance(4);
    settle();
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_TRUE(weakPopUp.expired());
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_TRUE(weakPoints.expired());
    EXPECT_EQ(server.requestCount("POST", test::kBuy), 1u);
}

TEST_F(VoucherCreation, APercentageVoucherReadsAsAPercentageInThePersonsLanguage) {
    // Switches the app language, so the pop-up's texts, its button titles and the back title all
    // come out in Arabic.
    RazuzSDKConfigurationManager::shared().appLanguage = "ar-eg";
    server.route("GET", test::kAuthDataPath, FakeReply::json(200, test::customerInfoJson(598.5, "59.85", 0).dump()));
    server.route("GET", test::kProgram, FakeReply::json(200, kOffers));
    server.route("POST", test::kBuy, FakeReply::json(200, test::voucherReplyJson("SAVE15", 1709258700000, 15)));
    std::weak_ptr<CreateVoucherViewController> weakScreen;
    {
        auto screen = openDirectly();
        weakScreen = screen;
        // No points screen fetched the cache here, so the wait also needs the screen's own fetch
        // to have finished.
        waitFor([&] { return tileCount(*screen) == 4 && LoyaltyInfo::shared().customerInfo.has_value(); });
        settle();
        // Tile 1 is the percentage offer; with a reply value of 15 the body speaks of a 15%
        // discount.
        ASSERT_ACCEPTED(ui.tap(buyButton(*screen, 1)));
        waitFor([&] { return static_cast<bool>(ui.top<CreateVoucherPopUpViewController>()); });
        settle();
        auto popUp = ui.top<CreateVoucherPopUpViewController>();
        EXPECT_EQ(text(popUp->labelHeader), "قيمة العرض");
        EXPECT_EQ(text(popUp->labelDate), "1 مارس, 2024 | 2:05 ص");
        EXPECT_EQ(text(popUp->labelBody),
                  "مرحبًا Mona، استمتع بخصم 15% صالح حتى نهاية هذا الأسبوع. أضف هذا الكود \u201CSAVE15\u201D عند "
                  "الدفع");
        EXPECT_NE(ui.screenText().find("[إغلاق]"), std::string::npos) << ui.screenText();
        ASSERT_ACCEPTED(ui.tap("إغلاق"));
        settle();
        EXPECT_EQ(ui.top<CreateVoucherViewController>(), screen);
        ASSERT_ACCEPTED(ui.tap("رجوع"));
    }
    ui.advance(4);
    settle();
    EXPECT_TRUE(weakScreen.expired());
}

// Without a loyalty account in the cache, the buy tap is answered locally and never reaches the
// server.
TEST_F(VoucherCreation, WithoutTheCustomersPointsAccountATapSendsNothing) {
    server.route("GET", test::kAuthDataPath, FakeReply::json(500, R"({"statusDescription":"Customer unknown"})"));
    server.route("GET", test::kProgram, FakeReply::json(200, kOffers));
    std::weak_ptr<CreateVoucherViewController> weakScreen;
    {
        auto screen = openDirectly();
        weakScreen = screen;
        // The 500 reply surfaces both as a toast of its statusDescription and as one error handed
        // to the host.
        waitFor([&] { return tileCount(*screen) == 4 && !hostErrors.empty(); });
        settle();
        EXPECT_EQ(toastCount("Customer unknown"), 1u);
        ASSERT_EQ(hostErrors.size(), 1u);
        EXPECT_EQ(hostErrors.front()->message, "Customer unknown");

        ASSERT_ACCEPTED(ui.tap(buyButton(*screen, 1)));
        settle();
        // The screen checks the cache before buying: with no account it shows this toast and sends
        // no POST.
        EXPECT_EQ(toastCount("Loyalty Account Not Found"), 1u);
        EXPECT_EQ(server.requestCount("POST", test::kBuy), 0u);
        ASSERT_ACCEPTED(ui.tap("back"));
    }
    settle();
    EXPECT_TRUE(weakScreen.expired());
}

// A failed program call must still leave the screen usable, with an empty collection and no
// overlay left showing.
TEST_F(VoucherCreation, AFailedOffersCallLeavesNoTiles) {
    server.route("GET", test::kAuthDataPath, FakeReply::json(200, "{}"));
    server.route("GET", test::kProgram, FakeReply::json(502, R"({"statusDescription":"Offers down"})"));
    auto screen = openDirectly();
    waitFor([&] { return !hostErrors.empty(); });
    settle();
    // 0, not -1: the collection exists but has no items.
    EXPECT_EQ(tileCount(*screen), 0);
    EXPECT_EQ(toastCount("Offers down"), 1u);
    // The summary row is built even though the offers failed.
    EXPECT_TRUE(ui.cell<TotalPointsTableViewCell>(*screen->tableView.lock(), ui::IndexPath{0, 0}));
    EXPECT_FALSE(ui.progressVisible());
}

// Seeds the cache with 700 points, so the screen has an account without fetching; the auth route's
// 500 is seen only after a purchase.
TEST_F(VoucherCreation, AFailedPurchaseAndAReplyWithoutCodeShowNoPopUp) {
    LoyaltyInfo::shared().customerInfo =
        json::decodeText<CustomerLoyaltyInfo>(test::customerInfoJson(700, "70", 0).dump());
    server.route("GET", test::kProgram, FakeReply::json(200, kOffers));
    server.route("GET", test::kAuthDataPath, FakeReply::json(200, test::customerInfoJson(500, "50", 0).dump()));
    int purchases = 0;
    // The first purchase is refused with 400; every later one succeeds with an empty code.
    server.route("POST", test::kBuy, [&purchases](const RecordedRequest&) {
        if (purchases++ == 0) return FakeReply::json(400, R"({"statusDescription":"Not enough points"})");
        return FakeReply::json(200, test::voucherReplyJson("", 0, 10));
    });
    auto screen = openDirectly();
    waitFor([&] { return tileCount(*screen) == 4; });
    settle();

    ASSERT_ACCEPTED(ui.tap(buyButton(*screen, 2)));
    waitFor([&] { return !hostErrors.empty(); });
    settle();
    EXPECT_EQ(toastCount("Not enough points"), 1u);
    // A refused purchase keeps the cached account.
    EXPECT_TRUE(LoyaltyInfo::shared().customerInfo);

    // The failure ended the purchase: the next tap buys again.
    ASSERT_ACCEPTED(ui.tap(buyButton(*screen, 2)));
    // A successful reply with an empty code shows this toast instead of a pop-up.
    waitFor([&] { return toastCount("Couldn't get coupon code") == 1; });
    settle();
    EXPECT_EQ(server.requestCount("POST", test::kBuy), 2u);
    EXPECT_EQ(ui.top<CreateVoucherViewController>(), screen);
    // Points were spent all the same: the figures are asked for again.
    waitFor([&] { return LoyaltyInfo::shared().customerInfo.has_value(); });
    settle();
    // A single fetch, made only after the second purchase, because the seeded cache meant no fetch
    // on opening.
    EXPECT_EQ(server.requestCount("GET", test::kAuthDataPath), 1u);
    // 500 comes from the refetch and replaces the seeded 700.
    EXPECT_EQ(LoyaltyInfo::shared().customerInfo->loyaltyAccount()->balance, 500.0);
    // Still one: the empty-code case is a toast, not an error handed to the host.
    EXPECT_EQ(hostErrors.size(), 1u);
}

TEST_F(VoucherCreation, ThePlatformsMoneyValueAndCodeAreShownAndCopiedAsText) {
    // Control characters, an override that makes a text read backwards, and 50 KB.
    const std::string hostileValue = "59.85\n\u202eTOTAL\u202c\x07";
    const std::string longCode(50 * 1024, 'C');
    // code is what the server sends, shownCode what the pop-up body must contain, copied what the
    // pasteboard must hold.
    struct Case {
        std::string code, shownCode, copied;
    };
    // The first case strips bidi marks and control characters and turns CR LF into one space. The
    // second cuts a 50 KB code for display to kDisplayedTextCharacters - 1 characters plus an
    // ellipsis, yet copies it whole.
    for (const auto& c : std::vector<Case>{
             {"SAVE\u202e51\u202c\r\nEVIL\x07", "SAVE51 EVIL", "SAVE51 EVIL"},
             {longCode, std::string(foundation::kDisplayedTextCharacters - 1, 'C') + "\u2026", longCode},
         }) {
        // Only the first 20 characters go into the trace, keeping the 50 KB code out of failure
        // output.
        SCOPED_TRACE(c.shownCode.substr(0, 20));
        // Cleared so that each case starts empty and the points screen fetches the hostile value
        // again.
        LoyaltyInfo::shared().customerInfo.reset();
        server.route("GET", test::kAuthDataPath, FakeReply::json(200, test::customerInfoJson(598.5, hostileValue, 0).dump()));
        server.route("GET", test::kPoints, FakeReply::json(200, "{}"));
        server.route("GET", test::kVouchers, FakeReply::json(200, "{}"));
        server.route("GET", test::kProgram, FakeReply::json(200, kOffers));
        server.route("POST", test::kBuy, FakeReply::json(200, test::voucherReplyJson(c.code, 1709258700000, 100)));
        std::weak_ptr<MyPointsNewViewController> weakPoints;
        {
            auto points = std::dynamic_pointer_cast<MyPointsNewViewController>(
                ui::Storyboard("MyPoints").instantiateViewController("MyPointsNewViewController"));
            host->present(points, true);
            weakPoints = points;
            waitFor([&] { return LoyaltyInfo::shared().customerInfo.has_value(); });
            settle();
            // The newline and the override become a space or vanish and the bell is dropped,
            // giving one line of plain text.
            EXPECT_EQ(text(points->userMonetaryValueLabel), "59.85 TOTAL EGP");

            ASSERT_ACCEPTED(ui.tap(Localized::string("create_voucher")));
            auto screen = ui.top<CreateVoucherViewController>();
            ASSERT_TRUE(screen);
            waitFor([&] { return tileCount(*screen) == 4; });
            settle();
            auto summary = ui.cell<TotalPointsTableViewCell>(*screen->tableView.lock(), ui::IndexPath{0, 0});
            ASSERT_TRUE(summary);
            EXPECT_EQ(text(summary->monetaryValueLabel), "59.85 TOTAL EGP");

            ASSERT_ACCEPTED(ui.tap(buyButton(*screen, 0)));
            waitFor([&] { return static_cast<bool>(ui.top<CreateVoucherPopUpViewController>()); });
            settle();
            auto popUp = ui.top<CreateVoucherPopUpViewController>();
            EXPECT_EQ(text(popUp->labelBody),
                      "Hi Mona, enjoy 100.00 EGP OFF, valid till end of this week, Add this code "
                      "\u201C" +
                          c.shownCode + "\u201D while checking out");
            ASSERT_ACCEPTED(ui.tap("Copy Code"));
            EXPECT_EQ(ui.pasteboard(), c.copied);
            ASSERT_ACCEPTED(ui.tap("Close"));
            settle();
            ASSERT_ACCEPTED(ui.tap("back"));
            // The next back tap waits until no overlay is shown, since an overlay refuses taps as
            // the double-tap check above shows.
            waitFor([&] { return !ui.progressVisible(); });
            settle();
            ASSERT_ACCEPTED(ui.tap("back"));
        }
        ui.advance(4);
        settle();
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_TRUE(weakPoints.expired());
    }
}

}  // namespace
}  // namespace zidedova
