// The layout of the delivery-location chooser.

#include <memory>
#include <vector>

#include "zidedova/addresses/AddressScenes.h"
#include "zidedova/addresses/delivery/SelectDeliveryLocationViewController.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SceneFactory.h"

namespace zidedova {

namespace {

using ui::Rect;

// Lays out the chooser as a 420-point card over an overlay root. The card holds a title, a 40×40
// close button at the top right and a table below, and the screen is the table's data source and
// delegate. Registering puts this loader in the Address storyboard under
// SelectDeliveryLocationViewController.
void loadSelectDeliveryLocation(ui::ViewController& controller) {
    auto screen = layout::self<SelectDeliveryLocationViewController>(controller);
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    const double cardHeight = 420;
    std::shared_ptr<ui::View> card;
    auto root = layout::overlayRoot(*screen, cardHeight, card);
    // The title's width keeps 80 points free. For a 375-point screen it spans 20 to 315, and the
    // close button sits at 325 to 365.
    auto title = ui::make<ui::Label>(Rect(20, 16, width - 80, 30));
    title->setText(Localized::string("delivery_location"));
    auto cross = layout::actionButton(screen, Rect(width - 50, 10, 40, 40),
                                      &SelectDeliveryLocationViewController::crossButtonAction);
    layout::closeButton(cross);
    // Starts below the 60-point header band, so it is 360 points tall in the 420-point card.
    auto table = ui::make<ui::TableView>(Rect(0, 60, width, cardHeight - 60));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(screen));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(screen));
    layout::addSubviews(*card, {title, cross, table});
    // The screen keeps the table only weakly; the card's subviews keep it alive.
    screen->tableView = table;
    screen->setView(root);
}

}  // namespace

void registerSelectDeliveryLocationLayouts() {
    ui::Storyboard::registerScene("Address", "SelectDeliveryLocationViewController",
                                  sceneOf<SelectDeliveryLocationViewController>(loadSelectDeliveryLocation));
}

}  // namespace zidedova
