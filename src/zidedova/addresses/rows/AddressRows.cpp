/*
 * Shows saved addresses in three kinds of table row: each view model derives the text and the
 * selection picture, and its cell fills weakly held labels from it. Every cell's setup casts the
 * generic row model to its own type and ignores any other type. The cells' buttons call the
 * callbacks stored on the model with the model's address. The helpers for id matching, numbered
 * titles and the selection picture are shared by the chooser's and the nearby rows.
 */
#include "zidedova/addresses/rows/AddressRows.h"

#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/ViewStyling.h"

namespace zidedova {

namespace {

// Whether both name the same address id, a missing address or id counting as
// one more value (so two without an id match). Compared as plain pairs: GCC's
// release build mistakes an optional's comparison for a read of its empty value.
bool sameAddressId(const std::shared_ptr<AddressList>& a, const std::shared_ptr<AddressList>& b) {
    // The key is (true, id) for an address with an id, else (false, 0). Ids 5 and 5 compare equal.
    // Id 5 against a missing selection gives (true, 5) against (false, 0), so they differ.
    auto key = [](const std::shared_ptr<AddressList>& address) {
        return address && address->id ? std::pair<bool, int64_t>{true, *address->id} : std::pair<bool, int64_t>{};
    };
    return key(a) == key(b);
}
// Index 3 yields the localised word, a space and "3". The number is printed as given, with no
// offset added.
std::string numberedAddressTitle(int64_t index) { return Localized::string("address") + " " + std::to_string(index); }

// The same two picture names mark the add-card terms box.
std::shared_ptr<ui::Image> selectionMark(bool selected) {
    return ImageClass::image(selected ? "selected_card" : "unselected_card");
}

using ui::setText;
}  // namespace

// A null address, or one whose isDefaultAddress is unset, falls through to the numbered title.
std::string AddressDetailCellViewModel::addressTitle() const {
    if (address && address->isDefaultAddress.value_or(false)) return Localized::string("default_address");
    return numberedAddressTitle(index);
}

// The base class runs first, then the labels are styled, then the shadow is put on the cell's own
// layer.
void AddressDetailTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setupStyle();
    applyShadow(layer(), ui::Color::rgba(0, 0, 0, 1), 0.1f, 0, 2, 5, 0);
}

// Each outlet is a weak pointer, so a label the layout did not create is skipped rather than
// dereferenced.
void AddressDetailTableViewCell::setupStyle() {
    if (auto base = baseView.lock()) base->setBackgroundColor(ui::Color::white());
    for (const auto* label : {&addressTypeLabel, &userNameLabel, &userPhoneNumberLabel, &addressLabel}) {
        if (auto l = label->lock()) l->setTextColor(customDarkTextColor());
    }
    for (const auto* label : {&nameTitleLabel, &phoneNumberTitleLabel, &addressTitleLabel}) {
        if (auto l = label->lock()) l->setTextColor(intermidiateTextColor());
    }
    if (auto line = divider.lock()) line->setBackgroundColor(lightBorderColor());
    // The edit button's plain title is replaced with an underlined attributed string of the same
    // localised key. The underline colour is set separately from the text colour.
    if (auto label = editAddressLabel.lock()) {
        ui::TextAttributes attributes;
        attributes.underlineStyle = ui::UnderlineStyle::single;
        attributes.underlineColor = ui::Color::rgba(1.0, 81 / 255.0, 0, 1);
        label->setAttributedText(ui::AttributedString{Localized::string("edit_address"), attributes});
    }
    if (auto base = baseView.lock()) {
        base->layer().cornerRadius = 40;
        addShadow(*base);
    }
    setClipsToBounds(false);
}

// A row model of another type leaves the cell and its previous viewModel untouched. A missing name
// or mobile shows as empty text.
void AddressDetailTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<AddressDetailCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    const auto& address = model->address;
    setText(addressTypeLabel, model->addressTitle());
    setText(userNameLabel, address ? displayableText(address->receiverName.value_or("")) : "");
    setText(userPhoneNumberLabel, address ? displayableText(address->receiverMobile.value_or("")) : "");
    setText(addressLabel, shownAddressLine(address));
}

// Nothing happens without a model, an address and a callback. The callback is copied before the
// call, so it stays valid even if it reassigns the model's field. The row number passed is the
// cell's own `index`, which stays -1 until the screen sets it.
void AddressDetailTableViewCell::editAddress() {
    if (!viewModel || !viewModel->address || !viewModel->didSelectEditAddress) return;
    auto action = viewModel->didSelectEditAddress;
    action(viewModel->address, index);
}

