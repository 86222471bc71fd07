#pragma once
// One product line of the cart: picture, name, description, line price, and
// the quantity with its minus and plus buttons.

#include <memory>
#include <string>

#include "zidedova/checkout/table/NextActionRows.h"
#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class ImageView;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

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
