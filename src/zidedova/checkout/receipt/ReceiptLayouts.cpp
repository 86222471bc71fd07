// The layouts of the receipt screen and its order-number row.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/checkout/receipt/OrderNumberTableViewCell.h"
#include "zidedova/checkout/receipt/PaymentReceiptViewController.h"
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

// Header with back and title, the rows, then verify above done at the bottom.
void loadReceipt(ui::ViewController& controller) {
    // The scene factory passes the receipt screen, so the downcast and shared_from_this give the
    // owner that the button actions are bound to.
    auto& screen = static_cast<PaymentReceiptViewController&>(controller);
    auto self = std::static_pointer_cast<PaymentReceiptViewController>(screen.shared_from_this());
    const auto bounds = layout::screenBounds();
    const double width = bounds.width();
    const double height = bounds.height();

    auto root = ui::make<ui::View>(bounds);
    root->setBackgroundColor(ui::Color::white());
    auto back = layout::actionButton(self, Rect(10, 45, 44, 44), &PaymentReceiptViewController::backButtonAction);
    back->setTitle(Localized::string("Back"), ui::ControlState::normal);
    // Width minus 128 leaves 64 points on each side, clear of the 44-wide back button at x 10.
    auto title = ui::make<ui::Label>(Rect(64, 50, width - 128, 30));
    title->setText(Localized::string("Receipt"));
    title->setTextAlignment(ui::TextAlignment::center);
    // Example on an 800-high screen: table from 100 to 650, verify from 660 to 710, done from 720
    // to 770, leaving 30 at the bottom.
    auto table = ui::make<ui::TableView>(Rect(0, 100, width, height - 250));
    auto verify = layout::actionButton(self, Rect(20, height - 140, width - 40, 50),
                                       &PaymentReceiptViewController::verifyButtonAction);
    verify->setTitle(Localized::string("Verify Payment"), ui::ControlState::normal);
    auto done = layout::actionButton(self, Rect(20, height - 80, width - 40, 50),
                                     &PaymentReceiptViewController::doneButtonAction);
    done->setTitle(Localized::string("Done"), ui::ControlState::normal);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{back, title, table, verify, done}) {
        root->addSubview(view);
    }

    // The screen keeps only weak references to these views. viewDidLoad later styles done, verify
    // and the title through them.
    screen.backBtn = back;
    screen.labelHeader = title;
    screen.tableView = table;
    screen.verifyButton = verify;
    screen.doneButton = done;
    screen.setView(root);
}

// Title on the left, value on the right.
std::vector<std::shared_ptr<ui::View>> orderNumberCell(const std::shared_ptr<ui::Responder>&) {
    // Fixed frames on a 390-wide cell: the base is inset 16 on each side (16 + 358 + 16), the
    // title runs from 8 to 208, and the right-aligned value from 210 to 350.
    auto cell = ui::make<OrderNumberTableViewCell>(Rect(0, 0, 390, 44));
    auto base = ui::make<ui::View>(Rect(16, 4, 358, 36));
    auto title = ui::make<ui::Label>(Rect(8, 6, 200, 24));
    auto value = ui::make<ui::Label>(Rect(210, 6, 140, 24));
    value->setTextAlignment(ui::TextAlignment::right);
    base->addSubview(title);
    base->addSubview(value);
    cell->contentView()->addSubview(base);
    // setup reaches the labels only through these weak links.
    cell->baseView = base;
    cell->titleLabel = title;
    cell->valueLabel = value;
    return {cell};
}

}  // namespace

// The storyboard and identifier are the ones the presenter uses. The nib name matches the
// receipt's registered cell name and the cell's cellIdentifier.
void registerReceiptLayouts() {
    ui::Storyboard::registerScene("Merchant", "PaymentReceiptViewController",
                                  sceneOf<PaymentReceiptViewController>(loadReceipt));
    ui::Nib::registerNib("OrderNumberTableViewCell", orderNumberCell);
}

}  // namespace zidedova
