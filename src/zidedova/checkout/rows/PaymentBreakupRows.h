#pragma once
// One line of an amount break-up (a fee, the subtotal, the total), shown on the
// checkout and on the receipt.

#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/Color.h"
#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Label;
class LayoutConstraint;
}  // namespace zidedova::ui

namespace zidedova {

class PaymentBreakupCellViewModel : public RowViewModel {
public:
    PaymentBreakupCellViewModel(std::string title, double price, bool isBold,
                                ui::Color backgroundColor = ui::Color::clear())
        : title(std::move(title)), price(price), isBold(isBold), backgroundColor(backgroundColor) {}
    PaymentBreakupCellViewModel(std::string title, std::optional<std::string> value, bool isBold,
                                ui::Color backgroundColor = ui::Color::clear())
        : title(std::move(title)),
          price(0),
          isBold(isBold),
          backgroundColor(backgroundColor),
          value(std::move(value)) {}

    std::string cellIdentifier() const override { return "PaymentBreakUpTableViewCell"; }

    std::string title;  // already localised
    double price;
    bool isBold;
    ui::Color backgroundColor;
    std::optional<std::string> value;  // shown instead of the amount
};

// A merchant's service type as the person reads it: the words for the types
// the component knows ("DELIVERY", "PICKUP", "DINING_IN"), any other code as sent.
std::string serviceTypeText(const std::string& code);

class PaymentBreakUpTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "PaymentBreakUpTableViewCell"; }

    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> labelPaymentType;
    std::weak_ptr<ui::Label> labelAmount;
    std::weak_ptr<ui::LayoutConstraint> bottomConstantPaymentType;
};

}  // namespace zidedova
