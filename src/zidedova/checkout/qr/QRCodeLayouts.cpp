// The layouts of the QR code screen and its application row.

#include <memory>
#include <vector>

#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/checkout/qr/AvailablePaymentMethodsTableViewCell.h"
#include "zidedova/checkout/qr/QRCodeViewController.h"
#include "zidedova/platform/ui/Button.h"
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

// Caption on the left, the chosen application (or the placeholder) on the
// right; the whole row is the button that opens the picker.
std::vector<std::shared_ptr<ui::View>> walletAppCell(const std::shared_ptr<ui::Responder>&) {
    // The cell is a fixed 390 wide and 64 high; the base view, inset 16 on each side (16 + 358 +
    // 16 = 390), holds the rest.
    auto cell = ui::make<AvailablePaymentMethodsTableViewCell>(Rect(0, 0, 390, 64));
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 48));
    auto title = ui::make<ui::Label>(Rect(12, 12, 150, 24));
    // The chosen label starts at 170, past the 150-wide caption at 12 with 8 between, and ends at
    // 346, leaving 12 to the base's right edge.
    auto chosen = ui::make<ui::Label>(Rect(170, 12, 176, 24));
    chosen->setTextAlignment(ui::TextAlignment::right);
    // The button covers the whole base and is added last, so it lies above both labels and takes
    // every tap.
    auto select = ui::make<ui::Button>(Rect(0, 0, 358, 48));
    select->setAccessibilityIdentifier("selectPaymentMethod");
    select->addTarget(cell, &AvailablePaymentMethodsTableViewCell::selectPaymentMethodButtonAction,
                      ui::ControlEvent::touchUpInside);
    base->addSubview(title);
    base->addSubview(chosen);
    base->addSubview(select);
    cell->contentView()->addSubview(base);
    cell->titleLabel = title;
    cell->selectedTitleLabel = chosen;
    return {cell};
}

// Builds the QR screen by hand: a back button, the table and a Done button, each wired to the
// screen and kept in its weak outlets. The root view, set as the screen's view, owns them.
void loadQRCodeScene(ui::ViewController& controller) {
    auto& screen = static_cast<QRCodeViewController&>(controller);
    auto self = std::static_pointer_cast<QRCodeViewController>(screen.shared_from_this());
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    root->setBackgroundColor(ui::Color::white());
    auto back = ui::make<ui::Button>(Rect(8, 50, 44, 44));
    layout::backButton(back);
    back->addTarget(self, &QRCodeViewController::backButtonAction, ui::ControlEvent::touchUpInside);
    // The table starts at 100, below the back button (50 to 94), and is 190 shorter than the
    // screen. On an 844-high screen it ends at 754, and Done fills 764 to 814.
    auto table = ui::make<ui::TableView>(Rect(0, 100, width, bounds.height() - 190));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    auto done = ui::make<ui::Button>(Rect(20, bounds.height() - 80, width - 40, 50));
    done->setTitle(Localized::string("Done"), ui::ControlState::normal);
    done->addTarget(self, &QRCodeViewController::doneButtonAction, ui::ControlEvent::touchUpInside);
    root->addSubview(back);
    root->addSubview(table);
    root->addSubview(done);
    screen.backButton = back;
    screen.tableView = table;
    screen.doneButton = done;
    screen.setView(root);
}

}  // namespace

void registerQRCodeLayouts() {
    // The scene is registered under the Merchant storyboard and the cell under its identifier,
    // which the screen's registerCells asks for.
    ui::Storyboard::registerScene("Merchant", "QRCodeViewController", sceneOf<QRCodeViewController>(loadQRCodeScene));
    ui::Nib::registerNib("AvailablePaymentMethodsTableViewCell", walletAppCell);
}

}  // namespace zidedova
