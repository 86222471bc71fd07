// The layouts of the address form, its rows and its add-address header.

#include <memory>
#include <vector>

#include "zidedova/addresses/AddressScenes.h"
#include "zidedova/addresses/form/AddAddressViewController.h"
#include "zidedova/addresses/form/AddressFormCells.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SceneFactory.h"

namespace zidedova {

namespace {

using ui::Rect;

// Lays the screen out in fixed frames: a 100-point header, a 60-point checkout strip at y 100,
// then the table from y 160. The table is the screen height minus 250 tall, which leaves room for
// the save button 80 points above the bottom. For an 844-point screen the table spans 160 to 754
// and the button 764 to 814.
void loadAddAddress(ui::ViewController& controller) {
    auto screen = layout::self<AddAddressViewController>(controller);
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    auto background = ui::make<ui::View>(bounds);
    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    auto title = ui::make<ui::Label>(Rect(60, 50, width - 170, 30));
    title->setText(Localized::string("add_address_title"));
    auto back = layout::actionButton(screen, Rect(10, 45, 40, 40), &AddAddressViewController::backButtonAction);
    layout::backButton(back);
    // The locate and map buttons sit 50 and 100 points from the right edge, and the title is
    // narrowed by 170 points to stay clear of them and the back button.
    auto locate = layout::actionButton(screen, Rect(width - 50, 45, 40, 40), &AddAddressViewController::getLocation);
    locate->setTitle(Localized::string("current_location"), ui::ControlState::normal);
    auto onMap = layout::actionButton(screen, Rect(width - 100, 45, 40, 40), &AddAddressViewController::openMap);
    onMap->setTitle(Localized::string("select_location_on_map"), ui::ControlState::normal);
    layout::addSubviews(*header, {title, back, onMap, locate});
    auto checkout = ui::make<ui::View>(Rect(0, 100, width, 60));
    // The height constraint is activated at 60 and kept on the screen as heightCheckoutView.
    auto checkoutHeight = checkout->heightAnchor().constraint(60);
    checkoutHeight->setActive(true);
    auto table = ui::make<ui::TableView>(Rect(0, 160, width, bounds.height() - 250));
    // The screen itself is the table's data source and delegate; the casts pick the matching base
    // of the one object.
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(screen));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(screen));
    auto save = layout::actionButton(screen, Rect(20, bounds.height() - 80, width - 40, 50),
                                     &AddAddressViewController::saveAddressButtonAction);
    save->setTitle(Localized::string("save_address"), ui::ControlState::normal);
    layout::addSubviews(*root, {background, header, checkout, table, save});
    // Each view is stored in the screen's outlets only after being added to the root, and setView
    // runs last.
    screen->backgroundView = background;
    screen->headerView = header;
    screen->labelHeader = title;
    screen->backButton = back;
    screen->tableView = table;
    screen->saveAddressButton = save;
    screen->checkOutView = checkout;
    screen->heightCheckoutView = checkoutHeight;
    screen->setView(root);
}

