/*
 * Declares the voucher row's model and the cell that draws it. The model derives the status
 * colour, the status text and the discount display from an optional voucher.
 */
#pragma once
// A row of the voucher history: one voucher with its status on a status
// colour, or a loading row while the page holding it is on its way.

#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/Color.h"
#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/records/loyalty/CustomerVouchersHistoryModel.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class ActivityIndicatorView;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class DesignableView;

// other covers a missing discount type and any type besides percentage and fixed.
enum class VoucherDiscountKind { percentage, fixed, other };

class VouchersTableViewCellViewModel : public RowViewModel {
public:
    explicit VouchersTableViewCellViewModel(std::optional<Vouchers> historyVouchersItem = std::nullopt)
        : historyVouchersItem(std::move(historyVouchersItem)) {}

    std::string cellIdentifier() const override { return "VouchersTableViewCell"; }

    ui::Color statusColor() const;
    std::string statusText() const;
    VoucherDiscountKind discountKind() const;
    std::string voucherValueText() const;

    // Empty for a row whose page has not loaded yet, in which case the cell shows a spinner
    // instead of voucher data.
    std::optional<Vouchers> historyVouchersItem;

private:
    // The status lower-cased, or empty without an item or status; both the colour and the text
    // match on it.
    std::string statusKey() const;
};

class VouchersTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "VouchersTableViewCell"; }

    void awakeFromNib() override;
    virtual void clearLabels();
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    std::weak_ptr<ui::Label> statusLabel;
    std::weak_ptr<ui::Label> voucherValueLabelTitle;
    std::weak_ptr<ui::Label> voucherValueLabelValue;
    std::weak_ptr<ui::Label> createdOnTitleLabel;
    std::weak_ptr<ui::Label> createdOnValueLabel;
    std::weak_ptr<ui::Label> voucherCodeValueLabel;
    std::weak_ptr<DesignableView> statusView;
    std::weak_ptr<ui::ActivityIndicatorView> activityIndicator;
    std::weak_ptr<DesignableView> baseView;
};

}  // namespace zidedova
