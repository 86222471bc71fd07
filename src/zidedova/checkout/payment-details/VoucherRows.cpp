/*
 * Keeps the voucher rows in step with their models. The entry cell copies every edit of its field
 * into the model's typed code. On setup it shows that code, and it clears the code, greys itself
 * and ignores touches when the model is dimmed. Tapping validate hands the field's current text to
 * the model's validation callback. The applied-voucher cell writes the discount into its label and
 * passes the remove tap on. Each cell keeps the last model it was set up with, and a tap does
 * nothing until both a model and its callback are set.
 */
#include "zidedova/checkout/payment-details/VoucherRows.h"

#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

void AddVoucherTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    if (auto field = voucherCodeTextField.lock()) {
        // The field holds this action, so capturing the cell weakly keeps the field from keeping
        // its own cell alive.
        std::weak_ptr<AddVoucherTableViewCell> weak =
            std::dynamic_pointer_cast<AddVoucherTableViewCell>(shared_from_this());
        field->addAction(ui::ControlEvent::editingChanged, [weak](ui::Control& sender) {
            auto cell = weak.lock();
            auto* typed = dynamic_cast<ui::TextField*>(&sender);
            if (cell && typed && cell->viewModel) cell->viewModel->typed = typed->textOrEmpty();
        });
    }
    if (auto base = addVoucherFieldBaseView.lock()) {
        base->layer().cornerRadius = 15;
        base->layer().borderWidth = 1;
        base->layer().borderColor = ui::Color::rgba(0.769, 0.776, 0.776, 1.0);
    }
}

void AddVoucherTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<AddVoucherCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    bool dimmed = model->dimmed.value_or(false);
    // A dimmed row loses its typed code, so the comparison below empties the field as well.
    if (dimmed) model->typed.clear();
    // A reused row reads its own model's code, never the one typed into another.
    if (auto field = voucherCodeTextField.lock(); field && field->textOrEmpty() != model->typed)
        field->setText(model->typed);
    setUserInteractionEnabled(!dimmed);
    contentView()->setAlpha(dimmed ? 0.2 : 1.0);
}

void AddVoucherTableViewCell::validateCoupon() {
    auto field = voucherCodeTextField.lock();
    if (!field || !viewModel || !viewModel->validateCouponButtonAction) return;
    // Holding a copy keeps the model alive while its callback runs, even if that callback sets up
    // the cell again.
    auto model = viewModel;
    // A field never typed in is as empty as one cleared: the checkout says to type a code.
    model->validateCouponButtonAction(field->textOrEmpty());
}

void VoucherAppliedTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<VoucherAppliedCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    if (auto label = voucherAppliedLabel.lock()) {
        // A missing value shows as 0.
        label->setText(Localized::format("Voucher applied with %@ OFF",
                                         {foundation::doubleDescription(model->voucherValue.value_or(0))}));
    }
}

void VoucherAppliedTableViewCell::removeVoucherAction() {
    if (!viewModel || !viewModel->removeVoucherButtonAction) return;
    auto model = viewModel;
    model->removeVoucherButtonAction();
}

}  // namespace zidedova
