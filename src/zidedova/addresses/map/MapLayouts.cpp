// The layouts of the map and its place rows.

#include <memory>
#include <vector>

#include "zidedova/addresses/AddressScenes.h"
#include "zidedova/addresses/map/MapViewController.h"
#include "zidedova/addresses/map/PreferredLocationRows.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SceneFactory.h"

namespace zidedova {

namespace {

using ui::Rect;

// Builds the map scene in code. A full-screen root holds the background, a 100-point header with
// the cancel and delivery buttons, a centred marker, the search field and the results container.
// The screen's outlets are then set and the root becomes its view.
void loadMap(ui::ViewController& controller) {
    auto screen = layout::self<MapViewController>(controller);
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    auto background = ui::make<ui::View>(bounds);
    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    auto cancel = layout::actionButton(screen, Rect(10, 45, 80, 40), &MapViewController::cancelButtonAction);
    cancel->setTitle(Localized::string("Cancel"), ui::ControlState::normal);
    auto deliverTo =
        layout::actionButton(screen, Rect(width - 170, 45, 160, 40), &MapViewController::showDeliveryLocations);
    deliverTo->setTitle(Localized::string("delivery_location"), ui::ControlState::normal);
    layout::addSubviews(*header, {cancel, deliverTo});
    auto marker = ui::make<ui::ImageView>(ImageClass::image("marker"));
    // The 30 by 40 marker is centred horizontally, with its bottom edge on the vertical middle. On
    // a 390 by 844 screen it starts at (180, 382) and ends at 422.
    marker->setFrame(Rect(width / 2 - 15, bounds.height() / 2 - 40, 30, 40));
    auto search = ui::make<ui::TextField>(Rect(20, 110, width - 40, 44));
    search->setPlaceholder(Localized::string("search_location"));
    search->setClearButtonMode(ui::TextField::ViewMode::whileEditing);
    // Results start 160 points down, below the search field that ends at 154, and fill the rest of
    // the screen. The table fills the container from its origin.
    auto results = ui::make<ui::View>(Rect(0, 160, width, bounds.height() - 160));
    auto table = ui::make<ui::TableView>(Rect(0, 0, width, bounds.height() - 160));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(screen));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(screen));
    results->addSubview(table);
    layout::addSubviews(*root, {background, header, marker, search, results});
    // Only the background is held strongly by the screen. The other outlets are weak and live as
    // long as the root view's hierarchy holds them.
    screen->backgroundView = background;
    screen->headerView = header;
    screen->cancelButton = cancel;
    screen->marker = marker;
    screen->textFieldSearchAddress = search;
    screen->viewResults = results;
    screen->tableView = table;
    screen->setView(root);
}

// A 64-point cell with a name label and a secondary label. A button covering the whole 390 by 64
// cell is added after them and carries the selection.
std::vector<std::shared_ptr<ui::View>> preferredLocationCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = layout::cellOf<PreferredLocationTableViewCell>(64);
    auto name = ui::make<ui::Label>(Rect(16, 8, 358, 24));
    auto secondary = ui::make<ui::Label>(Rect(16, 34, 358, 22));
    auto select =
        layout::actionButton(cell, Rect(0, 0, 390, 64), &PreferredLocationTableViewCell::selectAddressButtonAction);
    select->setAccessibilityIdentifier("selectPlace");
    select->setAccessibilityLabel(Localized::string("choose_this_place"));
    layout::addSubviews(*cell->contentView(), {name, secondary, select});
    cell->labelAddress = name;
    cell->labelSecondaryAddress = secondary;
    return {cell};
}

}  // namespace

// The nib name must equal the identifier that MapViewController registers and
// MapController::cellIdentifier returns; otherwise rows get no cell.
void registerMapLayouts() {
    ui::Storyboard::registerScene("Address", "MapViewController", sceneOf<MapViewController>(loadMap));
    ui::Nib::registerNib("PreferredLocationTableViewCell", preferredLocationCell);
}

}  // namespace zidedova
