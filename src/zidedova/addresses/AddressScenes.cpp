#include "zidedova/addresses/AddressScenes.h"

#include <memory>
#include <vector>

#include "zidedova/addresses/book/AddressListViewController.h"
#include "zidedova/addresses/delivery/SelectDeliveryLocationViewController.h"
#include "zidedova/addresses/form/AddAddressViewController.h"
#include "zidedova/addresses/form/AddressFormCells.h"
#include "zidedova/addresses/map/MapViewController.h"
#include "zidedova/addresses/map/PreferredLocationRows.h"
#include "zidedova/addresses/nearby/NearbyAddressViewController.h"
#include "zidedova/addresses/rows/AddressRows.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SceneFactory.h"
#include "zidedova/ui-kit/Toast.h"

// The layouts of the address screens and cells: which views they hold, where,
// and how their outlets and actions are connected.

namespace zidedova {

namespace {

using ui::Rect;

// A button whose tap calls `action` on `owner`, held weakly.
template <class Owner, class B = ui::Button>
std::shared_ptr<B> actionButton(const std::shared_ptr<Owner>& owner, Rect frame, void (Owner::*action)()) {
    auto button = ui::make<B>(frame);
    std::weak_ptr<Owner> weak = owner;
    button->addAction(ui::ControlEvent::touchUpInside, [weak, action](ui::Control&) {
        if (auto o = weak.lock()) ((*o).*action)();
    });
    return button;
}

template <class C>
std::shared_ptr<C> self(ui::ViewController& controller) {
    return std::static_pointer_cast<C>(controller.shared_from_this());
}

void add(const std::shared_ptr<ui::View>& parent, std::initializer_list<std::shared_ptr<ui::View>> children) {
    for (const auto& child : children) parent->addSubview(child);
}

void loadAddAddress(ui::ViewController& controller) {
    auto screen = self<AddAddressViewController>(controller);
    auto bounds = ui::Screen::main().bounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    auto background = ui::make<ui::View>(bounds);
    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    auto title = ui::make<ui::Label>(Rect(60, 50, width - 120, 30));
    title->setText(Localized::string("add_address_title"));
    auto back = actionButton(screen, Rect(10, 45, 40, 40), &AddAddressViewController::backButtonAction);
    back->setImage(ImageClass::image("back"), ui::ControlState::normal);
    auto locate = actionButton(screen, Rect(width - 50, 45, 40, 40), &AddAddressViewController::getLocation);
    locate->setTitle(Localized::string("current_location"), ui::ControlState::normal);
    add(header, {title, back, locate});
    auto checkout = ui::make<ui::View>(Rect(0, 100, width, 60));
    auto checkoutHeight = checkout->heightAnchor().constraint(60);
    checkoutHeight->setActive(true);
    auto table = ui::make<ui::TableView>(Rect(0, 160, width, bounds.height() - 250));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(screen));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(screen));
    auto save = actionButton(screen, Rect(20, bounds.height() - 80, width - 40, 50),
                             &AddAddressViewController::saveAddressButtonAction);
    save->setTitle(Localized::string("save_address"), ui::ControlState::normal);
    add(root, {background, header, checkout, table, save});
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

// The layout the address book and the nearby list share: a header with its
// title and back button, the table, and one wide button under it.
struct ListWithButtonLayout {
    std::shared_ptr<ui::View> root, background, header;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Button> back, button;
    std::shared_ptr<ui::TableView> table;
};

template <class Screen>
ListWithButtonLayout listWithButtonLayout(const std::shared_ptr<Screen>& screen, const char* titleKey,
                                          void (Screen::*backAction)(), const char* buttonKey,
                                          void (Screen::*buttonAction)()) {
    auto bounds = ui::Screen::main().bounds();
    const double width = bounds.width();
    ListWithButtonLayout layout;
    layout.root = ui::make<ui::View>(bounds);
    layout.background = ui::make<ui::View>(bounds);
    layout.header = ui::make<ui::View>(Rect(0, 0, width, 100));
    layout.title = ui::make<ui::Label>(Rect(60, 50, width - 120, 30));
    layout.title->setText(Localized::string(titleKey));
    layout.back = actionButton(screen, Rect(10, 45, 40, 40), backAction);
    layout.back->setImage(ImageClass::image("back"), ui::ControlState::normal);
    add(layout.header, {layout.title, layout.back});
    layout.table = ui::make<ui::TableView>(Rect(0, 100, width, bounds.height() - 190));
    layout.table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(screen));
    layout.table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(screen));
    layout.button = actionButton(screen, Rect(20, bounds.height() - 80, width - 40, 50), buttonAction);
    layout.button->setTitle(Localized::string(buttonKey), ui::ControlState::normal);
    add(layout.root, {layout.background, layout.header, layout.table, layout.button});
    screen->backgroundView = layout.background;
    screen->headerView = layout.header;
    screen->labelHeader = layout.title;
    screen->backButton = layout.back;
    screen->tableView = layout.table;
    return layout;
}

