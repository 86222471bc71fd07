/*
 * Fills the wallet-application row. It shows the caption, then the chosen name in black, or the
 * placeholder in the intermediate text colour when nothing is chosen. Taps go to the model's
 * selection callback.
 */
#include "zidedova/checkout/qr/AvailablePaymentMethodsTableViewCell.h"

#include "zidedova/platform/ui/Label.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

ui::Color AvailablePaymentMethodsCellViewModel::selectedValueColor() const {
    // An empty name counts as nothing chosen, the same test setup uses to pick the placeholder.
    if (!selectedValue || selectedValue->empty()) return intermidiateTextColor();
    return ui::Color::black();
}

void AvailablePaymentMethodsTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<AvailablePaymentMethodsCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    if (auto label = titleLabel.lock()) label->setText(model->title);
    if (auto label = selectedTitleLabel.lock()) {
        const bool chosen = model->selectedValue && !model->selectedValue->empty();
        label->setText(chosen ? *model->selectedValue : model->placeholder.value_or(""));
        label->setTextColor(model->selectedValueColor());
    }
}

void AvailablePaymentMethodsTableViewCell::selectPaymentMethodButtonAction() {
    // A tap before setup, or with no callback set, does nothing.
    if (viewModel && viewModel->didSelectAvailablePaymentMehod) viewModel->didSelectAvailablePaymentMehod();
}

}  // namespace zidedova
