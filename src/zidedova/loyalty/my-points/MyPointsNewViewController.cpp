/*
 * Drives the loyalty summary screen. On load it asks the view model for customer info and the
 * first pages of both histories, then styles the cash and points cards and the two tabs. It then
 * subscribes to the model, so later changes redraw the summary or reload the table. The row count
 * comes from the model's reported totals rather than from what has arrived, so rows past the
 * loaded data are drawn as loading cells, and prefetching them asks the model for the next page.
 * setupTableView and bindViewModel call shared_from_this, so the controller must already be owned
 * by a shared_ptr.
 */
#include "zidedova/loyalty/my-points/MyPointsNewViewController.h"

#include <algorithm>
#include <limits>

#include "zidedova/core/AmountText.h"
#include "zidedova/loyalty/LoyaltyScenes.h"
#include "zidedova/loyalty/LoyaltyTexts.h"
#include "zidedova/loyalty/LoyaltyViewModel.h"
#include "zidedova/loyalty/create-voucher/CreateVoucherViewController.h"
#include "zidedova/loyalty/my-points/PointsTableViewCell.h"
#include "zidedova/loyalty/my-points/VouchersTableViewCell.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ScreenBindings.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

namespace {

using ui::setText;

// Shows zero when there is no cash balance account or its balance is missing, rather than leaving
// the label empty.
std::string cashBalanceText(const CustomerLoyaltyInfo& info) {
    auto account = info.cashBalanceAccount();
    return amountWithCurrency(account ? account->balance.value_or(0) : 0);
}

}  // namespace

// Creates the model on first call; every method here reaches the model through this call, so
// whichever runs first, usually viewDidLoad, creates it.
const std::shared_ptr<LoyaltyViewModel>& MyPointsNewViewController::viewModel() {
    if (!viewModel_) viewModel_ = std::make_shared<LoyaltyViewModel>();
    return viewModel_;
}

void MyPointsNewViewController::loadView() { loadMyPointsScene(*this); }

// The fetches start before any setup, so the setup methods draw whatever the model already holds.
// bindViewModel comes last, so the callbacks it installs redraw labels and table when the
// responses land.
void MyPointsNewViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const auto& model = viewModel();
    model->fetchCustomerInfo();
    model->fetchPointsHistory();
    model->fetchVouchersHistory();
    setupCashBalance();
    setupTotalPoints();
    setupHistoryTabs();
    setupTableView();
    bindViewModel();
}

void MyPointsNewViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The first appearance follows viewDidLoad, which has just fetched customer info, so only
    // later appearances, such as returning from the voucher screen, fetch it again.
    if (hasAppeared_) viewModel()->fetchCustomerInfo();
    hasAppeared_ = true;
}

void MyPointsNewViewController::backBtnAction() { dismissOrPop(); }

void MyPointsNewViewController::createVoucherButtonAction() { openCreateVoucher(); }

void MyPointsNewViewController::setupCashBalance() {
    if (auto box = cashBalanceBaseView.lock()) box->layer().cornerRadius = 30;
    updateCashBalance();
    std::string clientName;
    if (const auto& style = SDKInitializeModel::shared().style) clientName = style->clientName();
    // Without a configured style the client name stays empty and the title is formatted around an
    // empty name.
    setText(cashBalanceTitle, Localized::format("%@ cash balance", {clientName}));
}

void MyPointsNewViewController::updateCashBalance() {
    // Reads the model's current customer info, so it shows whatever was last loaded, or zero
    // before anything arrives.
    setText(didaveCashBalanceAmount, cashBalanceText(viewModel()->customerInfo.value()));
}

void MyPointsNewViewController::setupTotalPoints() {
    if (auto box = totalPointsBaseView.lock()) box->layer().cornerRadius = 30;
    const auto account = viewModel()->customerInfo.value().loyaltyAccount();
    setText(pointsLabel, Localized::string("totalPointsTitle"));
    setText(headerDescriptionLabel, Localized::string("make_use_of_your_points_in_your_in_store_purchases"));
    if (auto button = createVoucherButton.lock()) {
        button->setTitle(Localized::string("create_voucher"), ui::ControlState::normal);
    }
    setText(userTotalPointsLabel, pointsText(account));
    if (auto label = userMonetaryValueLabel.lock()) {
        label->setText(moneyText(account, configuredCurrency()));
        label->setTextColor(customDarkTextColor());
    }
}

