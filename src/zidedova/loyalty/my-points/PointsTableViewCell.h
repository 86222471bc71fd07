#pragma once
// A row of the points history: one transaction, or a loading row while the
// page holding it is on its way.

#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/records/loyalty/CustomerPointsHistoryModel.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class ActivityIndicatorView;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class DesignableView;

class PointsTableViewCellViewModel : public RowViewModel {
public:
    explicit PointsTableViewCellViewModel(std::optional<LoyaltyTransactionModels> historyPointsItem = std::nullopt)
        : historyPointsItem(std::move(historyPointsItem)) {}

    std::string cellIdentifier() const override { return "PointsTableViewCell"; }

    std::optional<std::string> transactionStatusName() const;
    // "<points> <points> = <amount> <currency>", the amount with two decimals.
    std::string redeemedValueText() const;
    std::optional<std::string> branchName() const;

    std::optional<LoyaltyTransactionModels> historyPointsItem;
};

class PointsTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "PointsTableViewCell"; }

    void awakeFromNib() override;
    virtual void clearLabels();
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    std::weak_ptr<ui::ActivityIndicatorView> activityIndicator;
    std::weak_ptr<ui::Label> referenceNumber;
    std::weak_ptr<ui::Label> redeemedTitleLabel;
    std::weak_ptr<ui::Label> dateTimeTitleLabel;
    std::weak_ptr<ui::Label> branchNameTitleLabel;
    std::weak_ptr<ui::Label> serviceLabel;
    std::weak_ptr<ui::Label> redeemedValueLabel;
    std::weak_ptr<ui::Label> dateTimeValueLabel;
    std::weak_ptr<DesignableView> baseView;
    std::weak_ptr<ui::Label> branchNameValueLabel;
    std::weak_ptr<ui::Label> serviceValueLabel;
    std::shared_ptr<PointsTableViewCellViewModel> viewModel;  // set-up does not store the row here
};

}  // namespace zidedova
