// The layouts of the voucher screens, their rows, headers and tiles.

#include <memory>
#include <vector>

#include "zidedova/loyalty/LoyaltyScenes.h"
#include "zidedova/loyalty/create-voucher/CreateVoucherPopUpViewController.h"
#include "zidedova/loyalty/create-voucher/CreateVoucherViewController.h"
#include "zidedova/loyalty/create-voucher/ProgramVouchersCollectionViewCell.h"
#include "zidedova/loyalty/create-voucher/ProgramVouchersTableViewCell.h"
#include "zidedova/loyalty/create-voucher/TotalPointsHeader.h"
#include "zidedova/loyalty/create-voucher/TotalPointsTableViewCell.h"
#include "zidedova/loyalty/create-voucher/VoucherValuesHeader.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/ui-kit/IntrinsicTableView.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SelfSizingCollectionView.h"

namespace zidedova {

namespace {

using ui::Rect;

// Builds the points summary cell in code. Each view made here is stored in one of the cell's
// outlet fields so that the cell's setup code can reach it.
std::vector<std::shared_ptr<ui::View>> totalPointsCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<TotalPointsTableViewCell>(Rect(0, 0, 390, 140));
    // 358 = 390 − 2·16 gives the base a 16-point margin on each side. 124 = 140 − 2·8 leaves 8
    // above and 8 below.
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 124));
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    cell->totalPointsTitle = layout::label(*base, Rect(16, 8, 326, 22));
    cell->pointsLabel = layout::label(*base, Rect(16, 36, 160, 30));
    cell->monetaryValueLabel = layout::label(*base, Rect(180, 36, 160, 30));
    auto description = layout::label(*base, Rect(16, 72, 326, 44));
    description->setNumberOfLines(0);
    cell->totalPointsDescription = description;
    return {cell};
}

// Uses the same insets as the summary cell but is taller, so a full-width button fits at y 124.
// The button ends at 164, which leaves 10 of the base's 174. The "=" label sits between the points
// total and the amount.
std::vector<std::shared_ptr<ui::View>> accountTotalPointsCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<AccountTotalPointsTableViewCell>(Rect(0, 0, 390, 190));
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 174));
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    cell->labelPoint = layout::label(*base, Rect(16, 8, 326, 22));
    cell->labelPointTotal = layout::label(*base, Rect(16, 36, 140, 30));
    auto equals = layout::label(*base, Rect(160, 36, 20, 30));
    equals->setText(std::string("="));
    cell->labelEquals = equals;
    cell->labelAmount = layout::label(*base, Rect(184, 36, 158, 30));
    auto badge = ui::make<ui::ImageView>(ImageClass::image("badge"));
    badge->setFrame(Rect(310, 8, 32, 32));
    base->addSubview(badge);
    cell->badge = badge;
    auto use = layout::label(*base, Rect(16, 72, 326, 44));
    use->setNumberOfLines(0);
    cell->labelUsePoints = use;
    auto button =
        layout::actionButton(cell, Rect(16, 124, 326, 40), &AccountTotalPointsTableViewCell::createVoucherButtonAction);
    base->addSubview(button);
    cell->createVoucherButton = button;
    return {cell};
}

// One builder serves both section header types. Any Header used here must have baseView,
// labelHeader and bottomConstraintLabelHeader, because all three are assigned below.
template <class Header>
std::vector<std::shared_ptr<ui::View>> sectionHeader(const std::shared_ptr<ui::Responder>&) {
    auto header = ui::make<Header>(Rect(0, 0, 390, 100));
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 100));
    auto title = ui::make<ui::Label>(Rect(16, 60, 358, 30));
    title->setFont(ui::Font::boldSystemFont(18));
    base->addSubview(title);
    header->addSubview(base);
    // Pins the title's bottom 10 above the base's bottom. The constraint is stored on the header
    // so a screen can change its constant later, and viewForHeaderInSection does so.
    auto bottom = title->bottomAnchor().constraint(base->bottomAnchor(), -10);
    bottom->setActive(true);
    header->baseView = base;
    header->labelHeader = title;
    header->bottomConstraintLabelHeader = bottom;
    return {header};
}

// The offers cell holds only a full-size self-sizing collection view. Each tile inside it is built
// by programVoucherTile.
std::vector<std::shared_ptr<ui::View>> programVouchersCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<ProgramVouchersTableViewCell>(Rect(0, 0, 390, 400));
    auto collection = ui::make<SelfSizingCollectionView>(Rect(0, 0, 390, 400));
    cell->contentView()->addSubview(collection);
    cell->collectionView = collection;
    return {cell};
}

