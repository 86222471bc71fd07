/*
 * Styles a bordered text field once on load, fills it from a TextInputCellViewModel on setup, and
 * keeps the row model in step: ended edits write the text back, and the right button and picker
 * taps call the model's callbacks. The cell makes itself its field's delegate, so the editing
 * callbacks below come from that field.
 */
#include "zidedova/ui-kit/TextInputTableViewCell.h"

#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/ui-kit/DigitEntry.h"

namespace zidedova {

void TextInputTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    if (auto label = titleLabel.lock()) label->setTextColor(ui::Color::black());
    auto field = inputTextField.lock();
    if (!field) return;
    field->setTextColor(ui::Color::black());
    field->layer().borderColor = ui::Color::rgba(65 / 255.0, 70 / 255.0, 77 / 255.0, 1);
    field->layer().borderWidth = 0.5;
    field->layer().cornerRadius = 15.0;
    const double height = field->frame().height();
    // Empty 20-point views on both sides, as tall as the field and always shown, act as inner
    // padding for the text.
    field->setLeftView(ui::make<ui::View>(ui::Rect(0, 0, 20, height)));
    field->setLeftViewMode(ui::TextField::ViewMode::always);
    field->setRightView(ui::make<ui::View>(ui::Rect(0, 0, 20, height)));
    field->setRightViewMode(ui::TextField::ViewMode::always);
    field->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
}

void TextInputTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<TextInputCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    if (auto label = titleLabel.lock()) {
        // A required field shows its title with an asterisk, so "Name" becomes "Name*"; a required
        // row without a title shows just "*".
        if (model->isRequired.value_or(false)) {
            label->setText(model->title.value_or("") + "*");
        } else {
            label->setText(model->title);
        }
    }
    if (auto field = inputTextField.lock()) {
        field->setText(model->inputValue);
        field->setKeyboardType(model->keyBoardType.value_or(ui::KeyboardType::defaultType));
    }
    // The button is hidden by alpha rather than removed, and shows unless the model says false.
    if (auto button = doneButton.lock()) button->setAlpha(model->showRightButton.value_or(true) ? 1.0 : 0.0);
}

void TextInputTableViewCell::doneButtonAction() {
    if (viewModel && viewModel->didSelectRightButton) viewModel->didSelectRightButton();
}

void TextInputTableViewCell::textFieldDidBeginEditing(ui::TextField&) {
    // Ordinary fields return here and edit normally; a picker field hands over to the model's
    // didSelectPicker instead.
    if (!viewModel || !viewModel->isPicker.value_or(false)) return;
    endEditing(true);  // no keyboard for a picker field
    if (viewModel && viewModel->didSelectPicker) viewModel->didSelectPicker();
}

bool TextInputTableViewCell::shouldChangeCharactersIn(ui::TextField& field, ui::Range range,
                                                      const std::string& replacement) {
    // On a numeric keyboard, a change is refused whenever digits::retypedAsAscii returns true for
    // it; other keyboards accept every change.
    return !(digits::numericKeyboard(field.keyboardType()) && digits::retypedAsAscii(field, range, replacement));
}

void TextInputTableViewCell::textFieldDidEndEditing(ui::TextField& field) {
    // The row model receives the text only when editing ends, not on each keystroke.
    if (viewModel) viewModel->inputValue = field.textOrEmpty();
}

}  // namespace zidedova
