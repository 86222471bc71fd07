#pragma once
// The wallet-application row of the QR-code screen: a caption and the chosen
// application's name (or a placeholder), tapped to choose another.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/Color.h"
#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Button;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class AvailablePaymentMethodsCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "AvailablePaymentMethodsTableViewCell"; }

    std::function<void()> didSelectAvailablePaymentMehod;
    std::optional<std::string> title;
    std::optional<std::string> placeholder;
    std::optional<std::string> selectedValue;

    // Black once something is chosen, the intermediate text colour before.
    ui::Color selectedValueColor() const;
};

class AvailablePaymentMethodsTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "AvailablePaymentMethodsTableViewCell"; }

    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void selectPaymentMethodButtonAction();

    std::weak_ptr<ui::Label> titleLabel;
    std::weak_ptr<ui::Label> selectedTitleLabel;
    std::shared_ptr<AvailablePaymentMethodsCellViewModel> viewModel;
};

}  // namespace zidedova
