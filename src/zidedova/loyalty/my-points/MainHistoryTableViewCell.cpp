/*
 * Drives a history cell that holds two tab buttons and an inner table of points or voucher rows.
 * awakeFromNib registers both row layouts and makes the cell the inner table's data source and
 * delegate. setup stores the row model, redraws the tabs from its historyMode, then reloads the
 * table. Every inner row uses the same layout, chosen by historyMode, and is set up from the
 * matching entry of historyItems. A tab tap only redraws the buttons and writes the tag into
 * selectedTabTag.
 */
#include "zidedova/loyalty/my-points/MainHistoryTableViewCell.h"

#include "zidedova/loyalty/LoyaltyTexts.h"
#include "zidedova/loyalty/my-points/PointsTableViewCell.h"
#include "zidedova/loyalty/my-points/VouchersTableViewCell.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/ui-kit/IntrinsicTableView.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

namespace {

// The chosen tab: selected, orange behind a white title; the other clear with an orange tint.
void drawSelectedTab(ui::Button& chosen, ui::Button& other, bool tints) {
    chosen.setSelected(true);
    chosen.setBackgroundColor(tabOrangeColor());
    other.setSelected(false);
    other.setBackgroundColor(ui::Color::clear());
    // With tints false, the tint colours stay as an earlier call left them.
    if (tints) {
        chosen.setTintColor(ui::Color::white());
        other.setTintColor(tabOrangeColor());
    }
}

}  // namespace

void MainHistoryTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    auto table = historyTableView.lock();
    if (!table) return;
    // Both row layouts must be registered before the first reload, since cellForRowAt may dequeue
    // either one.
    table->registerNib(ui::Nib(PointsTableViewCell::cellIdentifier()), PointsTableViewCell::cellIdentifier());
    table->registerNib(ui::Nib(VouchersTableViewCell::cellIdentifier()), VouchersTableViewCell::cellIdentifier());
    auto self = std::static_pointer_cast<MainHistoryTableViewCell>(shared_from_this());
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    // Rows size themselves from their content, with 70 points as the estimate before they are
    // measured.
    table->setRowHeight(ui::automaticDimension);
    table->setEstimatedRowHeight(70);
}

void MainHistoryTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<MainHistoryTableViewCellViewModel>(row);
    if (!model) return;
    viewModel = std::move(model);
    setupTabs();
}

void MainHistoryTableViewCell::setupTabs() {
    auto points = pointsHistoryTabButton.lock();
    auto vouchers = vouchersHistoryTabButton.lock();
    if (!points || !vouchers) return;
    points->setAdjustsImageWhenHighlighted(false);
    vouchers->setAdjustsImageWhenHighlighted(false);
    points->setTitle(tabTitle("points_history"), ui::ControlState::normal);
    vouchers->setTitle(tabTitle("vouchers_history"), ui::ControlState::normal);
    // 22.5 and 17.5 are half of the 45-point base height and the 35-point button height from the
    // layout, which rounds their ends fully.
    if (auto base = buttonsBaseView.lock()) base->layer().cornerRadius = 22.5;
    vouchers->layer().cornerRadius = 17.5;
    points->layer().cornerRadius = 17.5;
    for (const auto& button : {points, vouchers}) {
        button->setTitleColor(ui::Color::white(), ui::ControlState::selected);
        button->setTitleColor(tabOrangeColor(), ui::ControlState::normal);
    }
    // Any mode other than vouchersHistory, or no row model at all, selects the points tab.
    if (viewModel && viewModel->historyMode == HistoryMode::vouchersHistory) {
        drawSelectedTab(*vouchers, *points, true);
    } else {
        drawSelectedTab(*points, *vouchers, true);
    }
    if (auto table = historyTableView.lock()) table->reloadData();
}

void MainHistoryTableViewCell::selectTabAction(ui::Control& sender) { selectTab(sender); }

void MainHistoryTableViewCell::selectTab(ui::Control& sender) {
    // Without a row model there is nothing to report the tab to.
    if (!viewModel) return;
    auto points = pointsHistoryTabButton.lock();
    auto vouchers = vouchersHistoryTabButton.lock();
    if (points && vouchers) {
        // Tag 1 is the points tab; any other tag, such as the vouchers tab's 2, selects the
        // vouchers tab.
        if (sender.tag() == 1) {
            drawSelectedTab(*points, *vouchers, false);
        } else {
            drawSelectedTab(*vouchers, *points, false);
        }
    }
    // The tag is published even if the buttons are gone; historyMode and the table stay unchanged
    // here.
    viewModel->selectedTabTag.setValue(sender.tag());
}

int MainHistoryTableViewCell::numberOfRowsInSection(ui::TableView&, int) {
    return viewModel ? static_cast<int>(viewModel->historyItems.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> MainHistoryTableViewCell::cellForRowAt(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    // Without a row model, the points layout is dequeued.
    const bool vouchers = viewModel && viewModel->historyMode == HistoryMode::vouchersHistory;
    auto cell = table.dequeueReusableCell(
        vouchers ? VouchersTableViewCell::cellIdentifier() : PointsTableViewCell::cellIdentifier(), indexPath);
    // Past the end of historyItems, or with no model, the cell is returned unconfigured.
    if (!cell || !viewModel || indexPath.row >= static_cast<int>(viewModel->historyItems.size())) return cell;
    if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) {
        configurable->setup(viewModel->historyItems[indexPath.row]);
    }
    return cell;
}

double MainHistoryTableViewCell::heightForRowAt(ui::TableView&, const ui::IndexPath&) { return ui::automaticDimension; }

void MainHistoryTableViewCell::didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Clears the highlight at once without animation; selecting a row has no other effect.
    table.deselectRow(indexPath, false);
}

}  // namespace zidedova