void loadAddressList(ui::ViewController& controller) {
    auto screen = self<AddressListViewController>(controller);
    auto layout = listWithButtonLayout(screen, "my_addresses", &AddressListViewController::backButtonAction,
                                       "add_new_address", &AddressListViewController::addNewAddressButtonAction);
    screen->addAddressButton = layout.button;
    screen->setView(layout.root);
}

template <class Cell>
std::shared_ptr<Cell> cellOf(double height) {
    return ui::make<Cell>(Rect(0, 0, 390, height));
}

std::vector<std::shared_ptr<ui::View>> sectionHeadCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = cellOf<AddAddressSectionHeadTableViewCell>(60);
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 60));
    auto divider = ui::make<ui::View>(Rect(16, 0, 358, 1));
    divider->setHidden(true);
    auto label = ui::make<ui::Label>(Rect(16, 20, 358, 30));
    auto top = label->topAnchor().constraint(base->topAnchor(), 20);
    top->setActive(true);
    add(base, {divider, label});
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    cell->divider = divider;
    cell->labelHeader = label;
    cell->labelHeaderTopConstraint = top;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> defaultAddressCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = cellOf<DefaultAddressTableViewCell>(50);
    auto image = ui::make<ui::ImageView>(Rect(16, 13, 24, 24));
    auto label = ui::make<ui::Label>(Rect(50, 10, 320, 30));
    auto toggle =
        actionButton(cell, Rect(0, 0, 390, 50), &DefaultAddressTableViewCell::toggleDefaultAddressButtonAction);
    add(cell->contentView(), {image, label, toggle});
    cell->toggleImageView = image;
    cell->titleLabel = label;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> radioButtonCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = cellOf<RadioButtonTableViewCell>(60);
    auto container = ui::make<ui::RadioButtonContainerView>(Rect(16, 10, 358, 40));
    // The stored address type is the chosen button's title.
    const char* titles[] = {"Home", "Work", "Other"};
    std::weak_ptr<ui::RadioButton>* outlets[] = {&cell->buttonOptionA, &cell->buttonOptionB, &cell->buttonOptionC};
    for (int i = 0; i < 3; ++i) {
        auto button = ui::make<ui::RadioButton>(Rect(i * 120.0, 0, 110, 40));
        button->setTitle(std::string(titles[i]), ui::ControlState::normal);
        container->addSubview(button);
        *outlets[i] = button;
    }
    cell->contentView()->addSubview(container);
    cell->buttonsContainerView = container;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> mapCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = cellOf<MapTableViewCell>(200);
    auto marker = ui::make<ui::ImageView>(ImageClass::image("marker"));
    marker->setFrame(Rect(180, 80, 30, 40));
    auto refine = actionButton(cell, Rect(16, 150, 358, 40), &MapTableViewCell::refineLocationButtonAction);
    refine->setTitle(Localized::string("refine_location"), ui::ControlState::normal);
    add(cell->contentView(), {marker, refine});
    cell->marker = marker;
    cell->refineLocationButton = refine;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> multipleTextInputCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = cellOf<MultipleTextInputTableViewCell>(90);
    std::weak_ptr<ui::Label>* titles[] = {&cell->titleBuilding, &cell->titleFloor, &cell->titleApartment};
    std::weak_ptr<ui::TextField>* fields[] = {&cell->inputTextFieldBuilding, &cell->inputTextFieldFloor,
                                              &cell->inputTextFieldApartment};
    for (int i = 0; i < 3; ++i) {
        auto label = ui::make<ui::Label>(Rect(16 + i * 122.0, 4, 112, 24));
        auto field = ui::make<ui::TextField>(Rect(16 + i * 122.0, 32, 112, 48));
        add(cell->contentView(), {label, field});
        *titles[i] = label;
        *fields[i] = field;
    }
    return {cell};
}

std::shared_ptr<ui::Label> addLabel(const std::shared_ptr<ui::View>& base, Rect frame,
                                    std::optional<std::string> text = std::nullopt) {
    auto l = ui::make<ui::Label>(frame);
    if (text) l->setText(std::move(text));
    base->addSubview(l);
    return l;
}

