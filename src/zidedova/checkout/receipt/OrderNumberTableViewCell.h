/*
 * Declares the receipt's title-and-value row: a row model holding two optional strings, and the
 * cell that shows them through two weakly held labels.
 */
#pragma once
// The receipt's title-and-value row (the order number).

#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Label;
}

namespace zidedova {

class OrderCellViewModel : public RowViewModel {
public:
    OrderCellViewModel(std::optional<std::string> title, std::optional<std::string> value)
        : title(std::move(title)), value(std::move(value)) {}

    // Must equal the cell's cellIdentifier() and the name its nib is registered under, or the
    // table cannot make a cell for this row.
    std::string cellIdentifier() const override { return "OrderNumberTableViewCell"; }

    std::optional<std::string> title;
    std::optional<std::string> value;
};

class OrderNumberTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "OrderNumberTableViewCell"; }

    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    std::weak_ptr<ui::View> baseView;
    // Set by the cell's layout. setup skips any label that has gone.
    std::weak_ptr<ui::Label> titleLabel;
    std::weak_ptr<ui::Label> valueLabel;
    // The last model that setup accepted; a row of another type leaves it unchanged.
    std::shared_ptr<OrderCellViewModel> viewModel;
};

}  // namespace zidedova
