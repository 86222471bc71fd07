/*
 * Builds and shows the checkout's installment strips. A strip row model turns its plan list into
 * tile models in buildRows and publishes them through its observable rowViewModels; the strip cell
 * subscribes in setup and reloads its horizontal collection whenever a new list arrives. A tap on
 * a tile runs the tile's callback, which calls select on the row. The row stores the choice,
 * rebuilds every tile so each one compares itself with the new choice, and only then tells the
 * checkout. Bank and lender tiles are drawn by the same collection cell, which holds whichever
 * kind it was last set up with.
 */
#include "zidedova/checkout/payment-details/InstallmentRows.h"

#include <charconv>
#include <cmath>

#include "zidedova/core/AmountText.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

namespace {

// "%.1f", locale-independent.
std::string oneDecimal(double value) {
    // to_chars ignores the locale, so the separator is always a dot: 2.5 gives "2.5" and 14 gives
    // "14.0". A value too long for the buffer in fixed notation falls back to "0.0".
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    if (error != std::errc()) return "0.0";
    return std::string(buffer, end);
}

std::string monthsText(int64_t months) { return Localized::counted("%@ Months", std::to_string(months)); }
std::string interestText(double rate) { return Localized::format("%@%% Interest", {oneDecimal(rate)}); }
std::string fullAmountText() { return Localized::string("Pay the \nfull amount"); }

}  // namespace

// Only the id is set, so the full-amount tile has no rate or months, and it matches a selected
// plan whose id is 0.
InstallmentPlans fullAmountPlan() {
    InstallmentPlans plan;
    plan.id = 0;
    return plan;
}

// ---- Bank tile ----

InstallmentsCollectionCellViewModel::InstallmentsCollectionCellViewModel(
    std::optional<InstallmentPlans> installmentPlan, std::optional<InstallmentPlans> selectedPlan,
    std::optional<double> totalAmount, bool isPayFullAmount)
    : installmentPlan(std::move(installmentPlan)),
      selectedPlan(std::move(selectedPlan)),
      isPayFullAmount(isPayFullAmount),
      totalAmount(totalAmount),
      perMonthInstallment(monthlyAmount(this->installmentPlan, totalAmount)) {}

double InstallmentsCollectionCellViewModel::monthlyAmount(const std::optional<InstallmentPlans>& plan,
                                                          std::optional<double> totalAmount) {
    // Example: a rate of 12, a total of 1200 and 12 months give 12·1200·12/1200 = 144 of interest.
    // Adding 1200 makes 1344, and dividing by 12 gives 112 a month.
    if (!plan || !plan->rate || !plan->noOfMonths || !totalAmount) return 0;
    // A plan of no months has no monthly amount; show 0 rather than a division by zero.
    if (*plan->noOfMonths == 0) return 0;
    double months = static_cast<double>(*plan->noOfMonths);
    double amount = *totalAmount;
    return (*plan->rate * amount * months / 1200 + amount) / months;
}

std::string InstallmentsCollectionCellViewModel::durationText() const {
    // The full-amount tile shows its localized caption instead of a month count; a bank tile
    // without a plan reads as 0 months.
    if (isPayFullAmount) return fullAmountText();
    return monthsText(installmentPlan ? installmentPlan->noOfMonths.value_or(0) : 0);
}

std::string InstallmentsCollectionCellViewModel::amountText() const {
    // The full-amount tile shows the whole total, and a plan tile shows its monthly amount.
    double amount = isPayFullAmount ? totalAmount.value_or(0) : perMonthInstallment.value_or(0);
    return amountWithCurrency(amount);
}

std::string InstallmentsCollectionCellViewModel::interestText() const {
    if (isPayFullAmount) return "";
    return zidedova::interestText(installmentPlan ? installmentPlan->rate.value_or(0) : 0);
}

bool InstallmentsCollectionCellViewModel::isSelected() const {
    // Ids are compared, not whole plans, and a missing id on either side counts as -1. After the
    // full-amount tile is chosen, any tile whose plan id is 0 is drawn as selected.
    int64_t mine = installmentPlan ? installmentPlan->id.value_or(-1) : -1;
    int64_t chosen = selectedPlan ? selectedPlan->id.value_or(-1) : -1;
    return mine == chosen;
}

ui::Color InstallmentsCollectionCellViewModel::borderColor() const {
    return isSelected() ? affirmationColor() : darkBorderColor();
}

// ---- Lender tile ----

std::string ValUInstallmentCellViewModel::durationText() const {
    if (isPayFullAmount) return fullAmountText();
    return monthsText(installmentPlan ? installmentPlan->tenureMonth.value_or(0) : 0);
}

std::string ValUInstallmentCellViewModel::amountText() const {
    double amount =
        isPayFullAmount ? totalAmount.value_or(0) : (installmentPlan ? installmentPlan->emi.value_or(0) : 0);
    return amountWithCurrency(amount);
}

// Whole tenure values are compared, not an id; two unset values also compare equal.
bool ValUInstallmentCellViewModel::isSelected() const { return installmentPlan == selectedPlan; }

