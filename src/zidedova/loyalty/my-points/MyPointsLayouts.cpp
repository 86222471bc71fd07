// The layouts of the points screen and its history rows.

#include <memory>
#include <vector>

#include "zidedova/loyalty/LoyaltyScenes.h"
#include "zidedova/loyalty/my-points/MainHistoryTableViewCell.h"
#include "zidedova/loyalty/my-points/MyPointsNewViewController.h"
#include "zidedova/loyalty/my-points/PointsTableViewCell.h"
#include "zidedova/loyalty/my-points/VouchersTableViewCell.h"
#include "zidedova/platform/ui/ActivityIndicatorView.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/ui-kit/DesignableView.h"
#include "zidedova/ui-kit/IntrinsicTableView.h"
#include "zidedova/ui-kit/Layout.h"

namespace zidedova {

namespace {

using ui::Rect;

// Builds a points history row in code in place of a layout file. A 358-point base sits 16 points
// in from each side of the 390-point cell, with title and value label pairs in rows 24 points
// apart from y 8 to 104. The responder argument is not used.
std::vector<std::shared_ptr<ui::View>> pointsCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<PointsTableViewCell>(Rect(0, 0, 390, 150));
    auto base = ui::make<DesignableView>(Rect(16, 8, 358, 134));
    cell->contentView()->addSubview(base);
    auto indicator = ui::make<ui::ActivityIndicatorView>();
    // The 20-point indicator at (169, 57) is centred in the 358 by 134 base, whose centre is (179,
    // 67).
    indicator->setFrame(Rect(169, 57, 20, 20));
    base->addSubview(indicator);
    cell->baseView = base;
    cell->activityIndicator = indicator;
    cell->referenceNumber = layout::label(*base, Rect(16, 8, 200, 20));
    cell->redeemedTitleLabel = layout::label(*base, Rect(16, 32, 160, 20));
    cell->redeemedValueLabel = layout::label(*base, Rect(180, 32, 170, 20));
    cell->dateTimeTitleLabel = layout::label(*base, Rect(16, 56, 160, 20));
    cell->dateTimeValueLabel = layout::label(*base, Rect(180, 56, 170, 20));
    cell->branchNameTitleLabel = layout::label(*base, Rect(16, 80, 160, 20));
    cell->branchNameValueLabel = layout::label(*base, Rect(180, 80, 170, 20));
    cell->serviceLabel = layout::label(*base, Rect(16, 104, 160, 20));
    cell->serviceValueLabel = layout::label(*base, Rect(180, 104, 170, 20));
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> vouchersCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<VouchersTableViewCell>(Rect(0, 0, 390, 130));
    auto base = ui::make<DesignableView>(Rect(16, 8, 358, 114));
    cell->contentView()->addSubview(base);
    // A status box at the top right of the base holds the status label, inset 4 points across and
    // 2 down.
    auto status = ui::make<DesignableView>(Rect(200, 8, 150, 24));
    base->addSubview(status);
    cell->statusLabel = layout::label(*status, Rect(4, 2, 142, 20));
    auto indicator = ui::make<ui::ActivityIndicatorView>();
    // At (169, 47) the indicator is centred in the 358 by 114 base, whose centre is (179, 57).
    indicator->setFrame(Rect(169, 47, 20, 20));
    base->addSubview(indicator);
    cell->baseView = base;
    cell->statusView = status;
    cell->activityIndicator = indicator;
    cell->voucherCodeValueLabel = layout::label(*base, Rect(16, 8, 170, 20));
    cell->voucherValueLabelTitle = layout::label(*base, Rect(16, 40, 160, 20));
    cell->voucherValueLabelValue = layout::label(*base, Rect(180, 40, 170, 20));
    cell->createdOnTitleLabel = layout::label(*base, Rect(16, 72, 160, 20));
    cell->createdOnValueLabel = layout::label(*base, Rect(180, 72, 170, 20));
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> mainHistoryCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<MainHistoryTableViewCell>(Rect(0, 0, 390, 400));
    auto buttons = ui::make<ui::View>(Rect(16, 8, 358, 45));
    // Both tabs call selectTabAction. Buttons at x 5 and 183, each 170 wide, leave 5 points at
    // each end of the 358-point box and 8 between them.
    auto points = layout::actionButton(cell, Rect(5, 5, 170, 35), &MainHistoryTableViewCell::selectTabAction);
    // selectTab reads these tags: 1 for points and 2 for vouchers.
    points->setTag(1);
    auto vouchers = layout::actionButton(cell, Rect(183, 5, 170, 35), &MainHistoryTableViewCell::selectTabAction);
    vouchers->setTag(2);
    buttons->addSubview(points);
    buttons->addSubview(vouchers);
    // The inner table fills the cell below the 45-point tab box, from y 60 to the cell's 400-point
    // bottom.
    auto table = ui::make<IntrinsicTableView>(Rect(0, 60, 390, 340));
    cell->contentView()->addSubview(buttons);
    cell->contentView()->addSubview(table);
    cell->buttonsBaseView = buttons;
    cell->pointsHistoryTabButton = points;
    cell->vouchersHistoryTabButton = vouchers;
    cell->historyTableView = table;
    return {cell};
}

}  // namespace