void MyPointsNewViewController::setupHistoryTabs() {
    if (auto base = tableViewButtonsBaseView.lock()) {
        base->layer().cornerRadius = 22.5;
        base->setClipsToBounds(true);
    }
    // Both tabs get the same styling, and a tab whose outlet is gone is skipped. A title colour is
    // set for each state, so toggling selected in drawSelectedTab switches the text colour without
    // setting it again.
    for (const auto& weak : {pointsHistoryTabButton, vouchersHistoryTabButton}) {
        auto button = weak.lock();
        if (!button) continue;
        button->layer().cornerRadius = 17.5;
        button->setClipsToBounds(true);
        button->setAdjustsImageWhenHighlighted(false);
        button->setTitleColor(ui::Color::white(), ui::ControlState::selected);
        button->setTitleColor(tabOrangeColor(), ui::ControlState::normal);
    }
    if (auto button = pointsHistoryTabButton.lock()) {
        button->setTitle(tabTitle("points_history"), ui::ControlState::normal);
    }
    if (auto button = vouchersHistoryTabButton.lock()) {
        button->setTitle(tabTitle("vouchers_history"), ui::ControlState::normal);
    }
    // Draws whichever tab matches the model's mode, which is vouchers if the model was already in
    // that mode when the screen loaded.
    drawSelectedTab(viewModel()->historyMode.value() == HistoryMode::vouchersHistory);
    if (auto table = tableView.lock()) table->reloadData();
}

void MyPointsNewViewController::drawSelectedTab(bool vouchers) {
    auto points = pointsHistoryTabButton.lock();
    auto voucherTab = vouchersHistoryTabButton.lock();
    // Both buttons are needed to swap the look; if either is missing nothing is redrawn.
    if (!points || !voucherTab) return;
    auto& chosen = vouchers ? *voucherTab : *points;
    auto& other = vouchers ? *points : *voucherTab;
    chosen.setSelected(true);
    chosen.setBackgroundColor(tabOrangeColor());
    chosen.setTintColor(ui::Color::white());
    other.setSelected(false);
    other.setBackgroundColor(ui::Color::clear());
    other.setTintColor(tabOrangeColor());
}

void MyPointsNewViewController::setupTableView() {
    auto table = tableView.lock();
    if (!table) return;
    table->registerNib(ui::Nib(PointsTableViewCell::cellIdentifier()), PointsTableViewCell::cellIdentifier());
    table->registerNib(ui::Nib(VouchersTableViewCell::cellIdentifier()), VouchersTableViewCell::cellIdentifier());
    // The same object is handed to the table as delegate, data source and prefetch source.
    auto self = std::static_pointer_cast<MyPointsNewViewController>(shared_from_this());
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setPrefetchDataSource(std::static_pointer_cast<ui::TableViewDataSourcePrefetching>(self));
    table->setRowHeight(ui::automaticDimension);
    table->setEstimatedRowHeight(70);
}

void MyPointsNewViewController::bindViewModel() {
    const auto& model = viewModel();
    std::weak_ptr<MyPointsNewViewController> weak =
        std::static_pointer_cast<MyPointsNewViewController>(shared_from_this());
    // Captures the controller weakly so the model's stored callbacks do not keep the screen alive.
    // The argument is ignored because any change of mode or history reloads the whole table.
    auto reload = [weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto table = self->tableView.lock()) table->reloadData();
    };
    model->historyMode.setValueChanged(reload);
    // A customer info change redraws only the summary labels, not the table.
    model->customerInfo.setValueChanged([weak](const CustomerLoyaltyInfo& info) {
        if (auto self = weak.lock()) self->updateSummary(info);
    });
    model->customerPointsHistory.bind(reload);
    model->customerVouchersHistory.setValueChanged(reload);
    // A history or balance that could not be loaded is no empty one: the
    // person reads why, and the host hears of it.
    bindLoadingAndErrors(*model, disposeBag);
}