// Builds a 180×120 tile: the value at the top, the point cost below it, then the create button.
// Every control is inset 12 on each side, giving a width of 156 = 180 − 2·12.
std::vector<std::shared_ptr<ui::View>> programVoucherTile(const std::shared_ptr<ui::Responder>&) {
    auto tile = ui::make<ProgramVouchersCollectionViewCell>(Rect(0, 0, 180, 120));
    auto base = ui::make<ui::View>(Rect(0, 0, 180, 120));
    tile->contentView()->addSubview(base);
    tile->baseView = base;
    tile->cashAmountLabel = layout::label(*base, Rect(12, 10, 156, 28));
    tile->loyaltyPointCostLabel = layout::label(*base, Rect(12, 42, 156, 22));
    auto button = layout::actionButton(tile, Rect(12, 74, 156, 34),
                                       &ProgramVouchersCollectionViewCell::createVoucherButtonAction);
    base->addSubview(button);
    tile->createVoucherBtn = button;
    return {tile};
}

}  // namespace

// Builds the screen at the device bounds: a background, a header 100 high with a back button and a
// title, and the table filling the rest. For example, a screen 844 high gives a table 744 high,
// starting at y 100.
void loadCreateVoucherScene(CreateVoucherViewController& controller) {
    auto screen = layout::self<CreateVoucherViewController>(controller);
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    auto background = ui::make<ui::View>(bounds);
    root->addSubview(background);
    screen->backgroundView = background;
    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    root->addSubview(header);
    screen->headerView = header;
    header->addSubview(layout::backButton(
        layout::actionButton(screen, Rect(8, 50, 44, 44), &CreateVoucherViewController::backButtonAction)));
    // The title starts at x 60, clear of the 44-wide back button placed at x 8. Its width of width
    // − 120 leaves an equal margin of 60 on the right.
    screen->labelHeader = layout::label(*header, Rect(60, 56, width - 120, 30));
    auto table = ui::make<IntrinsicTableView>(Rect(0, 100, width, bounds.height() - 100));
    root->addSubview(table);
    screen->tableView = table;
    // The view is installed only after every outlet has been set.
    screen->setView(root);
}

// overlayRoot makes the card, 340 high, and hands it back through `card`. Every control below is
// placed in the card's coordinates.
void loadCreateVoucherPopUpScene(CreateVoucherPopUpViewController& controller) {
    auto popUp = layout::self<CreateVoucherPopUpViewController>(controller);
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    const double cardHeight = 340;
    std::shared_ptr<ui::View> card;
    auto root = layout::overlayRoot(*popUp, cardHeight, card);
    popUp->baseView = card;
    auto cross =
        layout::actionButton(popUp, Rect(width - 50, 10, 40, 40), &CreateVoucherPopUpViewController::crossBtnTapped);
    layout::closeButton(cross);
    cross->setAccessibilityIdentifier("close");
    card->addSubview(cross);
    popUp->dismissButton = cross;
    auto title = layout::label(*card, Rect(20, 50, width - 40, 30));
    title->setFont(ui::Font::boldSystemFont(18));
    popUp->labelHeader = title;
    popUp->labelDate = layout::label(*card, Rect(20, 90, width - 40, 22));
    auto body = layout::label(*card, Rect(20, 120, width - 40, 120));
    body->setNumberOfLines(0);
    popUp->labelBody = body;
    // The copy button runs from y 260 to 310, which leaves 30 at the bottom of the 340-high card.
    auto copy = layout::actionButton(popUp, Rect(20, 260, width - 40, 50),
                                     &CreateVoucherPopUpViewController::copyCodeButtonAction);
    card->addSubview(copy);
    popUp->copyCodeButton = copy;
    popUp->setView(root);
}

// The screens look up these scene and nib names, so this registration has to run before they do.
void registerCreateVoucherLayouts() {
    ui::Storyboard::registerScene("CreateVoucher", "CreateVoucherViewController",
                                  [] { return std::make_shared<CreateVoucherViewController>(); });
    ui::Storyboard::registerScene("CreateVoucher", "CreateVoucherPopUpViewController",
                                  [] { return std::make_shared<CreateVoucherPopUpViewController>(); });
    ui::Nib::registerNib("TotalPointsTableViewCell", totalPointsCell);
    ui::Nib::registerNib("AccountTotalPointsTableViewCell", accountTotalPointsCell);
    // Both header nibs share one builder, instantiated once for each header type.
    ui::Nib::registerNib("TotalPointsHeader", sectionHeader<TotalPointsHeader>);
    ui::Nib::registerNib("VoucherValuesHeader", sectionHeader<VoucherValuesHeader>);
    ui::Nib::registerNib("ProgramVouchersTableViewCell", programVouchersCell);
    ui::Nib::registerNib("ProgramVouchersCollectionViewCell", programVoucherTile);
}

}  // namespace zidedova
