/*
 * Hosts the component's history-with-tabs cell and account-summary cell in a minimal table screen,
 * as an embedding app would, and checks what each cell shows and reports. HostListScreen serves
 * whatever row models the test puts in rows. It dequeues each cell by the model's cellIdentifier
 * and hands the model to the cell's setup. Replacing rows and calling reloadData stands in for the
 * owner answering an event. Each test presents the screen on the fixture's host, settles the main
 * queue, then reads cells through the UI driver.
 */
#include <gtest/gtest.h>

#include "tests/loyalty/screens/LoyaltyScreensFixture.h"
#include "zidedova/loyalty/LoyaltyTexts.h"
#include "zidedova/loyalty/create-voucher/TotalPointsHeader.h"
#include "zidedova/loyalty/create-voucher/TotalPointsTableViewCell.h"
#include "zidedova/loyalty/my-points/MainHistoryTableViewCell.h"
#include "zidedova/loyalty/my-points/PointsTableViewCell.h"
#include "zidedova/loyalty/my-points/VouchersTableViewCell.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/IntrinsicTableView.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {
namespace {

// A host's own screen listing the component's rows that no screen of the
// component lists: the history with its tabs and the account summary.
class HostListScreen : public ui::ViewController, public ui::TableViewDataSource {
public:
    // Both nibs are registered under their own names as reuse identifiers. A row model's
    // cellIdentifier must be one of these two names, or dequeuing has nothing to build.
    void viewDidLoad() override {
        auto made = ui::make<ui::TableView>(view()->bounds());
        for (const char* name : {"MainHistoryTableViewCell", "AccountTotalPointsTableViewCell"}) {
            made->registerNib(ui::Nib(name), name);
        }
        // shared_from_this needs the screen to be owned by a shared_ptr, which make_shared in each
        // test provides. The double cast reaches the data-source base through the concrete type.
        made->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(
            std::static_pointer_cast<HostListScreen>(shared_from_this())));
        view()->addSubview(made);
        table = made;
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows.size()); }
    // Only cells that implement CellConfigurable get setup; any other cell is returned as
    // dequeued.
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override {
        const auto& row = rows[indexPath.row];
        auto cell = tableView.dequeueReusableCell(row->cellIdentifier(), indexPath);
        if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) configurable->setup(row);
        return cell;
    }

    // Read on every data-source call, so new models take effect on the next reloadData without
    // presenting the screen again.
    std::vector<std::shared_ptr<RowViewModel>> rows;
    std::shared_ptr<ui::TableView> table;
};

class HostedCells : public test::LoyaltyScreensTest {};

