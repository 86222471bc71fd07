#pragma once
// The cart screen's sections (the lines under their header, then subtotal,
// tax and total) and its quantity rules: one unit at a time, between 1 and 10.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/checkout/cart/CartDetailsViewModel.h"

namespace zidedova {

class RowViewModel;

class CartDetailsController : public std::enable_shared_from_this<CartDetailsController> {
public:
    explicit CartDetailsController(std::shared_ptr<CartDetailsViewModel> viewModel, int64_t maxQuantity = 10,
                                   int64_t minQuantity = 1)
        : viewModel(std::move(viewModel)), maxQuantity(maxQuantity), minQuantity(minQuantity) {}
    virtual ~CartDetailsController() = default;

    // Writes both sections to the view model's `sectionViewModels`.
    virtual void buildSections();
    virtual std::vector<std::shared_ptr<RowViewModel>> cartItemRows();
    // Puts `item` with `quantity` at `index` of the cart; an index outside the cart changes nothing.
    virtual void updateQuantity(const CartItems& item, int64_t quantity, int64_t index);
    virtual std::vector<std::shared_ptr<RowViewModel>> summaryRows();
    // Price (0 when absent) × quantity (1 when absent), over every line.
    virtual double cartTotal();
    // The reuse identifier of the row's cell; nothing for a row this screen does not build.
    std::optional<std::string> cellIdentifier(const std::shared_ptr<RowViewModel>& row) const;

    std::shared_ptr<CartDetailsViewModel> viewModel;
    int64_t maxQuantity;
    int64_t minQuantity;
};

}  // namespace zidedova
