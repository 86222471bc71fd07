/*
 * Implements the form's cells and the add-address section header. Each cell's `setup` casts the
 * row it is given to its own model type, ignores any other row, keeps the model and paints from
 * it. User actions flow back the other way: the cells write the new values into that same model
 * and then call the model's callback, if one is set. The header view is built from the
 * "HeaderAddAddressView" layout through `loadFromNib`, which also calls `setup`.
 */
#include "zidedova/addresses/form/AddressFormCells.h"

#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/DigitEntry.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SectionViewModel.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

std::shared_ptr<ui::Image> DefaultAddressCellViewModel::toggleImage() const {
    return ImageClass::image(isDefaultAddress ? "selected_card" : "unselected_card");
}

// The comparison ignores case, so the "Home", "Work" or "Other" written by `radioButtonDidSelect`
// maps back to 0, 1 or 2. For example, "Work" becomes "WORK" and gives 1, while a missing type
// becomes "" and gives -1.
int RadioButtonCellViewModel::selectedIndex() const {
    const std::string type = foundation::asciiUppercased(addressType.value_or(""));
    if (type == "HOME") return 0;
    if (type == "WORK") return 1;
    if (type == "OTHER") return 2;
    return -1;
}

void AddAddressSectionHeadTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<AddAddressSectionHeadCellViewModel>(row);
    if (!model) return;
    if (auto label = labelHeader.lock()) label->setText(model->labelTitle);
    if (!model->hasDivider) return;
    // The header only ever widens the top spacing to 60 and shows the divider. A reused cell keeps
    // both after it is given a row without a divider.
    if (auto top = labelHeaderTopConstraint.lock()) top->setConstant(60.0);
    if (auto line = divider.lock()) line->setHidden(false);
}

void DefaultAddressTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    if (auto label = titleLabel.lock()) label->setTextColor(ui::Color::white());
}

void DefaultAddressTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<DefaultAddressCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    if (auto label = titleLabel.lock()) label->setText(model->title.value_or(""));
    if (auto image = toggleImageView.lock()) image->setImage(model->toggleImage());
    if (auto toggle = toggleButton.lock()) toggle->setOn(model->isDefaultAddress);
}

// Flips the model's flag first, then repaints the image and the button from that new value.
// Without a model, the image is cleared and the button is turned off.
void DefaultAddressTableViewCell::toggleDefaultAddress() {
    if (viewModel) viewModel->isDefaultAddress = !viewModel->isDefaultAddress;
    if (auto image = toggleImageView.lock()) image->setImage(viewModel ? viewModel->toggleImage() : nullptr);
    if (auto toggle = toggleButton.lock()) toggle->setOn(viewModel && viewModel->isDefaultAddress);
    if (viewModel && viewModel->didSelectDefaultAddress) {
        // Copying the callback before calling it keeps it alive even if the call replaces or
        // clears the model's member.
        auto callback = viewModel->didSelectDefaultAddress;
        callback(viewModel->isDefaultAddress);
    }
}

void RadioButtonTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    if (auto container = buttonsContainerView.lock()) {
        container->setDelegate(std::dynamic_pointer_cast<ui::RadioButtonDelegate>(shared_from_this()));
    }
}

// Turns on only the button whose index matches `selectedIndex`. A type of -1 leaves all three
// buttons off.
void RadioButtonTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<RadioButtonCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    const std::weak_ptr<ui::RadioButton>* buttons[] = {&buttonOptionA, &buttonOptionB, &buttonOptionC};
    const int selected = model->selectedIndex();
    // Each button is compared by address against the three outlets. An outlet that is gone matches
    // nothing, and the title then stands as the type.
    for (int i = 0; i < 3; ++i) {
        if (auto button = buttons[i]->lock()) button->setOn(i == selected);
    }
}

void RadioButtonTableViewCell::radioButtonDidSelect(ui::RadioButton& button) {
    // The type is the option's own word whatever language the button reads in,
    // so the server gets "Home", "Work" or "Other" from an Arabic screen too. A
    // button of no option gives its title, and one without a title an empty type.
    static const char* const types[] = {"Home", "Work", "Other"};
    const std::weak_ptr<ui::RadioButton>* options[] = {&buttonOptionA, &buttonOptionB, &buttonOptionC};
    std::string title = button.title(ui::ControlState::normal).value_or("");
    for (int i = 0; i < 3; ++i) {
        if (options[i]->lock().get() == &button) title = types[i];
    }
    // With no model, the chosen type is worked out but neither stored nor reported.
    if (!viewModel) return;
    viewModel->addressType = title;
    if (viewModel->didSelectAddressType) {
        auto callback = viewModel->didSelectAddressType;
        callback(title);
    }
}

void MapTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    if (auto button = refineLocationButton.lock()) button->setTitleColor(themeColor(), ui::ControlState::normal);
}

void MapTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<MapCellViewModel>(row);
    if (model) viewModel = model;
}

void MapTableViewCell::refineLocationButtonAction() {
    if (viewModel && viewModel->refineLocationAction) {
        auto action = viewModel->refineLocationAction;
        action();
    }
}

