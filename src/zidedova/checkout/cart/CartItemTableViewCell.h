#pragma once
// One product line of the cart, its row model and its cell: picture, name, description, line price, and
// the quantity with its minus and plus buttons.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/records/checkout/CartDetails.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class ImageView;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class CartItemCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "CartItemTableViewCell"; }

    std::optional<CartItems> item;
    std::optional<int64_t> index;
    std::function<void(const CartItems&, int64_t)> decreaseCartQuantity;
    std::function<void(const CartItems&, int64_t)> increaseCartQuantity;

    // Quantity (1 when absent) × price; a line without a price adds nothing.
    double totalPrice() const;
};

class CartItemTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "CartItemTableViewCell"; }

    void awakeFromNib() override;
    virtual void setupUI();
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    virtual void subtractQuantity();
    virtual void addQuantity();
    void subtractQuantityButtonAction() { subtractQuantity(); }
    void addQuantityButtonAction() { addQuantity(); }

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::ImageView> productImageView;
    std::weak_ptr<ui::Label> titleLabel;
    std::weak_ptr<ui::Label> descriptionLabel;
    std::weak_ptr<ui::Label> quantityLabel;
    std::weak_ptr<ui::Label> priceLabel;
    std::weak_ptr<ui::View> divider;
    std::shared_ptr<CartItemCellViewModel> viewModel;
};

}  // namespace zidedova
