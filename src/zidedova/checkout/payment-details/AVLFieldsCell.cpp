#include "zidedova/checkout/payment-details/AVLFieldsCell.h"

#include <cmath>

#include "zidedova/checkout/rows/NumberText.h"
#include "zidedova/ui-kit/DigitEntry.h"

namespace zidedova {

void AVLFieldsCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    std::weak_ptr<ui::TextFieldDelegate> self = std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this());
    for (const auto* outlet : {&transactionPurposeField, &nameTextField, &amountTextField}) {
        if (auto field = outlet->lock()) field->setDelegate(self);
    }
}

void AVLFieldsCell::setupWith(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<AVLFieldsCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    auto purpose = transactionPurposeField.lock();
    if (!model->transactionPurposeText.empty()) {
        if (purpose) purpose->setText(model->transactionPurposeText);
        return;
    }
    if (purpose) purpose->setText(std::string("Fund my own wallet"));
    // The checkout holds the default purpose without the customer touching the field.
    if (model->saveTransactionPurpose) model->saveTransactionPurpose(purpose ? purpose->textOrEmpty() : std::string());
}

void AVLFieldsCell::done(ui::TextField& sender) { sender.resignFirstResponder(); }

void AVLFieldsCell::textFieldDidBeginEditing(ui::TextField& field) {
    if (field.tag() != transactionPurposeTag) return;
    endEditing(true);  // no keyboard: the screen offers its picker
    if (viewModel && viewModel->transactionPurposeTapped) viewModel->transactionPurposeTapped();
}

bool AVLFieldsCell::shouldChangeCharactersIn(ui::TextField& field, ui::Range range, const std::string& replacement) {
    // The cell is the amount's delegate, so the shared reader is not: it reads Arabic digits here.
    return !(field.tag() == amountTag && digits::retypedAsAscii(field, range, replacement));
}

void AVLFieldsCell::textFieldDidEndEditing(ui::TextField& field) {
    if (!viewModel) return;
    auto model = viewModel;  // saving the amount rebuilds the table
    switch (field.tag()) {
    case amountTag:
        if (model->saveAmount) {
            // "nan" and "inf" read as numbers but are no amount.
            auto amount = strictDouble(field.textOrEmpty());
            model->saveAmount(amount && std::isfinite(*amount) ? *amount : 0);
        }
        break;
    case senderNameTag:
        if (model->saveSenderName) model->saveSenderName(field.textOrEmpty());
        break;
    case transactionPurposeTag:
        if (model->saveTransactionPurpose) model->saveTransactionPurpose(field.textOrEmpty());
        break;
    default:
        break;
    }
}

}  // namespace zidedova
