#pragma once
// The customer's points summary as table rows: the balance and its money
// value, read from the loyalty cache each time the row is set up. The account
// variant adds a button that hands "create a voucher" to the row's owner.

#include <functional>
#include <memory>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Button;
class ImageView;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class TotalPointsCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "TotalPointsTableViewCell"; }
};

class TotalPointsTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "TotalPointsTableViewCell"; }

    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    std::weak_ptr<ui::Label> pointsLabel;
    std::weak_ptr<ui::Label> monetaryValueLabel;
    std::weak_ptr<ui::Label> totalPointsDescription;
    std::weak_ptr<ui::Label> totalPointsTitle;
    std::weak_ptr<ui::View> baseView;
};

class AccountTotalPointsCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "AccountTotalPointsTableViewCell"; }

    std::function<void()> goToCreateVoucher;
};

class AccountTotalPointsTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "AccountTotalPointsTableViewCell"; }

    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    // The action of `createVoucherButton`.
    void createVoucherButtonAction();

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> labelEquals;
    std::weak_ptr<ui::Label> labelAmount;
    std::weak_ptr<ui::Label> labelPointTotal;
    std::weak_ptr<ui::Label> labelPoint;
    std::weak_ptr<ui::ImageView> badge;
    std::weak_ptr<ui::Label> labelUsePoints;
    std::weak_ptr<ui::Button> createVoucherButton;
    std::shared_ptr<AccountTotalPointsCellViewModel> viewModel;
};

}  // namespace zidedova