TEST_F(HostedCells, HistoryTabsCellShowsItsRowsAndReportsTheTappedTab) {
    auto screen = std::make_shared<HostListScreen>();
    // Starts at 2, alongside HistoryMode::vouchersHistory, which the test expects to draw the
    // vouchers tab as selected. Only later changes reach reported.
    Observable<int64_t> selectedTag(2);
    std::vector<int64_t> reported;
    selectedTag.setValueChanged([&](int64_t tag) { reported.push_back(tag); });
    std::vector<std::shared_ptr<RowViewModel>> vouchers;
    // Coupon ids 7, 8 and 9 become rows 0 to 2, so row i shows the code 7 + i.
    for (int64_t id : {7, 8, 9}) {
        Vouchers voucher;
        voucher.couponId = id;
        vouchers.push_back(std::make_shared<VouchersTableViewCellViewModel>(voucher));
    }
    screen->rows = {
        std::make_shared<MainHistoryTableViewCellViewModel>(vouchers, HistoryMode::vouchersHistory, selectedTag)};
    host->present(screen, false);
    settle();

    auto cell = ui.cell<MainHistoryTableViewCell>(*screen->table, ui::IndexPath{0, 0});
    ASSERT_TRUE(cell);
    auto inner = cell->historyTableView.lock();
    ASSERT_EQ(inner->numberOfRows(0), 3);
    for (int i = 0; i < 3; ++i) {
        auto row = ui.cell<VouchersTableViewCell>(*inner, ui::IndexPath{0, i});
        ASSERT_TRUE(row);
        EXPECT_EQ(text(row->voucherCodeValueLabel), std::to_string(7 + i));
    }
    auto points = cell->pointsHistoryTabButton.lock();
    auto voucherTab = cell->vouchersHistoryTabButton.lock();
    EXPECT_TRUE(voucherTab->isSelected());
    EXPECT_EQ(voucherTab->backgroundColor(), tabOrangeColor());
    EXPECT_EQ(voucherTab->tintColor(), ui::Color::white());
    EXPECT_EQ(points->tintColor(), tabOrangeColor());
    // Tab titles carry a leading space, and the taps below must match the title with that space.
    EXPECT_EQ(points->title(ui::ControlState::normal), " " + Localized::string("points_history"));

    // A tap draws the tab and reports it; the rows and the tints wait for the owner.
    ASSERT_ACCEPTED(ui.tap(" " + Localized::string("points_history")));
    settle();
    EXPECT_TRUE(points->isSelected());
    EXPECT_FALSE(voucherTab->isSelected());
    EXPECT_EQ(points->backgroundColor(), tabOrangeColor());
    EXPECT_EQ(voucherTab->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(points->tintColor(), tabOrangeColor());
    // The points tab's tint stays orange and the inner rows stay vouchers. The cell only redraws
    // the selection and publishes tag 1 through the observable.
    EXPECT_EQ(reported, std::vector<int64_t>{1});
    EXPECT_TRUE(ui.cell<VouchersTableViewCell>(*inner, ui::IndexPath{0, 0}));

    // The owner answers with a new row model: points rows, points tab drawn.
    LoyaltyTransactionModels item;
    item.id = 42;
    screen->rows = {std::make_shared<MainHistoryTableViewCellViewModel>(
        std::vector<std::shared_ptr<RowViewModel>>{std::make_shared<PointsTableViewCellViewModel>(item)},
        HistoryMode::pointsHistory, selectedTag)};
    screen->table->reloadData();
    // The cell is fetched again after reloadData because the table may hand back another instance.
    // The old pointers would describe the previous setup.
    cell = ui.cell<MainHistoryTableViewCell>(*screen->table, ui::IndexPath{0, 0});
    inner = cell->historyTableView.lock();
    ASSERT_EQ(inner->numberOfRows(0), 1);
    EXPECT_EQ(text(ui.cell<PointsTableViewCell>(*inner, ui::IndexPath{0, 0})->referenceNumber), "# 42");
    EXPECT_EQ(cell->pointsHistoryTabButton.lock()->tintColor(), ui::Color::white());
}

TEST_F(HostedCells, AccountSummaryShowsTheCachedPointsAndHandsOnTheCreateButton) {
    // Fixes the currency suffix expected in labelAmount.
    RazuzSDKConfigurationManager::shared().currency = "USD";
    auto screen = std::make_shared<HostListScreen>();
    int creates = 0;
    auto row = std::make_shared<AccountTotalPointsCellViewModel>();
    screen->rows = {row};
    host->present(screen, false);
    settle();

    // Before the customer's information is fetched: zeros in the configured currency.
    auto cell = ui.cell<AccountTotalPointsTableViewCell>(*screen->table, ui::IndexPath{0, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(text(cell->labelPointTotal), "0");
    EXPECT_EQ(text(cell->labelAmount), "0.00 USD");
    EXPECT_EQ(cell->createVoucherButton.lock()->currentTitle(), Localized::string("create_voucher"));
    // Without an action the button does nothing.
    ASSERT_ACCEPTED(ui.tap(Localized::string("create_voucher")));

    // The owner sets the row up again once the cache holds the information.
    row->goToCreateVoucher = [&creates] { ++creates; };
    for (const auto& [balance, shown] :
         std::vector<std::pair<double, std::string>>{{99.5, "100"}, {98.5, "98"}, {-2.5, "-2"}, {1e300, "0"}}) {
        LoyaltyInfo::shared().customerInfo =
            json::decodeText<CustomerLoyaltyInfo>(test::customerInfoJson(balance, "12.50", 0).dump());
        screen->table->reloadData();
        cell = ui.cell<AccountTotalPointsTableViewCell>(*screen->table, ui::IndexPath{0, 0});
        EXPECT_EQ(text(cell->labelPointTotal), shown) << balance;
        EXPECT_EQ(text(cell->labelAmount), "12.50 USD");
    }
    ASSERT_ACCEPTED(ui.tap(Localized::string("create_voucher")));
    // The count is one even though the row was set up once per balance. The closure on the row
    // model survives the reloads, and the earlier tap without an action added nothing.
    EXPECT_EQ(creates, 1);

    // The header of a points section colours itself when its layout loads.
    auto views = ui::Nib("TotalPointsHeader").instantiate();
    // The header is expected as the first top-level view of its nib.
    auto header = std::dynamic_pointer_cast<TotalPointsHeader>(views.front());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->baseView.lock()->backgroundColor(), ui::Color::white());
}

}  // namespace
}  // namespace zidedova
