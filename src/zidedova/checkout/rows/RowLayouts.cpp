// The layouts of the rows that several checkout screens show.

#include <memory>
#include <vector>

#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/checkout/rows/PaymentBreakupRows.h"
#include "zidedova/checkout/rows/QRCodeTableViewCell.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/ui-kit/Layout.h"

namespace zidedova {

namespace {

using ui::Rect;

using Views = std::vector<std::shared_ptr<ui::View>>;
using Owner = std::shared_ptr<ui::Responder>;

// Builds the break-up row: a 30-point base view with a title on the left and a right-aligned
// amount. Both are inset 16 points from the edges (16 + 220 on the left, 240 + 134 = 374 on the
// right).
Views breakupCell(const Owner&) {
    auto cell = ui::make<PaymentBreakUpTableViewCell>(Rect(0, 0, 390, 30));
    auto& content = *cell->contentView();
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 30));
    content.addSubview(base);
    auto title = layout::label(*base, Rect(16, 4, 220, 22));
    auto amount = layout::label(*base, Rect(240, 4, 134, 22));
    amount->setTextAlignment(ui::TextAlignment::right);
    // Ties the title's bottom 4 points above the base's bottom. The cell keeps this constraint as
    // bottomConstantPaymentType.
    auto bottom = title->bottomAnchor().constraint(base->bottomAnchor(), -4);
    bottom->setActive(true);
    // The cell holds these views only weakly. setup locks each one and skips any that is gone.
    cell->baseView = base;
    cell->labelPaymentType = title;
    cell->labelAmount = amount;
    cell->bottomConstantPaymentType = bottom;
    return {cell};
}

// A square code centred above a centred, wrapping instruction.
std::vector<std::shared_ptr<ui::View>> qrCodeCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<QRCodeTableViewCell>(ui::Rect(0, 0, 390, 300));
    // An x of 95 centres the 200-point code in the 390-point row: (390 − 200) / 2 = 95. The info
    // label likewise spans 16 to 374.
    auto image = ui::make<ui::ImageView>(ui::Rect(95, 16, 200, 200));
    image->setContentMode(ui::ContentMode::scaleAspectFit);
    auto info = ui::make<ui::Label>(ui::Rect(16, 228, 358, 56));
    // Zero lines lets the instruction wrap to as many lines as its 56-point height shows.
    info->setNumberOfLines(0);
    info->setTextAlignment(ui::TextAlignment::center);
    cell->contentView()->addSubview(image);
    cell->contentView()->addSubview(info);
    cell->qrCodeImageView = image;
    cell->infoLabel = info;
    return {cell};
}

}  // namespace

// Each name is the string that the cell's and its view model's cellIdentifier return.
void registerCheckoutRowLayouts() {
    ui::Nib::registerNib("PaymentBreakUpTableViewCell", breakupCell);
    ui::Nib::registerNib("QRCodeTableViewCell", qrCodeCell);
}

}  // namespace zidedova
