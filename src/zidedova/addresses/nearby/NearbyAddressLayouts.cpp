// The layout of the nearby-addresses list.

#include <memory>
#include <vector>

#include "zidedova/addresses/AddressScenes.h"
#include "zidedova/addresses/nearby/NearbyAddressViewController.h"
#include "zidedova/addresses/rows/ListWithButtonLayout.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/SceneFactory.h"

namespace zidedova {

namespace {

using ui::Rect;

// Builds the screen from the shared list-with-button layout and hands its pieces to the
// controller.
void loadNearbyAddress(ui::ViewController& controller) {
    auto screen = layout::self<NearbyAddressViewController>(controller);
    // The back and done taps are wired to the controller's own actions.
    auto layout = listWithButtonLayout(screen, "delivery_address", &NearbyAddressViewController::backButtonAction,
                                       "proceed", &NearbyAddressViewController::doneButtonAction);
    // The controller only holds this button weakly, so the layout's root view keeps it alive.
    screen->doneButton = layout.button;
    screen->setView(layout.root);
}

}  // namespace

void registerNearbyAddressLayouts() {
    // Instantiating this identifier from the "Address" storyboard then builds the controller with
    // this layout.
    ui::Storyboard::registerScene("Address", "NearbyAddressViewController",
                                  sceneOf<NearbyAddressViewController>(loadNearbyAddress));
}

}  // namespace zidedova