namespace {
// Gives the field white text and a white one-point border with rounded corners. Blank 20-wide
// views on each side keep the text off the rounded edge. Their height is read from the field's
// frame at the time of the call.
void styleField(ui::TextField& field) {
    field.setTextColor(ui::Color::white());
    field.layer().borderColor = ui::Color::rgba(1.0, 1.0, 1.0, 1.0);
    field.layer().borderWidth = 1.0;
    field.layer().cornerRadius = 15.0;
    const double height = field.frame().height();
    field.setLeftView(ui::make<ui::View>(ui::Rect(0, 0, 20, height)));
    field.setLeftViewMode(ui::TextField::ViewMode::always);
    field.setRightView(ui::make<ui::View>(ui::Rect(0, 0, 20, height)));
    field.setRightViewMode(ui::TextField::ViewMode::always);
}

// Fills one labelled part of the triple. A required part gets a trailing "*" on its title, so
// "Floor" reads "Floor*", and a required part without a title shows "*" alone. A missing keyboard
// type falls back to the default one.
void showPart(const std::weak_ptr<ui::Label>& titleLabel, const std::weak_ptr<ui::TextField>& inputField,
              const std::optional<std::string>& title, const std::optional<std::string>& value,
              const std::optional<ui::KeyboardType>& keyboard, const std::optional<bool>& required) {
    if (auto label = titleLabel.lock()) {
        if (required.value_or(false)) {
            label->setText(title.value_or("") + "*");
        } else {
            label->setText(title);
        }
    }
    if (auto field = inputField.lock()) {
        field->setText(value);
        field->setKeyboardType(keyboard.value_or(ui::KeyboardType::defaultType));
    }
}
}  // namespace

void MultipleTextInputTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    for (const auto* label : {&titleBuilding, &titleFloor, &titleApartment}) {
        if (auto l = label->lock()) l->setTextColor(ui::Color::white());
    }
    // The cell itself is set as the delegate of all three fields, so their edits reach
    // `shouldChangeCharactersIn` and `textFieldDidEndEditing` below.
    auto self = std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this());
    for (const auto* field : {&inputTextFieldBuilding, &inputTextFieldFloor, &inputTextFieldApartment}) {
        if (auto f = field->lock()) styleField(*f);
    }
    for (const auto* field : {&inputTextFieldBuilding, &inputTextFieldFloor, &inputTextFieldApartment}) {
        if (auto f = field->lock()) f->setDelegate(self);
    }
}

void MultipleTextInputTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<MultipleTextInputCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    showPart(titleBuilding, inputTextFieldBuilding, model->titleBuilding, model->inputValueBuilding,
             model->keyBoardTypeBuilding, model->isBuildingRequired);
    showPart(titleFloor, inputTextFieldFloor, model->titleFloor, model->inputValueFloor, model->keyBoardTypeFloor,
             model->isFloorRequired);
    showPart(titleApartment, inputTextFieldApartment, model->titleApartment, model->inputValueApartment,
             model->keyBoardTypeApartment, model->isApartmentRequired);
}

bool MultipleTextInputTableViewCell::shouldChangeCharactersIn(ui::TextField& field, ui::Range range,
                                                              const std::string& replacement) {
    // The field applies the typed change itself only when `digits::retypedAsAscii` returns false.
    return !digits::retypedAsAscii(field, range, replacement);
}

void MultipleTextInputTableViewCell::textFieldDidEndEditing(ui::TextField& field) {
    if (!viewModel) return;
    std::optional<std::string> text = field.text();
    // A cleared field is stored as no value, the same as a part that was never filled in.
    if (text && text->empty()) text.reset();
    // The field is matched by address against the three outlets. A field that is not one of them
    // changes nothing.
    if (&field == inputTextFieldBuilding.lock().get()) viewModel->inputValueBuilding = text;
    if (&field == inputTextFieldFloor.lock().get()) viewModel->inputValueFloor = text;
    if (&field == inputTextFieldApartment.lock().get()) viewModel->inputValueApartment = text;
}

HeaderAddAddressView::HeaderAddAddressView() : HeaderAddAddressView(ui::Rect(0, 0, 390, 50)) {}

// The style is copied from the shared launch model once, when the view is built. Later changes to
// that model do not reach this view.
HeaderAddAddressView::HeaderAddAddressView(ui::Rect frame)
    : ui::View(frame), style(SDKInitializeModel::shared().style) {}

std::shared_ptr<HeaderAddAddressView> HeaderAddAddressView::loadFromNib(
    const std::shared_ptr<SectionViewModel>& viewModel) {
    // Only the layout's first top-level view is used. An empty layout, or a first view of another
    // type, gives null.
    auto views = ui::Nib("HeaderAddAddressView").instantiate();
    if (views.empty()) return nullptr;
    auto header = std::dynamic_pointer_cast<HeaderAddAddressView>(views.front());
    if (!header) return nullptr;
    header->setup(viewModel);
    return header;
}

void HeaderAddAddressView::awakeFromNib() {
    ui::View::awakeFromNib();
    if (auto base = baseView.lock()) base->setBackgroundColor(ui::Color::white());
    if (auto label = labelHeader.lock()) {
        // Without a style, the label's text colour is set to none instead of the primary colour.
        label->setTextColor(style ? std::optional<ui::Color>(style->primaryColor()) : std::nullopt);
    }
}

void HeaderAddAddressView::setup(const std::shared_ptr<SectionViewModel>& section) {
    viewModel = section;
    std::string title;
    // The title stays empty when the section, its model or the model's title is missing. It is
    // still drawn underlined.
    if (section && section->sectionModel && section->sectionModel->sectionTitle) {
        title = *section->sectionModel->sectionTitle;
    }
    ui::TextAttributes attributes;
    attributes.underlineStyle = ui::UnderlineStyle::single;
    if (auto label = labelHeader.lock()) label->setAttributedText(ui::AttributedString{title, attributes});
}

void HeaderAddAddressView::addAddressButtonAction() {
    if (didSelectHeader) {
        auto action = didSelectHeader;
        action();
    }
}

}  // namespace zidedova