// Lays out the points screen by frames taken from the screen bounds. The points box runs from y
// 100 to 270, the cash box from 280 to 350, the tabs from 360 to 405 and the history table from
// 410 to the bottom, each 10 points below the one above.
void loadMyPointsScene(MyPointsNewViewController& controller) {
    auto screen = layout::self<MyPointsNewViewController>(controller);
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    root->setBackgroundColor(ui::Color::white());
    auto back = layout::backButton(
        layout::actionButton(screen, Rect(8, 50, 44, 44), &MyPointsNewViewController::backBtnAction));
    root->addSubview(back);

    auto pointsBox = ui::make<ui::View>(Rect(16, 100, width - 32, 170));
    root->addSubview(pointsBox);
    screen->totalPointsBaseView = pointsBox;
    screen->pointsLabel = layout::label(*pointsBox, Rect(16, 8, width - 64, 22));
    screen->totalPointsLabel = layout::label(*pointsBox, Rect(16, 36, 60, 30));
    screen->userTotalPointsLabel = layout::label(*pointsBox, Rect(80, 36, 120, 30));
    // On a 390-point screen this label starts at 204 and is 138 wide, ending 16 points inside the
    // 358-point box like the other labels.
    screen->userMonetaryValueLabel = layout::label(*pointsBox, Rect(204, 36, width - 252, 30));
    auto description = layout::label(*pointsBox, Rect(16, 70, width - 64, 44));
    // Zero lines lets the description wrap onto as many lines as it needs within its frame.
    description->setNumberOfLines(0);
    screen->headerDescriptionLabel = description;
    auto create = layout::actionButton(screen, Rect(16, 120, width - 64, 40),
                                       &MyPointsNewViewController::createVoucherButtonAction);
    pointsBox->addSubview(create);
    screen->createVoucherButton = create;

    auto cashBox = ui::make<ui::View>(Rect(16, 280, width - 32, 70));
    root->addSubview(cashBox);
    screen->cashBalanceBaseView = cashBox;
    screen->cashBalanceTitle = layout::label(*cashBox, Rect(16, 8, width - 64, 22));
    screen->didaveCashBalanceAmount = layout::label(*cashBox, Rect(16, 36, width - 64, 26));

    auto tabs = ui::make<ui::View>(Rect(16, 360, width - 32, 45));
    root->addSubview(tabs);
    screen->tableViewButtonsBaseView = tabs;
    // The two tabs share the box with three 5-point gaps. On a 390-point screen each tab is (390 -
    // 47) / 2 = 171.5 wide, placed at x 5 and 181.5.
    const double tabWidth = (width - 32 - 15) / 2;
    auto points = layout::actionButton(screen, Rect(5, 5, tabWidth, 35), &MyPointsNewViewController::selectTabAction);
    // Tags 1 and 2 match the ones the history cell's tabs use.
    points->setTag(1);
    auto vouchers =
        layout::actionButton(screen, Rect(10 + tabWidth, 5, tabWidth, 35), &MyPointsNewViewController::selectTabAction);
    vouchers->setTag(2);
    tabs->addSubview(points);
    tabs->addSubview(vouchers);
    screen->pointsHistoryTabButton = points;
    screen->vouchersHistoryTabButton = vouchers;
    screen->pointsHistoryBtnAction = points;

    // The table takes the rest of the screen height, for example 434 points on an 844-point
    // screen.
    auto table = ui::make<ui::TableView>(Rect(0, 410, width, bounds.height() - 410));
    root->addSubview(table);
    screen->tableView = table;
    // The root view is handed to the controller only after every outlet is set.
    screen->setView(root);
}

// Registers the points scene and the three row builders under the names that storyboard and nib
// lookups use; this must run before any of them is loaded.
void registerMyPointsLayouts() {
    ui::Storyboard::registerScene("MyPoints", "MyPointsNewViewController",
                                  [] { return std::make_shared<MyPointsNewViewController>(); });
    ui::Nib::registerNib("PointsTableViewCell", pointsCell);
    ui::Nib::registerNib("VouchersTableViewCell", vouchersCell);
    // This name matches the cellIdentifier that MainHistoryTableViewCell returns.
    ui::Nib::registerNib("MainHistoryTableViewCell", mainHistoryCell);
}

}  // namespace zidedova