// The saved address's card, as the book's and the nearby list's rows show it.
template <class Cell>
void addAddressCardLabels(Cell& cell, const std::shared_ptr<ui::View>& base) {
    cell.addressTypeLabel = addLabel(base, Rect(20, 10, 200, 24));
    cell.nameTitleLabel = addLabel(base, Rect(20, 40, 100, 20), Localized::string("name_title"));
    cell.userNameLabel = addLabel(base, Rect(130, 40, 200, 20));
    cell.phoneNumberTitleLabel = addLabel(base, Rect(20, 66, 100, 20), Localized::string("phone_title"));
    cell.userPhoneNumberLabel = addLabel(base, Rect(130, 66, 200, 20));
    cell.addressTitleLabel = addLabel(base, Rect(20, 92, 100, 20), Localized::string("address_title"));
    cell.addressLabel = addLabel(base, Rect(130, 92, 200, 40));
}

std::vector<std::shared_ptr<ui::View>> addressDetailCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = cellOf<AddressDetailTableViewCell>(200);
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 184));
    addAddressCardLabels(*cell, base);
    auto divider = ui::make<ui::View>(Rect(20, 140, 318, 1));
    base->addSubview(divider);
    cell->divider = divider;
    cell->editAddressLabel = addLabel(base, Rect(20, 150, 120, 24));
    auto edit = actionButton(cell, Rect(20, 150, 120, 24), &AddressDetailTableViewCell::editAddressButtonAction);
    edit->setTitle(Localized::string("edit_address"), ui::ControlState::normal);
    auto remove = actionButton(cell, Rect(238, 150, 100, 24), &AddressDetailTableViewCell::deleteAddressButtonAction);
    remove->setTitle(Localized::string("remove_address"), ui::ControlState::normal);
    add(base, {edit, remove});
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> selectAddressCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = cellOf<SelectAddressTableViewCell>(70);
    auto image = ui::make<ui::ImageView>(Rect(16, 23, 24, 24));
    auto title = ui::make<ui::Label>(Rect(50, 8, 320, 24));
    auto street = ui::make<ui::Label>(Rect(50, 36, 320, 24));
    auto select = actionButton(cell, Rect(0, 0, 390, 70), &SelectAddressTableViewCell::selectAddressButtonAction);
    add(cell->contentView(), {image, title, street, select});
    cell->toggleImageView = image;
    cell->titleLabel = title;
    cell->streetLabel = street;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> nearbyAddressCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = cellOf<NearbyAddressDetailTableViewCell>(180);
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 164));
    addAddressCardLabels(*cell, base);
    auto select =
        actionButton(cell, Rect(310, 10, 30, 30), &NearbyAddressDetailTableViewCell::selectAddressButtonAction);
    base->addSubview(select);
    cell->selectAddressButton = select;
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> headerAddAddressView(const std::shared_ptr<ui::Responder>&) {
    auto header = ui::make<HeaderAddAddressView>(Rect(0, 0, 390, 50));
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 50));
    auto label = ui::make<ui::Label>(Rect(16, 13, 300, 24));
    auto image = ui::make<ui::ImageView>(ImageClass::image("add_address"));
    image->setFrame(Rect(340, 13, 24, 24));
    auto button = actionButton(header, Rect(0, 0, 390, 50), &HeaderAddAddressView::addAddressButtonAction);
    button->setAccessibilityIdentifier("addAddress");
    add(base, {label, image, button});
    header->addSubview(base);
    header->baseView = base;
    header->labelHeader = label;
    header->imageViewAddAddress = image;
    header->addAddressButton = button;
    return {header};
}

void loadMap(ui::ViewController& controller) {
    auto screen = self<MapViewController>(controller);
    auto bounds = ui::Screen::main().bounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    auto background = ui::make<ui::View>(bounds);
    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    auto cancel = actionButton(screen, Rect(10, 45, 80, 40), &MapViewController::cancelButtonAction);
    cancel->setTitle(Localized::string("Cancel"), ui::ControlState::normal);
    auto deliverTo = actionButton(screen, Rect(width - 170, 45, 160, 40), &MapViewController::showDeliveryLocations);
    deliverTo->setTitle(Localized::string("delivery_location"), ui::ControlState::normal);
    add(header, {cancel, deliverTo});
    auto marker = ui::make<ui::ImageView>(ImageClass::image("marker"));
    marker->setFrame(Rect(width / 2 - 15, bounds.height() / 2 - 40, 30, 40));
    auto search = ui::make<ui::TextField>(Rect(20, 110, width - 40, 44));
    search->setPlaceholder(Localized::string("search_location"));
    search->setClearButtonMode(ui::TextField::ViewMode::whileEditing);
    auto results = ui::make<ui::View>(Rect(0, 160, width, bounds.height() - 160));
    auto table = ui::make<ui::TableView>(Rect(0, 0, width, bounds.height() - 160));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(screen));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(screen));
    results->addSubview(table);
    add(root, {background, header, marker, search, results});
    screen->backgroundView = background;
    screen->headerView = header;
    screen->cancelButton = cancel;
    screen->marker = marker;
    screen->textFieldSearchAddress = search;
    screen->viewResults = results;
    screen->tableView = table;
    screen->setView(root);
}

