/*
 * Connects the card-entry cell's three text fields to its row model. awakeFromNib makes the cell
 * the delegate of each field and sends every edit into the model. setup fills the fields from a
 * model and hooks up the model's CVV-forgetting callback. shouldChangeCharactersIn decides,
 * keystroke by keystroke, what each field accepts. The model is the shared state: until setup has
 * given the cell one, every keystroke is refused and nothing is stored.
 */
#include "zidedova/checkout/payment-details/CreditCardTableViewCell.h"

#include "zidedova/checkout/payment-details/CardInputRules.h"
#include "zidedova/ui-kit/DigitEntry.h"

namespace zidedova {

void CreditCardTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    // The cell must already be owned by a shared_ptr here, because it is handed out as each
    // field's delegate and captured weakly in each action.
    auto self = std::dynamic_pointer_cast<CreditCardTableViewCell>(shared_from_this());
    std::weak_ptr<CreditCardTableViewCell> weak = self;
    // Looping over the addresses of the outlet members lets the card-number test below compare
    // outlets rather than fields. An outlet whose field is gone is skipped.
    for (const auto* outlet : {&cardNumberTextField, &expiryTextField, &cvvTextField}) {
        auto field = outlet->lock();
        if (!field) continue;
        field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
        // Each keystroke reaches the row: the table may be rebuilt while a
        // field is being typed into, and the confirmation reads the row. The
        // card number is grouped first, so the row keeps it as shown.
        bool isCardNumber = outlet == &cardNumberTextField;
        field->addAction(ui::ControlEvent::editingChanged, [weak, isCardNumber](ui::Control& sender) {
            // The action holds the cell weakly, so a field never keeps its cell alive; once the
            // cell is gone, edits are dropped.
            auto cell = weak.lock();
            auto* typed = dynamic_cast<ui::TextField*>(&sender);
            if (!cell || !typed) return;
            if (isCardNumber) cell->reformatAsCardNumber(*typed);
            cell->keepTyped(*typed);
        });
    }
}

void CreditCardTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<CreditCardTableCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    if (auto field = cardNumberTextField.lock()) field->setText(model->cardNumber);
    if (auto field = expiryTextField.lock()) field->setText(model->expiryText());
    if (auto field = cvvTextField.lock()) field->setText(model->cvv);
    // A forgotten CVV leaves this cell's field too, unless the cell shows another row by then.
    std::weak_ptr<CreditCardTableViewCell> weakCell =
        std::dynamic_pointer_cast<CreditCardTableViewCell>(shared_from_this());
    std::weak_ptr<CreditCardTableCellViewModel> weakModel = model;
    // Assigning replaces any callback the model already had, so only the cell that set this model
    // up last is told.
    model->cvvForgotten = [weakCell, weakModel] {
        auto cell = weakCell.lock();
        // Cells are reused. Comparing the cell's current model with this one stops a row's CVV
        // reset from emptying a field that now shows another row.
        if (!cell || cell->viewModel != weakModel.lock()) return;
        if (auto field = cell->cvvTextField.lock()) field->setText(std::nullopt);
    };
}

void CreditCardTableViewCell::reformatAsCardNumber(ui::TextField& textField) {
    if (viewModel) viewModel->reformatAsCardNumber(textField);
}

bool CreditCardTableViewCell::shouldChangeCharactersIn(ui::TextField& field, ui::Range range,
                                                       const std::string& replacement) {
    if (!viewModel) return false;
    bool cardNumber = is(cardNumberTextField, field);
    if (is(expiryTextField, field)) {
        // When the slash helper returns an answer for an expiry keystroke, that answer is final
        // and no later check runs.
        if (auto slash = digits::expirySlashGoesIn(field, range, replacement)) return *slash;
    }
    if (!digits::cardKeystrokeGoesOn(field, range, replacement, cardNumber)) return false;
    if (cardNumber) {
        auto changed = ui::replacingCharacters(field.textOrEmpty(), range, replacement);
        // Grouping is tried on the text as it would read after the change, so an edit that
        // grouping rejects is refused with the "full" notice before it reaches the field.
        if (changed && !cardinput::groupCardNumber(*changed, 0)) {
            digits::refuseFull();
            return false;
        }
        return true;
    }
    if (is(expiryTextField, field)) {
        auto decision = cardinput::expiryChange(field.text(), range, replacement);
        // expiryChange may rewrite the text and place the caret itself; that is applied here, and
        // the returned flag only says whether the platform should still apply the keystroke.
        if (decision.text) field.setText(decision.text);
        if (decision.caret) {
            if (auto position = field.position(*decision.caret))
                field.setSelectedTextRange(ui::TextRange{*position, *position});
        }
        // A digit with no room left in "MM/YY" is refused in words.
        if (!decision.accept && !decision.text && !decision.caret && !replacement.empty()) digits::refuseFull();
        return decision.accept;
    }
    if (is(cvvTextField, field)) {
        if (cardinput::cvvChange(field.textOrEmpty(), range, replacement)) return true;
        digits::refuseFull();
        return false;
    }
    // A field that is none of the three outlets never changes.
    return false;
}

void CreditCardTableViewCell::textFieldDidEndEditing(ui::TextField& field) { keepTyped(field); }

// Runs on every change and again when editing ends, so the model follows the field even if the
// table is rebuilt mid-typing.
void CreditCardTableViewCell::keepTyped(ui::TextField& field) {
    if (!viewModel) return;
    if (is(cardNumberTextField, field)) {
        viewModel->cardNumber = field.text();
    } else if (is(expiryTextField, field)) {
        std::string text = field.textOrEmpty();
        // For example, "12/25" gives month "12" and year "25", and "12/" gives month "12" and year
        // "". "1" has no slash, so only the month is set and the year keeps its earlier value.
        auto slash = text.find('/');
        if (slash == std::string::npos) {
            viewModel->month = text;
        } else {
            // Month and year are the first two parts, empty ones kept.
            viewModel->month = text.substr(0, slash);
            auto rest = text.substr(slash + 1);
            viewModel->year = rest.substr(0, rest.find('/'));
        }
    } else if (is(cvvTextField, field)) {
        viewModel->cvv = field.text();
    }
}

}  // namespace zidedova
