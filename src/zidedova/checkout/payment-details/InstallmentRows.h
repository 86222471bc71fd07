#pragma once
// Installment plans on the checkout: one table row holding a horizontal strip
// of tiles, each a way to pay (the full amount at once, a bank plan, or one of
// the installment lender's tenures). A tap on a tile selects it, redraws the
// strip and tells the checkout.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/CollectionView.h"
#include "zidedova/platform/ui/Color.h"
#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/platform/ui/RadioButton.h"
#include "zidedova/records/checkout/InstallmentPlansData.h"
#include "zidedova/records/checkout/valUInstallmentsPlans.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Label;
}

namespace zidedova {

// One bank-plan tile.
class InstallmentsCollectionCellViewModel : public RowViewModel {
public:
    InstallmentsCollectionCellViewModel(std::optional<InstallmentPlans> installmentPlan,
                                        std::optional<InstallmentPlans> selectedPlan, std::optional<double> totalAmount,
                                        bool isPayFullAmount);

    std::string cellIdentifier() const override { return "InstallmentsCollectionViewCell"; }

    std::optional<InstallmentPlans> installmentPlan;
    std::optional<InstallmentPlans> selectedPlan;
    bool isPayFullAmount;
    std::optional<double> totalAmount;
    std::optional<double> perMonthInstallment;  // always present once made
    std::function<void(const InstallmentPlans&)> didSelectInstallmentPlan;

    std::string durationText() const;
    std::string amountText() const;
    std::string interestText() const;
    bool isSelected() const;
    ui::Color borderColor() const;

    // The amount plus simple yearly interest at `rate` percent over the plan's
    // months, spread over those months; 0 when anything is missing or the plan
    // has no months.
    static double monthlyAmount(const std::optional<InstallmentPlans>& plan, std::optional<double> totalAmount);
};

// One tenure tile of the installment lender.
class ValUInstallmentCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "InstallmentsCollectionViewCell"; }

    std::optional<TenureList> installmentPlan;
    std::optional<TenureList> selectedPlan;
    bool isPayFullAmount = false;
    std::optional<double> totalAmount;
    std::optional<double> rate;  // percent, computed by the row
    std::function<void(const TenureList&)> didSelectInstallmentPlan;

    std::string durationText() const;
    std::string amountText() const;
    bool isSelected() const;
    ui::Color borderColor() const;
};

// The plan full-amount tile stands for: id 0, nothing else.
InstallmentPlans fullAmountPlan();

// The bank-plan strip row.
class InstallmentsCellViewModel : public RowViewModel, public std::enable_shared_from_this<InstallmentsCellViewModel> {
public:
    InstallmentsCellViewModel(std::optional<std::vector<InstallmentPlansData>> installmentPlans,
                              std::optional<double> totalAmount)
        : installmentPlans(std::move(installmentPlans)), totalAmount(totalAmount) {}

    std::string cellIdentifier() const override { return "InstallmentsTableViewCell"; }

    std::optional<std::vector<InstallmentPlansData>> installmentPlans;
    std::optional<InstallmentPlans> selectedPlan;
    Observable<std::vector<std::shared_ptr<RowViewModel>>> rowViewModels;
    std::optional<double> totalAmount;
    std::function<void(const InstallmentPlans&)> didSelectInstallmentPlan;

    // The full-amount tile first, then one tile per plan.
    void buildRows();
    void select(const InstallmentPlans& plan);
};

// The lender's tenure strip row.
class valUInstallmentsCellViewModel : public RowViewModel,
                                      public std::enable_shared_from_this<valUInstallmentsCellViewModel> {
public:
    valUInstallmentsCellViewModel(std::optional<std::vector<TenureList>> installmentPlans,
                                  std::optional<double> totalAmount)
        : installmentPlans(std::move(installmentPlans)), totalAmount(totalAmount) {}

    std::string cellIdentifier() const override { return "valUInstallmentsTableViewCell"; }

    std::optional<std::vector<TenureList>> installmentPlans;
    std::optional<TenureList> selectedPlan;
    Observable<std::vector<std::shared_ptr<RowViewModel>>> rowViewModels;
    std::optional<double> totalAmount;
    std::function<void(const TenureList&)> didSelectInstallmentPlan;

    // One tile per tenure; none without tenures.
    void buildRows();
    void select(const TenureList& plan);

    // The extra paid over the whole tenure, in percent of the amount; 0 when
    // anything is missing or the amount is 0.
    static double rateOf(const TenureList& tenure, std::optional<double> totalAmount);
};

class InstallmentsCollectionViewCell : public ui::CollectionViewCell, public CellConfigurable {
public:
    using ui::CollectionViewCell::CollectionViewCell;
    static std::string cellIdentifier() { return "InstallmentsCollectionViewCell"; }

    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void didSelectPlan();

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> durationLabel;
    std::weak_ptr<ui::Label> priceLabel;
    std::weak_ptr<ui::Label> interestLabel;
    std::weak_ptr<ui::RadioButton> selectionMark;
    std::shared_ptr<InstallmentsCollectionCellViewModel> viewModel;
    std::shared_ptr<ValUInstallmentCellViewModel> valUInstallmentsViewModel;
};

// What the two strip rows share: a horizontal collection of tiles whose tap
// goes to the tile.
class InstallmentStripCell : public ui::TableViewCell,
                             public CellConfigurable,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegate {
public:
    using ui::TableViewCell::TableViewCell;

    void awakeFromNib() override;
    int numberOfItemsInSection(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collection,
                                                          const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collection, const ui::IndexPath& indexPath) override;

    std::weak_ptr<ui::CollectionView> collectionView;

protected:
    // The tiles of the row shown; empty without one.
    virtual std::vector<std::shared_ptr<RowViewModel>> tiles() const = 0;
    // Reloads the strip on every new tile list of `tileList`, and once now.
    void bindTiles(Observable<std::vector<std::shared_ptr<RowViewModel>>>& tileList);
};

class InstallmentsTableViewCell : public InstallmentStripCell {
public:
    using InstallmentStripCell::InstallmentStripCell;
    static std::string cellIdentifier() { return "InstallmentsTableViewCell"; }

    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    std::shared_ptr<InstallmentsCellViewModel> viewModel;

protected:
    std::vector<std::shared_ptr<RowViewModel>> tiles() const override;
};

class valUInstallmentsTableViewCell : public InstallmentStripCell {
public:
    using InstallmentStripCell::InstallmentStripCell;
    static std::string cellIdentifier() { return "valUInstallmentsTableViewCell"; }

    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    std::shared_ptr<valUInstallmentsCellViewModel> viewModel;

protected:
    std::vector<std::shared_ptr<RowViewModel>> tiles() const override;
};

}  // namespace zidedova
