// The layout of the 3-D Secure overlay.

#include <memory>

#include "zidedova/cards/CardsScenes.h"
#include "zidedova/cards/threeds/Authentication3DSView.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

namespace {

using ui::Rect;

// Builds the overlay at full screen size: a 40-point-square dismiss button and, below it, a
// container running from y=90 to the bottom edge. load() later fills that container with the web
// view.
std::vector<std::shared_ptr<ui::View>> authentication3DSLayout(const std::shared_ptr<ui::Responder>&) {
    auto bounds = layout::screenBounds();
    auto overlay = ui::make<Authentication3DSView>(bounds);
    overlay->setBackgroundColor(ui::Color::white());
    // Example: on a screen 375 points wide, the button sits at x=315, leaving 20 points to the
    // right edge.
    auto dismiss = layout::actionButton(overlay, Rect(bounds.width() - 60, 40, 40, 40),
                                        &Authentication3DSView::dismissWebViewButtonAction);
    layout::closeButton(dismiss);
    auto container = ui::make<ui::View>(Rect(0, 90, bounds.width(), bounds.height() - 90));
    layout::addSubviews(*overlay, {dismiss, container});
    // The overlay keeps only weak pointers to these two views, so the local variables are the only
    // holders here until this function returns.
    overlay->webViewContainer = container;
    overlay->dismissButton = dismiss;
    return {overlay};
}

}  // namespace

void registerAuthentication3DSLayouts() { ui::Nib::registerNib("Authentication3DSView", authentication3DSLayout); }

}  // namespace zidedova
