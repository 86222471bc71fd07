// The layouts of the address rows that several address screens show.

#include <memory>
#include <vector>

#include "zidedova/addresses/AddressScenes.h"
#include "zidedova/addresses/rows/AddressRows.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

namespace {

using ui::Rect;

// The saved address's card, as the book's and the nearby list's rows show it.
template <class Cell>
void addAddressCardLabels(Cell& cell, const std::shared_ptr<ui::View>& base) {
    // Each caption sits at x 20 with its value at x 130 on the same row. The rows start at y 40,
    // 66 and 92, so they are 26 points apart. The address value is 40 high where the others are
    // 20, so its label ends at y 132.
    cell.addressTypeLabel = layout::label(*base, Rect(20, 10, 200, 24));
    cell.nameTitleLabel = layout::label(*base, Rect(20, 40, 100, 20), Localized::string("name_title"));
    cell.userNameLabel = layout::label(*base, Rect(130, 40, 200, 20));
    cell.phoneNumberTitleLabel = layout::label(*base, Rect(20, 66, 100, 20), Localized::string("phone_title"));
    cell.userPhoneNumberLabel = layout::label(*base, Rect(130, 66, 200, 20));
    cell.addressTitleLabel = layout::label(*base, Rect(20, 92, 100, 20), Localized::string("address_title"));
    cell.addressLabel = layout::label(*base, Rect(130, 92, 200, 40));
}

// The address book's row is 200 high. Its 184-high card is inset 16 by 8 inside the cell. The
// divider at y 140 sits just under the address label, which ends at 132. The edit and delete
// buttons sit below it at y 150.
std::vector<std::shared_ptr<ui::View>> addressDetailCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = layout::cellOf<AddressDetailTableViewCell>(200);
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 184));
    addAddressCardLabels(*cell, base);
    auto divider = ui::make<ui::View>(Rect(20, 140, 318, 1));
    base->addSubview(divider);
    cell->divider = divider;
    // One control: the edit button shows its word, underlined, in its own label.
    auto edit =
        layout::actionButton(cell, Rect(20, 150, 120, 24), &AddressDetailTableViewCell::editAddressButtonAction);
    edit->setTitle(Localized::string("edit_address"), ui::ControlState::normal);
    cell->editAddressLabel = edit->titleLabel();
    auto remove =
        layout::actionButton(cell, Rect(238, 150, 100, 24), &AddressDetailTableViewCell::deleteAddressButtonAction);
    remove->setTitle(Localized::string("remove_address"), ui::ControlState::normal);
    layout::addSubviews(*base, {edit, remove});
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    // The nib loader gets a single view, the cell itself. The base card is already inside its
    // content view.
    return {cell};
}

// The chooser's row is 70 high. The select button spans the whole 390 by 70 row, so a tap anywhere
// on the row selects it. It is added last, so it lies above the image and labels. It has no title,
// so its accessibility label is the only text it carries.
std::vector<std::shared_ptr<ui::View>> selectAddressCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = layout::cellOf<SelectAddressTableViewCell>(70);
    auto image = ui::make<ui::ImageView>(Rect(16, 23, 24, 24));
    auto title = ui::make<ui::Label>(Rect(50, 8, 320, 24));
    auto street = ui::make<ui::Label>(Rect(50, 36, 320, 24));
    auto select =
        layout::actionButton(cell, Rect(0, 0, 390, 70), &SelectAddressTableViewCell::selectAddressButtonAction);
    select->setAccessibilityLabel(Localized::string("choose_this_address"));
    layout::addSubviews(*cell->contentView(), {image, title, street, select});
    cell->toggleImageView = image;
    cell->titleLabel = title;
    cell->streetLabel = street;
    return {cell};
}

// The nearby row is 180 high and its card is 164 high. It shares the card labels with the book's
// row but has no divider or edit and delete buttons. It adds only a 30 by 30 select button at the
// card's top right.
std::vector<std::shared_ptr<ui::View>> nearbyAddressCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = layout::cellOf<NearbyAddressDetailTableViewCell>(180);
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 164));
    addAddressCardLabels(*cell, base);
    auto select =
        layout::actionButton(cell, Rect(310, 10, 30, 30), &NearbyAddressDetailTableViewCell::selectAddressButtonAction);
    select->setAccessibilityLabel(Localized::string("choose_this_address"));
    base->addSubview(select);
    cell->selectAddressButton = select;
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    return {cell};
}

}  // namespace

// Each layout is registered under the name that cells are later loaded by.
void registerAddressRowLayouts() {
    ui::Nib::registerNib("AddressDetailTableViewCell", addressDetailCell);
    ui::Nib::registerNib("SelectAddressTableViewCell", selectAddressCell);
    ui::Nib::registerNib("NearbyAddressDetailTableViewCell", nearbyAddressCell);
}

}  // namespace zidedova
