// The layouts of the cart screen and its product rows.

#include <memory>
#include <vector>

#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/checkout/cart/CartDetailsViewController.h"
#include "zidedova/checkout/cart/CartItemTableViewCell.h"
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

// Picture on the left; name, description and line price beside it; the
// quantity between its minus and plus buttons on the right.
std::vector<std::shared_ptr<ui::View>> cartItemCell(const std::shared_ptr<ui::Responder>&) {
    // The base is inset 16 on each side and 8 at top and bottom, giving 390 − 32 = 358 wide and
    // 112 − 16 = 96 high. The frames below are in the base's coordinates.
    auto cell = ui::make<CartItemTableViewCell>(Rect(0, 0, 390, 112));
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 96));
    cell->contentView()->addSubview(base);
    auto image = ui::make<ui::ImageView>(Rect(8, 8, 80, 80));
    base->addSubview(image);
    auto title = layout::label(*base, Rect(100, 8, 150, 22));
    auto description = layout::label(*base, Rect(100, 34, 150, 22));
    auto price = layout::label(*base, Rect(100, 62, 150, 22));
    // The buttons call back into the cell. From left, minus 258–286, quantity 288–318 and plus
    // 320–348 leave 10 points before the base's 358-point edge.
    auto minus =
        layout::actionButton(cell, Rect(258, 34, 28, 28), &CartItemTableViewCell::subtractQuantityButtonAction);
    minus->setTitle(std::string("-"), ui::ControlState::normal);
    minus->setAccessibilityIdentifier("decreaseQuantity");
    auto quantity = layout::label(*base, Rect(288, 34, 30, 28));
    quantity->setTextAlignment(ui::TextAlignment::center);
    auto plus = layout::actionButton(cell, Rect(320, 34, 28, 28), &CartItemTableViewCell::addQuantityButtonAction);
    plus->setTitle(std::string("+"), ui::ControlState::normal);
    plus->setAccessibilityIdentifier("increaseQuantity");
    base->addSubview(minus);
    base->addSubview(plus);
    // The divider is the base's last point row, y 95 of its 96-point height.
    auto line = ui::make<ui::View>(Rect(0, 95, 358, 1));
    base->addSubview(line);
    // The outlets are weak pointers, so they stay valid only while the view tree built above holds
    // these views.
    cell->baseView = base;
    cell->productImageView = image;
    cell->titleLabel = title;
    cell->descriptionLabel = description;
    cell->priceLabel = price;
    cell->quantityLabel = quantity;
    cell->divider = line;
    // The cell is the nib's only top-level view.
    return {cell};
}

void loadCartScene(ui::ViewController& controller) {
    // This loader is registered only through sceneOf<CartDetailsViewController> below, so the
    // controller is of that type.
    auto& screen = static_cast<CartDetailsViewController&>(controller);
    // The buttons and the table need the screen as a shared target, so the screen must already be
    // owned by a shared_ptr.
    auto self = std::static_pointer_cast<CartDetailsViewController>(screen.shared_from_this());
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    auto background = ui::make<ui::View>(bounds);
    root->addSubview(background);
    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    auto back = layout::actionButton(self, Rect(8, 50, 44, 44), &CartDetailsViewController::backButtonAction);
    layout::backButton(back);
    header->addSubview(back);
    auto title = layout::label(*header, Rect(60, 56, width - 120, 30));
    title->setText(Localized::string("cart"));
    title->setTextAlignment(ui::TextAlignment::center);
    root->addSubview(header);
    // The table starts under the 100-point header and ends 90 points above the bottom. On an
    // 844-point screen it runs 100–754, and the order button below takes 764–814, leaving a
    // 30-point bottom margin.
    auto table = ui::make<ui::TableView>(Rect(0, 100, width, bounds.height() - 190));
    // The screen serves as both the table's data source and its delegate.
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    root->addSubview(table);
    auto placeOrder = layout::actionButton(self, Rect(20, bounds.height() - 80, width - 40, 50),
                                           &CartDetailsViewController::placeOrderButtonAction);
    placeOrder->setTitle(Localized::string("place_order"), ui::ControlState::normal);
    root->addSubview(placeOrder);
    // Only the background is held strongly here; the other outlets rely on root, which setView
    // keeps.
    screen.backgroundView = background;
    screen.headerView = header;
    screen.headerLabel = title;
    screen.tableView = table;
    screen.placeOrderButton = placeOrder;
    screen.setView(root);
}

}  // namespace

// The registered names must match the storyboard name used to open the screen and
// CartItemTableViewCell::cellIdentifier, which registerCells uses to look up the nib.
void registerCartLayouts() {
    ui::Storyboard::registerScene("Merchant", "CartDetailsViewController",
                                  sceneOf<CartDetailsViewController>(loadCartScene));
    ui::Nib::registerNib("CartItemTableViewCell", cartItemCell);
}

}  // namespace zidedova
