/*
 * Colours the header once it is loaded from its layout: a white base and the theme's dark text
 * colour on the title, each skipped if its view is gone.
 */
#include "zidedova/loyalty/create-voucher/TotalPointsHeader.h"

#include "zidedova/platform/ui/Label.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

void TotalPointsHeader::awakeFromNib() {
    ui::View::awakeFromNib();
    setupColors();
}

void TotalPointsHeader::setupColors() {
    if (auto base = baseView.lock()) base->setBackgroundColor(ui::Color::white());
    if (auto label = labelHeader.lock()) label->setTextColor(customDarkTextColor());
}

}  // namespace zidedova
