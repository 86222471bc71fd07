#pragma once
// The voucher section of the checkout: the row in which a coupon code is typed
// and sent for validation, and, once one is applied, the row that shows its
// discount and removes it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/ui-kit/RowViewModel.h"
#include "zidedova/ui-kit/SectionViewModel.h"

namespace zidedova::ui {
class Label;
class TextField;
}  // namespace zidedova::ui

namespace zidedova {

class AddVoucherCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "AddVoucherTableViewCell"; }

    // The code exactly as typed (the empty text included).
    std::function<void(const std::string&)> validateCouponButtonAction;
    std::optional<bool> dimmed;  // greyed, and takes no input
    // What the field reads: the code being typed. A code that was applied and
    // then cleared (by points, by removing it, by another method) is not kept.
    std::string typed;
};

class AddVoucherTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "AddVoucherTableViewCell"; }

    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void validateButton() { validateCoupon(); }
    void validateCoupon();

    std::weak_ptr<ui::View> addVoucherFieldBaseView;
    std::weak_ptr<ui::TextField> voucherCodeTextField;
    std::shared_ptr<AddVoucherCellViewModel> viewModel;
};

class VoucherAppliedCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "VoucherAppliedTableViewCell"; }

    std::function<void()> removeVoucherButtonAction;
    std::optional<double> voucherValue;  // the discount
};

class VoucherAppliedTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "VoucherAppliedTableViewCell"; }

    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void removeVoucherAction();

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> voucherAppliedLabel;
    std::shared_ptr<VoucherAppliedCellViewModel> viewModel;
};

// A section header of the voucher section; nothing makes one today.
class AddVoucherHeaderViewModel : public SectionViewModel {
public:
    AddVoucherHeaderViewModel(std::vector<std::shared_ptr<RowViewModel>> rowViewModels, bool isEnable,
                              float sectionHeight, std::optional<SectionModel> sectionModel,
                              std::optional<SectionType> sectionType, std::shared_ptr<ThemeStyle> /*themeStyle*/)
        : SectionViewModel(std::move(rowViewModels), isEnable, sectionHeight, std::move(sectionModel), sectionType,
                           nullptr) {}
};

}  // namespace zidedova
