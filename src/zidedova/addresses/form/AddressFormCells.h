#pragma once
// The cells of the address form's own rows, and the add-address section
// header of the nearby-addresses list.

#include <functional>
#include <memory>
#include <optional>

#include "zidedova/addresses/form/AddressFormRows.h"
#include "zidedova/platform/ui/RadioButton.h"
#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/records/launch/Style.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Label;
class ImageView;
class LayoutConstraint;
}  // namespace zidedova::ui

namespace zidedova {

class SectionViewModel;

class AddAddressSectionHeadTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    // Turns the divider on (and the wider top spacing) for a row that has
    // one; never turns it off again.
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    std::weak_ptr<ui::View> divider;
    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::LayoutConstraint> labelHeaderTopConstraint;
    std::weak_ptr<ui::Label> labelHeader;
};

class DefaultAddressTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void toggleDefaultAddress();
    void toggleDefaultAddressButtonAction() { toggleDefaultAddress(); }

    std::weak_ptr<ui::ImageView> toggleImageView;
    // The row's control: on while the address is to be the default one, so
    // that its state reads with the row, not only in the image.
    std::weak_ptr<ui::RadioButton> toggleButton;
    std::weak_ptr<ui::Label> titleLabel;
    std::shared_ptr<DefaultAddressCellViewModel> viewModel;
};

class RadioButtonTableViewCell : public ui::TableViewCell, public CellConfigurable, public ui::RadioButtonDelegate {
public:
    using ui::TableViewCell::TableViewCell;
    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    // The chosen button's title becomes the row's address type.
    void radioButtonDidSelect(ui::RadioButton& button) override;

    std::weak_ptr<ui::RadioButtonContainerView> buttonsContainerView;
    std::weak_ptr<ui::RadioButton> buttonOptionA;
    std::weak_ptr<ui::RadioButton> buttonOptionB;
    std::weak_ptr<ui::RadioButton> buttonOptionC;
    std::shared_ptr<RadioButtonCellViewModel> viewModel;
};

class MapTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void refineLocationButtonAction();

    std::shared_ptr<MapCellViewModel> viewModel;
    std::weak_ptr<ui::ImageView> marker;
    std::weak_ptr<ui::Button> refineLocationButton;
};

class MultipleTextInputTableViewCell : public ui::TableViewCell, public CellConfigurable, public ui::TextFieldDelegate {
public:
    using ui::TableViewCell::TableViewCell;
    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void textFieldDidBeginEditing(ui::TextField& field) override {}
    // The field's text (none when it is empty) goes back into its part of the row.
    void textFieldDidEndEditing(ui::TextField& field) override;
    // Building, floor and apartment are numbers: Arabic digits are read as digits.
    bool shouldChangeCharactersIn(ui::TextField& field, ui::Range range, const std::string& replacement) override;

    std::weak_ptr<ui::Label> titleBuilding;
    std::weak_ptr<ui::TextField> inputTextFieldBuilding;
    std::weak_ptr<ui::Label> titleFloor;
    std::weak_ptr<ui::TextField> inputTextFieldFloor;
    std::weak_ptr<ui::Label> titleApartment;
    std::weak_ptr<ui::TextField> inputTextFieldApartment;
    std::shared_ptr<MultipleTextInputCellViewModel> viewModel;
};

// A section header with an underlined title and an add-address button.
class HeaderAddAddressView : public ui::View {
public:
    HeaderAddAddressView();
    explicit HeaderAddAddressView(ui::Rect frame);

    // The "HeaderAddAddressView" layout set up with `viewModel`; none when
    // the layout does not give this view.
    static std::shared_ptr<HeaderAddAddressView> loadFromNib(const std::shared_ptr<SectionViewModel>& viewModel);

    void awakeFromNib() override;
    void setup(const std::shared_ptr<SectionViewModel>& viewModel);
    void addAddressButtonAction();

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::ImageView> imageViewAddAddress;
    std::weak_ptr<ui::Button> addAddressButton;
    std::shared_ptr<SectionViewModel> viewModel;
    std::function<void()> didSelectHeader;
    std::optional<Style> style;
};

}  // namespace zidedova