// The divider starts hidden, and the label's 20-point top constraint is kept on the cell as
// labelHeaderTopConstraint.
std::vector<std::shared_ptr<ui::View>> sectionHeadCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = layout::cellOf<AddAddressSectionHeadTableViewCell>(60);
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 60));
    auto divider = ui::make<ui::View>(Rect(16, 0, 358, 1));
    divider->setHidden(true);
    auto label = ui::make<ui::Label>(Rect(16, 20, 358, 30));
    auto top = label->topAnchor().constraint(base->topAnchor(), 20);
    top->setActive(true);
    layout::addSubviews(*base, {divider, label});
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    cell->divider = divider;
    cell->labelHeader = label;
    cell->labelHeaderTopConstraint = top;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> defaultAddressCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = layout::cellOf<DefaultAddressTableViewCell>(50);
    auto image = ui::make<ui::ImageView>(Rect(16, 13, 24, 24));
    auto label = ui::make<ui::Label>(Rect(50, 10, 320, 30));
    // The toggle button covers the whole 390 by 50 cell, so a tap anywhere on the row toggles the
    // default.
    auto toggle = layout::actionButton<DefaultAddressTableViewCell, ui::RadioButton>(
        cell, Rect(0, 0, 390, 50), &DefaultAddressTableViewCell::toggleDefaultAddressButtonAction);
    layout::addSubviews(*cell->contentView(), {image, label, toggle});
    cell->toggleImageView = image;
    cell->toggleButton = toggle;
    cell->titleLabel = label;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> radioButtonCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = layout::cellOf<RadioButtonTableViewCell>(60);
    auto container = ui::make<ui::RadioButtonContainerView>(Rect(16, 10, 358, 40));
    // The buttons read in the person's language; the type they stand for is
    // the option's own word (RadioButtonTableViewCell::radioButtonDidSelect).
    const char* titles[] = {"home_title", "work_title", "other_title"};
    std::weak_ptr<ui::RadioButton>* outlets[] = {&cell->buttonOptionA, &cell->buttonOptionB, &cell->buttonOptionC};
    // The three buttons sit at x 0, 120 and 240, each 110 wide, so the last one ends at 350 inside
    // the 358-point container; each is also stored in its cell outlet.
    for (int i = 0; i < 3; ++i) {
        auto button = ui::make<ui::RadioButton>(Rect(i * 120.0, 0, 110, 40));
        button->setTitle(Localized::string(titles[i]), ui::ControlState::normal);
        container->addSubview(button);
        *outlets[i] = button;
    }
    cell->contentView()->addSubview(container);
    cell->buttonsContainerView = container;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> mapCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = layout::cellOf<MapTableViewCell>(200);
    auto marker = ui::make<ui::ImageView>(ImageClass::image("marker"));
    marker->setFrame(Rect(180, 80, 30, 40));
    auto refine = layout::actionButton(cell, Rect(16, 150, 358, 40), &MapTableViewCell::refineLocationButtonAction);
    refine->setTitle(Localized::string("refine_location"), ui::ControlState::normal);
    layout::addSubviews(*cell->contentView(), {marker, refine});
    cell->marker = marker;
    cell->refineLocationButton = refine;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> multipleTextInputCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = layout::cellOf<MultipleTextInputTableViewCell>(90);
    std::weak_ptr<ui::Label>* titles[] = {&cell->titleBuilding, &cell->titleFloor, &cell->titleApartment};
    std::weak_ptr<ui::TextField>* fields[] = {&cell->inputTextFieldBuilding, &cell->inputTextFieldFloor,
                                              &cell->inputTextFieldApartment};
    // Three columns start at x 16, 138 and 260, each 112 wide with 10-point gaps. In each column
    // the 24-point title is at y 4 and the 48-point field at y 32, which ends at 80 in the
    // 90-point cell.
    for (int i = 0; i < 3; ++i) {
        auto label = ui::make<ui::Label>(Rect(16 + i * 122.0, 4, 112, 24));
        auto field = ui::make<ui::TextField>(Rect(16 + i * 122.0, 32, 112, 48));
        layout::addSubviews(*cell->contentView(), {label, field});
        *titles[i] = label;
        *fields[i] = field;
    }
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> headerAddAddressView(const std::shared_ptr<ui::Responder>&) {
    // The button spans the full header and is drawn above the label and image, so it takes every
    // tap on the header.
    auto header = ui::make<HeaderAddAddressView>(Rect(0, 0, 390, 50));
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 50));
    auto label = ui::make<ui::Label>(Rect(16, 13, 300, 24));
    auto image = ui::make<ui::ImageView>(ImageClass::image("add_address"));
    image->setFrame(Rect(340, 13, 24, 24));
    auto button = layout::actionButton(header, Rect(0, 0, 390, 50), &HeaderAddAddressView::addAddressButtonAction);
    button->setAccessibilityIdentifier("addAddress");
    layout::addSubviews(*base, {label, image, button});
    header->addSubview(base);
    header->baseView = base;
    header->labelHeader = label;
    header->imageViewAddAddress = image;
    header->addAddressButton = button;
    return {header};
}

}  // namespace

// Registers the scene under the "Address" storyboard and each cell layout by name. Five of the nib
// names are identifiers that AddAddressController::cellIdentifier returns, so a name changed here
// must change there too.
void registerAddAddressLayouts() {
    ui::Storyboard::registerScene("Address", "AddAddressViewController",
                                  sceneOf<AddAddressViewController>(loadAddAddress));
    ui::Nib::registerNib("AddAddressSectionHeadTableViewCell", sectionHeadCell);
    ui::Nib::registerNib("DefaultAddressTableViewCell", defaultAddressCell);
    ui::Nib::registerNib("RadioButtonTableViewCell", radioButtonCell);
    ui::Nib::registerNib("MapTableViewCell", mapCell);
    ui::Nib::registerNib("MultipleTextInputTableViewCell", multipleTextInputCell);
    ui::Nib::registerNib("HeaderAddAddressView", headerAddAddressView);
}

}  // namespace zidedova
