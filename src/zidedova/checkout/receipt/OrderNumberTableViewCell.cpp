/*
 * Fills the order-number cell's two labels from an OrderCellViewModel. A row model of any other
 * type leaves the cell as it was.
 */
#include "zidedova/checkout/receipt/OrderNumberTableViewCell.h"

#include "zidedova/platform/ui/Label.h"

namespace zidedova {

void OrderNumberTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<OrderCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    // A label that is already gone is skipped and the other is still set.
    if (auto label = titleLabel.lock()) label->setText(model->title);
    if (auto label = valueLabel.lock()) label->setText(model->value);
}

}  // namespace zidedova