ui::Color ValUInstallmentCellViewModel::borderColor() const {
    return isSelected() ? affirmationColor() : darkBorderColor();
}

// ---- Bank strip row ----

void InstallmentsCellViewModel::buildRows() {
    std::vector<std::shared_ptr<RowViewModel>> tiles;
    // Without a plan list the strip gets no tiles at all, not even the full-amount one.
    if (installmentPlans) {
        // The tiles hold their row weakly: the row holds the tiles.
        std::weak_ptr<InstallmentsCellViewModel> weak = weak_from_this();
        // weak_from_this is empty unless the row is owned by a shared_ptr; in that case, or once
        // the row is gone, a tap is ignored.
        auto choose = [weak](const InstallmentPlans& plan) {
            if (auto row = weak.lock()) row->select(plan);
        };
        auto full =
            std::make_shared<InstallmentsCollectionCellViewModel>(fullAmountPlan(), selectedPlan, totalAmount, true);
        // The full-amount tile carries no monthly figure; its amountText reads the total instead.
        full->perMonthInstallment.reset();
        full->didSelectInstallmentPlan = choose;
        tiles.push_back(full);
        for (const auto& entry : *installmentPlans) {
            // Each tile gets a copy of the current choice, which is why a new choice must rebuild
            // the whole list.
            auto tile = std::make_shared<InstallmentsCollectionCellViewModel>(entry.installmentPlan, selectedPlan,
                                                                              totalAmount, false);
            tile->didSelectInstallmentPlan = choose;
            tiles.push_back(tile);
        }
    }
    // Publishing the list notifies the bound strip cell, which reloads its collection.
    rowViewModels.setValue(std::move(tiles));
}

void InstallmentsCellViewModel::select(const InstallmentPlans& plan) {
    // Order matters: the choice is stored before the rebuild so the new tiles see it, and the
    // checkout is told only after the strip shows it.
    selectedPlan = plan;
    buildRows();
    if (didSelectInstallmentPlan) didSelectInstallmentPlan(plan);
}

// ---- Lender strip row ----

double valUInstallmentsCellViewModel::rateOf(const TenureList& tenure, std::optional<double> totalAmount) {
    // Example: 6 months of 110 on an amount of 600 is 660 paid, which is 60 over the amount, and
    // 60·100/600 = 10 percent.
    if (!tenure.tenureMonth || !tenure.emi || !totalAmount) return 0;
    // An amount of 0 has no rate; show 0 rather than a division by zero.
    if (*totalAmount == 0) return 0;
    double amount = *totalAmount;
    return (static_cast<double>(*tenure.tenureMonth) * *tenure.emi - amount) * 100 / amount;
}

void valUInstallmentsCellViewModel::buildRows() {
    std::vector<std::shared_ptr<RowViewModel>> tiles;
    if (installmentPlans) {
        std::weak_ptr<valUInstallmentsCellViewModel> weak = weak_from_this();
        // Lender strips have no full-amount tile; each tile is built with isPayFullAmount false.
        for (const auto& tenure : *installmentPlans) {
            auto tile = std::make_shared<ValUInstallmentCellViewModel>();
            tile->installmentPlan = tenure;
            tile->selectedPlan = selectedPlan;
            tile->isPayFullAmount = false;
            tile->totalAmount = totalAmount;
            // The rate is worked out once per build and stored on the tile, which has no formula
            // of its own.
            tile->rate = rateOf(tenure, totalAmount);
            tile->didSelectInstallmentPlan = [weak](const TenureList& plan) {
                if (auto row = weak.lock()) row->select(plan);
            };
            tiles.push_back(tile);
        }
    }
    rowViewModels.setValue(std::move(tiles));
}

void valUInstallmentsCellViewModel::select(const TenureList& plan) {
    // Same order as the bank row: store the choice, rebuild, then notify.
    selectedPlan = plan;
    buildRows();
    if (didSelectInstallmentPlan) didSelectInstallmentPlan(plan);
}

// ---- Tile cell ----

void InstallmentsCollectionViewCell::awakeFromNib() {
    ui::CollectionViewCell::awakeFromNib();
    if (auto base = baseView.lock()) {
        // Only the corner radius and border width are fixed here; the border colour follows the
        // selection on each setup.
        base->layer().cornerRadius = 5;
        base->layer().borderWidth = 1;
    }
}

void InstallmentsCollectionViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    std::string duration, price, interest;
    ui::Color border;
    bool selected = false;
    if (auto bank = std::dynamic_pointer_cast<InstallmentsCollectionCellViewModel>(row)) {
        viewModel = bank;
        // Clearing the other kind's pointer makes didSelectPlan act on the tile shown now, because
        // cells are reused across both strips.
        valUInstallmentsViewModel.reset();
        duration = bank->durationText();
        price = bank->amountText();
        interest = bank->interestText();
        border = bank->borderColor();
        selected = bank->isSelected();
    } else if (auto lender = std::dynamic_pointer_cast<ValUInstallmentCellViewModel>(row)) {
        valUInstallmentsViewModel = lender;
        viewModel.reset();
        duration = lender->durationText();
        price = lender->amountText();
        // The lender tile's interest comes from the rate the row stored on it.
        interest = lender->isPayFullAmount ? "" : zidedova::interestText(lender->rate.value_or(0));
        border = lender->borderColor();
        selected = lender->isSelected();
    } else {
        // An unknown row leaves the labels as they were.
        return;
    }
    if (auto label = durationLabel.lock()) label->setText(duration);
    if (auto label = priceLabel.lock()) label->setText(price);
    if (auto label = interestLabel.lock()) label->setText(interest);
    if (auto base = baseView.lock()) base->layer().borderColor = border;
    if (auto mark = selectionMark.lock()) mark->setOn(selected);
}

