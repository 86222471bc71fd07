#pragma once
// A labelled text field; it can also stand for a picker opener, and has an
// optional right-hand button. The edited text goes back into the row.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Label;
class Button;
}  // namespace zidedova::ui

namespace zidedova {

class TextInputCellViewModel : public RowViewModel {
public:
    TextInputCellViewModel(std::optional<std::string> title, std::optional<std::string> inputValue, std::any inputCode,
                           std::optional<ui::KeyboardType> keyBoardType, std::optional<bool> isRequired,
                           std::optional<bool> isPicker, std::optional<bool> showRightButton)
        : title(std::move(title)),
          inputValue(std::move(inputValue)),
          inputCode(std::move(inputCode)),
          keyBoardType(keyBoardType),
          isRequired(isRequired),
          isPicker(isPicker),
          showRightButton(showRightButton) {}

    std::string cellIdentifier() const override { return "TextInputTableViewCell"; }

    std::optional<std::string> title;
    std::optional<std::string> inputValue;  // the cell writes the edited text back here
    std::any inputCode;                     // goes with the value (an id chosen in a picker); never read by the cell
    std::optional<ui::KeyboardType> keyBoardType;
    std::optional<bool> isRequired;
    std::optional<bool> isPicker;  // the field opens a picker instead of the keyboard
    std::optional<bool> showRightButton;
    std::function<void()> didSelectPicker;
    std::function<void()> didSelectRightButton;
};

class TextInputTableViewCell : public ui::TableViewCell, public CellConfigurable, public ui::TextFieldDelegate {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "TextInputTableViewCell"; }

    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    void doneButtonAction();
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool shouldChangeCharactersIn(ui::TextField& field, ui::Range range, const std::string& replacement) override;

    std::weak_ptr<ui::Label> titleLabel;
    std::weak_ptr<ui::TextField> inputTextField;
    std::weak_ptr<ui::Button> doneButton;
    std::shared_ptr<TextInputCellViewModel> viewModel;
};

}  // namespace zidedova
