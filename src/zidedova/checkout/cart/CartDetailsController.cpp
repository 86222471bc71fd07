/*
 * Turns the view model's cart items into two table sections and applies quantity changes. The plus
 * and minus callbacks of each item row call back into the controller. The controller then writes a
 * changed copy of the cart back to the view model. updateQuantity only replaces cartItems and does
 * not rebuild the sections.
 */
#include "zidedova/checkout/cart/CartDetailsController.h"

#include "zidedova/checkout/cart/CartItemTableViewCell.h"
#include "zidedova/checkout/rows/PaymentBreakupRows.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

void CartDetailsController::buildSections() {
    SectionModel itemsHeader;
    itemsHeader.sectionTitle = Localized::string("active_orders");
    // Both sections are built from the cartItems of this moment, so the summary totals match the
    // quantities at the time of the call.
    viewModel->sectionViewModels.setValue(
        {std::make_shared<SectionViewModel>(cartItemRows(), true, 50.0f, itemsHeader, SectionType::textOnly, nullptr),
         std::make_shared<SectionViewModel>(summaryRows(), false, 0.0f, std::nullopt, SectionType::noText, nullptr)});
}

std::vector<std::shared_ptr<RowViewModel>> CartDetailsController::cartItemRows() {
    std::vector<std::shared_ptr<RowViewModel>> rows;
    const auto& items = viewModel->cartItems.value();
    std::weak_ptr<CartDetailsController> weakController = weak_from_this();
    for (size_t position = 0; position < items.size(); ++position) {
        auto row = std::make_shared<CartItemCellViewModel>();
        row->item = items[position];
        // This is the position at build time; updateQuantity checks it against the current list
        // before writing.
        row->index = static_cast<int64_t>(position);
        // The row is held by the view model this controller owns: both links back are weak.
        std::weak_ptr<CartItemCellViewModel> weakRow = row;
        row->decreaseCartQuantity = [weakRow, weakController](const CartItems& item, int64_t index) {
            auto self = weakController.lock();
            auto line = weakRow.lock();
            if (!self || !line || !line->item) return;
            const auto quantity = line->item->quantity;
            // The quantity comes from the row's own stored item, not from the item passed in.
            // Example, with minQuantity 1: 2 becomes 1, and 1 stays 1. A line with no quantity, or
            // a row with no item, cannot be decreased.
            if (quantity && *quantity > self->minQuantity) self->updateQuantity(item, *quantity - 1, index);
        };
        row->increaseCartQuantity = [weakRow, weakController](const CartItems& item, int64_t index) {
            auto self = weakController.lock();
            auto line = weakRow.lock();
            if (!self || !line) return;
            const auto quantity = line->item ? line->item->quantity : std::nullopt;
            // A missing quantity counts as 1, the same default cartTotal uses, so the first
            // increase sets it to 2.
            if (!quantity) {
                self->updateQuantity(item, 2, index);
            } else if (*quantity < self->maxQuantity) {
                // Example, with maxQuantity 10: 9 becomes 10, and 10 stays 10.
                self->updateQuantity(item, *quantity + 1, index);
            }
        };
        rows.push_back(row);
    }
    return rows;
}

void CartDetailsController::updateQuantity(const CartItems& item, int64_t quantity, int64_t index) {
    auto items = viewModel->cartItems.value();
    // Works on a copy and sets the whole list back, so observers of cartItems see the change. An
    // index outside the list returns before anything is written.
    if (index < 0 || index >= static_cast<int64_t>(items.size())) return;
    // The new quantity goes onto the passed item, so the stored line at index is replaced by that
    // item, other fields included.
    auto changed = item;
    changed.quantity = quantity;
    items[static_cast<size_t>(index)] = changed;
    viewModel->cartItems.setValue(std::move(items));
}

std::vector<std::shared_ptr<RowViewModel>> CartDetailsController::summaryRows() {
    // Subtotal and total show the same sum, and the tax line is fixed at 0.
    const double total = cartTotal();
    const auto background = colorWithHexString("ff5100");
    return {std::make_shared<PaymentBreakupCellViewModel>(Localized::string("subtotal"), total, false, background),
            std::make_shared<PaymentBreakupCellViewModel>(Localized::string("tax"), 0.0, false, background),
            std::make_shared<PaymentBreakupCellViewModel>(Localized::string("total"), total, true, background)};
}

double CartDetailsController::cartTotal() {
    double sum = 0;
    for (const auto& item : viewModel->cartItems.value()) {
        // Example: a line priced 12.5 with quantity 2 adds 25. A line with no quantity adds its
        // price once, and one with no price adds 0.
        sum += item.price.value_or(0) * static_cast<double>(item.quantity.value_or(1));
    }
    return sum;
}

std::optional<std::string> CartDetailsController::cellIdentifier(const std::shared_ptr<RowViewModel>& row) const {
    if (std::dynamic_pointer_cast<CartItemCellViewModel>(row)) return CartItemTableViewCell::cellIdentifier();
    if (std::dynamic_pointer_cast<PaymentBreakupCellViewModel>(row))
        return PaymentBreakUpTableViewCell::cellIdentifier();
    // Any other row type gets nothing back, with no fault reported.
    return std::nullopt;
}

}  // namespace zidedova
