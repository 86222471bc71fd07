/*
 * Holds the card fields typed on the checkout. expiryText joins month and year,
 * reformatAsCardNumber regroups a field's digits and moves its caret, and forgetCVV clears the CVV
 * and notifies its listener.
 */
#include "zidedova/checkout/payment-details/CreditCardTableCellViewModel.h"

#include "zidedova/checkout/payment-details/CardInputRules.h"
#include "zidedova/platform/ui/TextField.h"

namespace zidedova {

CreditCardTableCellViewModel::CreditCardTableCellViewModel(std::optional<std::string> cardNumber,
                                                           std::optional<std::string> month,
                                                           std::optional<std::string> year,
                                                           std::optional<std::string> cvv)
    : cardNumber(std::move(cardNumber)), month(std::move(month)), year(std::move(year)), cvv(std::move(cvv)) {}

std::string CreditCardTableCellViewModel::expiryText() const {
    std::string m = month.value_or("");
    std::string y = year.value_or("");
    // Month "04" and year "27" give "04", expiryString, then "27"; when one is empty, only the
    // other is returned.
    if (!m.empty() && !y.empty()) return m + expiryString + y;
    return m.empty() ? y : m;
}

void CreditCardTableCellViewModel::reformatAsCardNumber(ui::TextField& textField) {
    auto selection = textField.selectedTextRange();
    // The caret is the UTF-16 offset where the selection starts, or 0 when the field has no
    // selection.
    int64_t caret = selection ? selection->start : 0;
    auto grouped = cardinput::groupCardNumber(textField.textOrEmpty(), caret);
    // The field's delegate refuses a change that cannot be grouped.
    if (!grouped) return;
    textField.setText(grouped->text);
    // When the field has no position for the new caret, the caret stays wherever setText left it.
    if (auto position = textField.position(grouped->caret)) {
        textField.setSelectedTextRange(ui::TextRange{*position, *position});
    }
}

void CreditCardTableCellViewModel::forgetCVV() {
    cvv.reset();
    // The listener is called after the reset, so it already sees no CVV.
    if (cvvForgotten) cvvForgotten();
}

}  // namespace zidedova
