/*
 * Computes and displays one cart line. setup copies the row model's item into the outlets, and the
 * minus and plus buttons forward the item and its index to the model's callbacks, leaving the
 * quantity change itself to whoever set them.
 */
#include "zidedova/checkout/cart/CartItemTableViewCell.h"

#include "zidedova/core/AmountText.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

double CartItemCellViewModel::totalPrice() const {
    // A missing price is not a price of 1: such a line must not add to the cart's total.
    if (!item) return 0;
    // Quantity 3 at price 2.5 gives 7.5, a missing quantity at price 4 gives 4, and a missing
    // price gives 0.
    return static_cast<double>(item->quantity.value_or(1)) * item->price.value_or(0);
}

void CartItemTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    // Colours are applied once when the cell comes from its nib, not on every reuse in setup.
    setupUI();
}

void CartItemTableViewCell::setupUI() {
    if (auto view = baseView.lock()) view->setBackgroundColor(lightBackgroundColor());
    if (auto label = titleLabel.lock()) label->setTextColor(customDarkTextColor());
    if (auto label = quantityLabel.lock()) label->setTextColor(customDarkTextColor());
    if (auto label = descriptionLabel.lock()) label->setTextColor(intermidiateTextColor());
    if (auto view = divider.lock()) view->setBackgroundColor(darkBorderColor());
}

void CartItemTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<CartItemCellViewModel>(row);
    // A row model of any other type is ignored, and the cell keeps whatever it showed before.
    if (!model) return;
    viewModel = model;
    // A row without an item shows empty texts and quantity 1, and its price shows as 0 because
    // totalPrice returns 0.
    const CartItems item = model->item.value_or(CartItems{});
    if (auto image = productImageView.lock()) {
        image->setImageIndicator(ui::ImageView::Indicator::gray);
        image->setImage(item.productImage.value_or(""));
    }
    if (auto label = titleLabel.lock()) label->setText(item.productTitle.value_or(""));
    if (auto label = descriptionLabel.lock()) label->setText(item.productDescription.value_or(""));
    if (auto label = priceLabel.lock()) {
        // The label shows the line total, quantity times price, not the unit price.
        label->setText(amountWithCurrency(model->totalPrice()));
    }
    // The shown quantity defaults to 1, the same default totalPrice multiplies by.
    if (auto label = quantityLabel.lock()) label->setText(std::to_string(item.quantity.value_or(1)));
}

void CartItemTableViewCell::subtractQuantity() {
    // The tap does nothing unless the item, index and callback are all set. The label only changes
    // when setup runs again with an updated row.
    if (viewModel && viewModel->item && viewModel->index && viewModel->decreaseCartQuantity) {
        viewModel->decreaseCartQuantity(*viewModel->item, *viewModel->index);
    }
}

void CartItemTableViewCell::addQuantity() {
    if (viewModel && viewModel->item && viewModel->index && viewModel->increaseCartQuantity) {
        viewModel->increaseCartQuantity(*viewModel->item, *viewModel->index);
    }
}

}  // namespace zidedova
