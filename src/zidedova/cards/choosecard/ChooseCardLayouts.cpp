// The layouts of the card chooser and its card rows.

#include <memory>

#include "zidedova/cards/CardsScenes.h"
#include "zidedova/cards/choosecard/CardListTableViewCell.h"
#include "zidedova/cards/choosecard/ChooseCardView.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

namespace {

using ui::Rect;

// This builds a 390×90 row whose base is inset 16 points sideways and 8 vertically, giving 358×74.
// The select button spans the whole base, so a tap anywhere on the row selects the card.
std::vector<std::shared_ptr<ui::View>> cardListCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<CardListTableViewCell>(Rect(0, 0, 390, 90));
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 74));
    auto brand = ui::make<ui::ImageView>(Rect(16, 20, 48, 32));
    auto number = layout::label(Rect(80, 12, 200, 22));
    auto expiry = layout::label(Rect(80, 40, 200, 22));
    // The owner label has zero size, so it takes no visible space in the row.
    auto owner = layout::label(Rect(80, 40, 0, 0));
    auto mark = ui::make<ui::ImageView>(Rect(310, 25, 24, 24));
    // The button's action is bound to the cell itself, which forwards to `selectCard`.
    auto select = layout::actionButton(cell, Rect(0, 0, 358, 74), &CardListTableViewCell::selectCardButtonAction);
    select->setAccessibilityIdentifier("select_card");
    select->setAccessibilityLabel(Localized::string("choose_this_card"));
    layout::addSubviews(*base, {brand, number, expiry, owner, mark, select});
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    cell->cardTypeImageView = brand;
    cell->selectCardImageView = mark;
    cell->cardNumberLabel = number;
    cell->expiresInLabel = expiry;
    cell->cardOwnerName = owner;
    cell->selectButton = select;
    // The builder returns one view, the cell, with its outlets already set.
    return {cell};
}

// The panel takes the screen bounds, and horizontal positions follow the width. For example, on a
// 390-wide screen the title is 290 wide and the dismiss button sits at x 330.
std::vector<std::shared_ptr<ui::View>> chooseCardLayout(const std::shared_ptr<ui::Responder>&) {
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    auto panel = ui::make<ChooseCardView>(bounds);
    auto base = ui::make<ui::View>(bounds);
    auto title = layout::label(Rect(20, 20, width - 100, 30), Localized::string("Saved Cards"));
    auto dismiss = layout::actionButton(panel, Rect(width - 60, 15, 40, 40), &ChooseCardView::dismissButtonAction);
    layout::closeButton(dismiss);
    auto table = ui::make<ui::TableView>(Rect(0, 70, width, 300));
    // An active 300-point height constraint is kept as `heightTableView`, so the panel can resize
    // the list through it.
    auto height = table->heightAnchor().constraint(300);
    height->setActive(true);
    // The failure text (y 70) and the try-again button (y 140) lie over the table's top area. Both
    // start hidden.
    auto failure = layout::label(Rect(20, 70, width - 40, 60));
    failure->setNumberOfLines(0);
    failure->setHidden(true);
    auto tryAgain = layout::actionButton(panel, Rect(20, 140, width - 40, 44), &ChooseCardView::tryAgainButtonAction);
    tryAgain->setTitle(Localized::string("try_again"), ui::ControlState::normal);
    tryAgain->setHidden(true);
    // The add button starts 20 points below the table's bottom: 70 + 300 + 20 = 390.
    auto add = layout::actionButton(panel, Rect(20, 390, width - 40, 50), &ChooseCardView::addNewCardButtonAction);
    add->setTitle(Localized::string("Add New Card"), ui::ControlState::normal);
    layout::addSubviews(*base, {title, dismiss, table, failure, tryAgain, add});
    panel->addSubview(base);
    panel->baseView = base;
    panel->labelHeader = title;
    panel->dismissButton = dismiss;
    panel->tableView = table;
    panel->heightTableView = height;
    panel->addNewCardButton = add;
    panel->failureLabel = failure;
    panel->tryAgainButton = tryAgain;
    return {panel};
}

}  // namespace

// The builders are registered under these names, so the loaders must ask for exactly
// "CardListTableViewCell" and "ChooseCardView". This must run before either layout is loaded.
void registerChooseCardLayouts() {
    ui::Nib::registerNib("CardListTableViewCell", cardListCell);
    ui::Nib::registerNib("ChooseCardView", chooseCardLayout);
}

}  // namespace zidedova
