#include "zidedova/checkout/payment-details/AVLFieldsCell.h"

#include "zidedova/checkout/rows/NumberText.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

namespace {

std::string transferAmountRefusal(TypedMoney::Fault fault) {
    switch (fault) {
    case TypedMoney::Fault::none:
        return {};
    case TypedMoney::Fault::unreadable:
        return Localized::string("transfer_amount_unreadable");
    case TypedMoney::Fault::underACent:
        return Localized::string("transfer_amount_under_a_cent");
    case TypedMoney::Fault::tooLarge:
        return Localized::format("transfer_amount_too_large",
                                 {foundation::format2f(static_cast<double>(AVLFieldsCell::maximumAmountCents) / 100)});
    case TypedMoney::Fault::empty:
    case TypedMoney::Fault::notAboveZero:
        break;
    }
    return Localized::string("enter_transfer_amount");
}

}  // namespace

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
    // The cell is the amount's delegate, so the shared digit reader is not: an
    // Arabic keyboard's digits and decimal separator are retyped here as ASCII.
    if (field.tag() != amountTag) return true;
    std::string typed = asciiDecimal(replacement);
    if (typed == replacement) return true;
    // Each of those characters is one UTF-16 unit, as its ASCII form is: the range still holds.
    field.replaceCharacters(range, typed);
    return false;
}

void AVLFieldsCell::textFieldDidEndEditing(ui::TextField& field) {
    if (!viewModel) return;
    auto model = viewModel;  // saving the amount rebuilds the table
    switch (field.tag()) {
    case amountTag: {
        // Whole cents from here on: what the total shows is what is sent, signed and compared.
        auto money = readTypedMoney(field.textOrEmpty(), maximumAmountCents);
        double amount = money.fault == TypedMoney::Fault::none ? static_cast<double>(money.cents) / 100 : 0;
        if (amount > 0) field.setText(foundation::format2f(amount));
        if (model->saveAmount) model->saveAmount(amount, transferAmountRefusal(money.fault));
        break;
    }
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
