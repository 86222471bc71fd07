// The layout of the address book.

#include <memory>
#include <vector>

#include "zidedova/addresses/AddressScenes.h"
#include "zidedova/addresses/book/AddressListViewController.h"
#include "zidedova/addresses/rows/ListWithButtonLayout.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/SceneFactory.h"

namespace zidedova {

namespace {

using ui::Rect;

// Builds the address book's view from the shared list-with-button layout, titled by
// "my_addresses", with back and "add_new_address" buttons wired to the screen's actions.
// Registering puts this loader in the Address storyboard under AddressListViewController, so
// instantiating that name runs it.
void loadAddressList(ui::ViewController& controller) {
    auto screen = layout::self<AddressListViewController>(controller);
    auto layout = listWithButtonLayout(screen, "my_addresses", &AddressListViewController::backButtonAction,
                                       "add_new_address", &AddressListViewController::addNewAddressButtonAction);
    // setupStyle colours and rounds this button and skips it if it was never set.
    screen->addAddressButton = layout.button;
    screen->setView(layout.root);
}

}  // namespace

void registerAddressListLayouts() {
    ui::Storyboard::registerScene("Address", "AddressListViewController",
                                  sceneOf<AddressListViewController>(loadAddressList));
}

}  // namespace zidedova
