// The layouts of the saved-cards screen and its card rows.

#include <memory>

#include "zidedova/cards/CardsScenes.h"
#include "zidedova/cards/savedcards/SavedCardsTableViewCell.h"
#include "zidedova/cards/savedcards/SavedCardsViewController.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SceneFactory.h"

namespace zidedova {

namespace {

using ui::Rect;

// Builds the saved-card cell as a 390 by 120 view, with a rounded base inset 16 and 8 points. The
// responder argument is not used. The cell is returned as the only view.
std::vector<std::shared_ptr<ui::View>> savedCardCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<SavedCardsTableViewCell>(Rect(0, 0, 390, 120));
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 104));
    auto brand = ui::make<ui::ImageView>(Rect(16, 16, 48, 32));
    auto owner = layout::label(Rect(80, 12, 200, 22));
    auto number = layout::label(Rect(80, 40, 200, 22));
    auto expiry = layout::label(Rect(80, 68, 200, 22));
    // The remove button's target is the cell itself, so a tap runs the cell's
    // removeCardButtonAction.
    auto remove = layout::actionButton(cell, Rect(300, 36, 44, 32), &SavedCardsTableViewCell::removeCardButtonAction);
    remove->setTitle(Localized::string("remove_card"), ui::ControlState::normal);
    layout::addSubviews(*base, {brand, owner, number, expiry, remove});
    cell->contentView()->addSubview(base);
    // The cell's outlets are weak, so these views stay alive only because they were added under
    // contentView above.
    cell->baseView = base;
    cell->cardTypeImageView = brand;
    // The upper label goes to expireInTitle, which the cell's setup fills with the customer's
    // name.
    cell->expireInTitle = owner;
    cell->cardNumberLabel = number;
    cell->expiresInLabel = expiry;
    cell->removeButton = remove;
    return {cell};
}

// Builds the saved-cards screen in code at full screen size. The table takes the space between the
// 100-point header and the bottom 90 points. For a height of 800, the table spans y 100 to 710 and
// the add button sits at y 720, 50 high.
void loadSavedCards(ui::ViewController& controller) {
    // The scene factory registered below is expected to hand in a SavedCardsViewController. The
    // static_cast does not check this.
    auto& screen = static_cast<SavedCardsViewController&>(controller);
    auto self = std::static_pointer_cast<SavedCardsViewController>(screen.shared_from_this());
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    auto background = ui::make<ui::View>(bounds);
    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    auto back = layout::actionButton(self, Rect(10, 45, 44, 44), &SavedCardsViewController::backButtonAction);
    back->setTitle(Localized::string("Back"), ui::ControlState::normal);
    auto title = layout::label(Rect(64, 50, width - 128, 30), Localized::string("Saved Cards"));
    layout::addSubviews(*header, {back, title});
    auto table = ui::make<ui::TableView>(Rect(0, 100, width, bounds.height() - 190));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    auto add = layout::actionButton(self, Rect(20, bounds.height() - 80, width - 40, 50),
                                    &SavedCardsViewController::addNewCardButtonAction);
    add->setTitle(Localized::string("Add New Card"), ui::ControlState::normal);
    layout::addSubviews(*root, {background, header, table, add});
    screen.backgroundView = background;
    screen.headerView = header;
    screen.labelHeader = title;
    screen.backButton = back;
    screen.addNewCardButton = add;
    screen.tableView = table;
    // The root view holds the whole hierarchy that the screen's outlets point into.
    screen.setView(root);
}

}  // namespace

// The nib name matches the identifier the controller's viewDidLoad registers for its cells.
void registerSavedCardsLayouts() {
    ui::Storyboard::registerScene("CardDetails", "SavedCardsViewController",
                                  sceneOf<SavedCardsViewController>(loadSavedCards));
    ui::Nib::registerNib("SavedCardsTableViewCell", savedCardCell);
}

}  // namespace zidedova