void loadSelectDeliveryLocation(ui::ViewController& controller) {
    auto screen = self<SelectDeliveryLocationViewController>(controller);
    auto bounds = ui::Screen::main().bounds();
    const double width = bounds.width();
    const double cardHeight = 420;
    auto root = ui::make<ui::View>(bounds);
    root->setBackgroundColor(ui::Color::clear());
    auto card = ui::make<ui::View>(Rect(0, bounds.height() - cardHeight, width, cardHeight));
    card->setBackgroundColor(ui::Color::white());
    auto title = ui::make<ui::Label>(Rect(20, 16, width - 80, 30));
    title->setText(Localized::string("delivery_location"));
    auto cross =
        actionButton(screen, Rect(width - 50, 10, 40, 40), &SelectDeliveryLocationViewController::crossButtonAction);
    cross->setImage(ImageClass::image("cross"), ui::ControlState::normal);
    auto table = ui::make<ui::TableView>(Rect(0, 60, width, cardHeight - 60));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(screen));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(screen));
    add(card, {title, cross, table});
    root->addSubview(card);
    screen->containerView = card;
    screen->tableView = table;
    screen->setView(root);
}

void loadNearbyAddress(ui::ViewController& controller) {
    auto screen = self<NearbyAddressViewController>(controller);
    auto layout = listWithButtonLayout(screen, "delivery_address", &NearbyAddressViewController::backButtonAction,
                                       "proceed", &NearbyAddressViewController::doneButtonAction);
    screen->doneButton = layout.button;
    screen->setView(layout.root);
}

std::vector<std::shared_ptr<ui::View>> preferredLocationCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = cellOf<PreferredLocationTableViewCell>(64);
    auto name = ui::make<ui::Label>(Rect(16, 8, 358, 24));
    auto secondary = ui::make<ui::Label>(Rect(16, 34, 358, 22));
    auto select = actionButton(cell, Rect(0, 0, 390, 64), &PreferredLocationTableViewCell::selectAddressButtonAction);
    select->setAccessibilityIdentifier("selectPlace");
    add(cell->contentView(), {name, secondary, select});
    cell->labelAddress = name;
    cell->labelSecondaryAddress = secondary;
    return {cell};
}

}  // namespace

void registerAddressScenes() {
    ui::Storyboard::registerScene("Address", "AddAddressViewController",
                                  sceneOf<AddAddressViewController>(loadAddAddress));
    ui::Storyboard::registerScene("Address", "AddressListViewController",
                                  sceneOf<AddressListViewController>(loadAddressList));

    ui::Nib::registerNib("AddAddressSectionHeadTableViewCell", sectionHeadCell);
    ui::Nib::registerNib("DefaultAddressTableViewCell", defaultAddressCell);
    ui::Nib::registerNib("RadioButtonTableViewCell", radioButtonCell);
    ui::Nib::registerNib("MapTableViewCell", mapCell);
    ui::Nib::registerNib("MultipleTextInputTableViewCell", multipleTextInputCell);
    ui::Nib::registerNib("AddressDetailTableViewCell", addressDetailCell);
    ui::Nib::registerNib("SelectAddressTableViewCell", selectAddressCell);
    ui::Nib::registerNib("NearbyAddressDetailTableViewCell", nearbyAddressCell);
    ui::Nib::registerNib("HeaderAddAddressView", headerAddAddressView);
    ui::Storyboard::registerScene("Address", "MapViewController", sceneOf<MapViewController>(loadMap));
    ui::Storyboard::registerScene("Address", "SelectDeliveryLocationViewController",
                                  sceneOf<SelectDeliveryLocationViewController>(loadSelectDeliveryLocation));
    ui::Storyboard::registerScene("Address", "NearbyAddressViewController",
                                  sceneOf<NearbyAddressViewController>(loadNearbyAddress));
    ui::Nib::registerNib("PreferredLocationTableViewCell", preferredLocationCell);

    ShippingInfo::setMessagePresenter([](const std::string& message) { showToast(message); });
}

}  // namespace zidedova