void MyPointsNewViewController::updateSummary(const CustomerLoyaltyInfo& info) {
    const auto account = info.loyaltyAccount();
    setText(userTotalPointsLabel,
            pointsText(account && account->balance ? *account->balance : 0));
    setText(userMonetaryValueLabel, moneyText(account, configuredCurrency()));
    updateCashBalance();
}

void MyPointsNewViewController::selectTabAction(ui::Control& sender) {
    const auto& model = viewModel();
    // Only tag 1 means points; any other tag selects the vouchers tab.
    const bool points = sender.tag() == 1;
    drawSelectedTab(!points);
    // Setting the mode fires the reload callback installed in bindViewModel, so the table switches
    // to the other history's rows.
    model->historyMode.setValue(points ? HistoryMode::pointsHistory : HistoryMode::vouchersHistory);
    model->selectedTabTag.setValue(sender.tag());
}

int MyPointsNewViewController::numberOfRowsInSection(ui::TableView&, int) {
    const auto& model = viewModel();
    const auto total = model->historyMode.value() == HistoryMode::vouchersHistory ? model->vouchersHistoryElementsCount
                                                                                  : model->pointsHistoryElementsCount;
    // Uses the model's total for the active history, not the number of rows loaded so far. A
    // missing total gives zero rows, and a value outside int range is clamped. For example, a
    // total of 25 with 10 vouchers loaded yields 25 rows.
    return static_cast<int>(std::clamp<int64_t>(total.value_or(0), 0, std::numeric_limits<int>::max()));
}

std::shared_ptr<ui::TableViewCell> MyPointsNewViewController::cellForRowAt(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
    const auto& model = viewModel();
    const auto row = static_cast<size_t>(indexPath.row);
    std::shared_ptr<RowViewModel> rowModel;
    std::string identifier;
    if (model->historyMode.value() == HistoryMode::vouchersHistory) {
        const auto& loaded = model->customerVouchersHistory.value();
        // A row past the loaded list gets an empty row model, which the cell draws as a spinner;
        // with 10 items loaded, row 12 becomes a loading row.
        rowModel = std::make_shared<VouchersTableViewCellViewModel>(row < loaded.size() ? std::optional(loaded[row])
                                                                                        : std::nullopt);
        identifier = VouchersTableViewCell::cellIdentifier();
    } else {
        const auto& loaded = model->customerPointsHistory.value();
        rowModel = std::make_shared<PointsTableViewCellViewModel>(row < loaded.size() ? std::optional(loaded[row])
                                                                                      : std::nullopt);
        identifier = PointsTableViewCell::cellIdentifier();
    }
    auto cell = table.dequeueReusableCell(identifier, indexPath);
    // If no cell can be dequeued, a blank cell is returned so the table still receives one.
    if (!cell) return std::make_shared<ui::TableViewCell>();
    // A cell that is not CellConfigurable is returned as dequeued, without being set up.
    if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) configurable->setup(rowModel);
    return cell;
}

double MyPointsNewViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return ui::automaticDimension;
}

void MyPointsNewViewController::didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, false);
}

void MyPointsNewViewController::prefetchRowsAt(ui::TableView&, const std::vector<ui::IndexPath>& indexPaths) {
    const auto& model = viewModel();
    for (const auto& indexPath : indexPaths) {
        const auto row = static_cast<size_t>(indexPath.row);
        if (model->historyMode.value() == HistoryMode::vouchersHistory) {
            // Only rows beyond the loaded list ask for more, and the in-progress flag skips the
            // request while a fetch of that history is already running.
            if (row >= model->customerVouchersHistory.value().size() && !model->isVouchersFetchInProgress) {
                model->fetchVouchersHistory();
            }
        } else if (row >= model->customerPointsHistory.value().size() && !model->isPointsFetchInProgress) {
            model->fetchPointsHistory();
        }
    }
}

void MyPointsNewViewController::openCreateVoucher() {
    auto screen = std::dynamic_pointer_cast<CreateVoucherViewController>(
        ui::Storyboard("CreateVoucher").instantiateViewController("CreateVoucherViewController"));
    // If the storyboard does not yield a controller of that type, nothing is presented.
    if (!screen) return;
    // Over the whole screen, so that this one appears again, with its points refreshed, when it closes.
    screen->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    present(screen, true);
}

}  // namespace zidedova