// Follows the same guards and the same copying as editAddress. The index passed is again the
// cell's own.
void AddressDetailTableViewCell::deleteAddress() {
    if (!viewModel || !viewModel->address || !viewModel->didSelectDeleteAddress) return;
    auto action = viewModel->didSelectDeleteAddress;
    action(viewModel->address, index);
}

// A missing area or city gives an empty part, but the space is always kept. With only a city "X"
// the result is " X", and with neither it is " ".
std::string SelectAddressCellViewModel::addressText() const {
    std::string area = address && address->area ? address->area->nameToDisplay() : std::string();
    std::string city = address && address->city ? address->city->nameToDisplay() : std::string();
    return area + " " + city;
}

// Only the ids are compared, so two distinct objects with the same id still count as selected.
bool SelectAddressCellViewModel::isSelected() const { return sameAddressId(address, selectedAddress); }

std::shared_ptr<ui::Image> SelectAddressCellViewModel::selectionImage() const { return selectionMark(isSelected()); }

void SelectAddressTableViewCell::setupStyle() {
    if (auto label = titleLabel.lock()) label->setTextColor(intermidiateTextColor());
    if (auto label = streetLabel.lock()) label->setTextColor(customDarkTextColor());
}

// The title label gets the full address line, and the street label gets the area and city text.
void SelectAddressTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<SelectAddressCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    setText(titleLabel, shownAddressLine(model->address));
    setText(streetLabel, displayableText(model->addressText()));
    if (auto image = toggleImageView.lock()) image->setImage(model->selectionImage());
}

// Unlike the book's row, this passes the model's index, not a field of the cell.
void SelectAddressTableViewCell::selectAddress() {
    if (!viewModel || !viewModel->address || !viewModel->didSelectAddress) return;
    auto action = viewModel->didSelectAddress;
    action(viewModel->address, viewModel->index);
}

// This reads isDefault, where the book's title reads isDefaultAddress.
std::string NearbyAddressCellViewModel::titleText() const {
    if (address && address->isDefault.value_or(false)) return Localized::string("default_address");
    return numberedAddressTitle(index);
}

std::shared_ptr<ui::Image> NearbyAddressCellViewModel::selectionImage() const {
    return selectionMark(sameAddressId(address, selectedAddress));
}

// The nearby row puts no shadow on the cell's layer; setupStyle only adds it to the base card.
void NearbyAddressDetailTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setupStyle();
}

// The book row's styling without the divider and edit label. clipsToBounds is turned off on the
// base card here, not on the cell.
void NearbyAddressDetailTableViewCell::setupStyle() {
    if (auto base = baseView.lock()) base->setBackgroundColor(ui::Color::white());
    for (const auto* label : {&addressTypeLabel, &userNameLabel, &userPhoneNumberLabel, &addressLabel}) {
        if (auto l = label->lock()) l->setTextColor(customDarkTextColor());
    }
    for (const auto* label : {&nameTitleLabel, &phoneNumberTitleLabel, &addressTitleLabel}) {
        if (auto l = label->lock()) l->setTextColor(intermidiateTextColor());
    }
    if (auto base = baseView.lock()) {
        base->layer().cornerRadius = 40;
        addShadow(*base);
        base->setClipsToBounds(false);
    }
}

// Fills the same fields as the book's row, then sets the select button's picture from the id
// match.
void NearbyAddressDetailTableViewCell::setupWith(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<NearbyAddressCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    const auto& address = model->address;
    setText(addressTypeLabel, model->titleText());
    setText(userNameLabel, address ? displayableText(address->receiverName.value_or("")) : "");
    setText(userPhoneNumberLabel, address ? displayableText(address->receiverMobile.value_or("")) : "");
    setText(addressLabel, shownAddressLine(address));
    if (auto button = selectAddressButton.lock()) button->setImage(model->selectionImage(), ui::ControlState::normal);
}

// The callback gets only the address; this row passes no index.
void NearbyAddressDetailTableViewCell::selectAddress() {
    if (!viewModel || !viewModel->address || !viewModel->didSelectAddress) return;
    auto action = viewModel->didSelectAddress;
    action(viewModel->address);
}

}  // namespace zidedova