void InstallmentsCollectionViewCell::didSelectPlan() {
    if (viewModel) {
        auto tile = viewModel;  // the choice rebuilds the strip, which sets this cell up again
        // A bank tile without a plan or a callback ignores the tap.
        if (tile->installmentPlan && tile->didSelectInstallmentPlan)
            tile->didSelectInstallmentPlan(*tile->installmentPlan);
        return;
    }
    // The lender tile is copied too, so it outlives the rebuild that its callback triggers.
    if (auto tile = valUInstallmentsViewModel; tile && tile->installmentPlan && tile->didSelectInstallmentPlan) {
        tile->didSelectInstallmentPlan(*tile->installmentPlan);
    }
}

// ---- Strip cells ----

void InstallmentStripCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    auto collection = collectionView.lock();
    if (!collection) return;
    // Registered under the same identifier that cellForItemAt dequeues with.
    collection->registerNib(ui::Nib("InstallmentsCollectionViewCell"), "InstallmentsCollectionViewCell");
    auto self = shared_from_this();
    // The strip cell is both the data source and the delegate of its own collection.
    collection->setDataSource(std::dynamic_pointer_cast<ui::CollectionViewDataSource>(self));
    collection->setDelegate(std::dynamic_pointer_cast<ui::CollectionViewDelegate>(self));
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->sectionInset = ui::EdgeInsets{};
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    // Each tile is 160 wide and as tall as the row's frame when the cell loads, with no spacing or
    // insets.
    layout->itemSize = ui::Size{160, frame().height()};
    layout->scrollDirection = ui::CollectionViewFlowLayout::ScrollDirection::horizontal;
    collection->setCollectionViewLayout(layout);
}

int InstallmentStripCell::numberOfItemsInSection(ui::CollectionView&, int) { return static_cast<int>(tiles().size()); }

std::shared_ptr<ui::CollectionViewCell> InstallmentStripCell::cellForItemAt(ui::CollectionView& collection,
                                                                            const ui::IndexPath& indexPath) {
    auto cell = collection.dequeueReusableCell("InstallmentsCollectionViewCell", indexPath);
    auto list = tiles();
    // The bounds check skips setup for an index outside the current list.
    if (auto tile = std::dynamic_pointer_cast<CellConfigurable>(cell);
        tile && indexPath.row >= 0 && indexPath.row < static_cast<int>(list.size())) {
        tile->setup(list[indexPath.row]);
    }
    if (cell) cell->layoutIfNeeded();
    return cell;
}

void InstallmentStripCell::didSelectItemAt(ui::CollectionView& collection, const ui::IndexPath& indexPath) {
    // If the collection returns no tile cell for that index, the tap is ignored.
    if (auto tile = std::dynamic_pointer_cast<InstallmentsCollectionViewCell>(collection.cellForItem(indexPath))) {
        tile->didSelectPlan();
    }
}

void InstallmentStripCell::bindTiles(Observable<std::vector<std::shared_ptr<RowViewModel>>>& tileList) {
    std::weak_ptr<InstallmentStripCell> weak = std::dynamic_pointer_cast<InstallmentStripCell>(shared_from_this());
    // The handler holds the cell weakly, so the row model's observable never keeps the cell alive.
    tileList.setValueChanged([weak](const std::vector<std::shared_ptr<RowViewModel>>&) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto collection = cell->collectionView.lock()) collection->reloadData();
    });
    if (auto collection = collectionView.lock()) collection->reloadData();
}

void InstallmentsTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<InstallmentsCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    // Binding comes before buildRows, so the list that buildRows publishes reaches this cell and
    // reloads the strip.
    bindTiles(model->rowViewModels);
    // Rebuilding on every setup makes the tiles reflect the row's current choice and amount.
    model->buildRows();
}

std::vector<std::shared_ptr<RowViewModel>> InstallmentsTableViewCell::tiles() const {
    // Returns a copy of the current list, which is empty before any setup.
    return viewModel ? viewModel->rowViewModels.value() : std::vector<std::shared_ptr<RowViewModel>>{};
}

void valUInstallmentsTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<valUInstallmentsCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    bindTiles(model->rowViewModels);
    model->buildRows();
}

std::vector<std::shared_ptr<RowViewModel>> valUInstallmentsTableViewCell::tiles() const {
    return viewModel ? viewModel->rowViewModels.value() : std::vector<std::shared_ptr<RowViewModel>>{};
}

}  // namespace zidedova
