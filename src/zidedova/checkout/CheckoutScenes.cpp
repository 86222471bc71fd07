#include "zidedova/checkout/CheckoutScenes.h"

#include <memory>
#include <vector>

#include "zidedova/checkout/cart/CartDetailsViewController.h"
#include "zidedova/checkout/payment-details/CreditCardTableViewCell.h"
#include "zidedova/checkout/payment-details/PaymentDetailsViewController.h"
#include "zidedova/checkout/qr/QRCodeTableViewCell.h"
#include "zidedova/checkout/qr/QRCodeViewController.h"
#include "zidedova/checkout/receipt/ReceiptScenes.h"
#include "zidedova/checkout/table/TableScenes.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SceneFactory.h"
#include "zidedova/ui-kit/UIKitScenes.h"

namespace zidedova {

namespace {

using ui::Rect;

// Number across the row, expiry and CVV below it; 110 points high.
std::vector<std::shared_ptr<ui::View>> creditCardCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<CreditCardTableViewCell>(Rect(0, 0, 390, 110));
    auto number = ui::make<ui::TextField>(Rect(16, 8, 358, 44));
    number->setPlaceholder(std::string("Card number"));
    auto expiry = ui::make<ui::TextField>(Rect(16, 58, 170, 44));
    expiry->setPlaceholder(std::string("MM/YY"));
    auto cvv = ui::make<ui::TextField>(Rect(204, 58, 170, 44));
    cvv->setPlaceholder(std::string("CVV"));
    // The CVV is a secret: never shown in the clear.
    cvv->setSecureTextEntry(true);
    for (const auto& field : {number, expiry, cvv}) {
        field->setKeyboardType(ui::KeyboardType::numberPad);
        cell->contentView()->addSubview(field);
    }
    cell->cardNumberTextField = number;
    cell->expiryTextField = expiry;
    cell->cvvTextField = cvv;
    return {cell};
}

// Title bar, the two-stage header strip, the table, and the confirm button on
// its strip at the bottom.
void loadPaymentDetails(ui::ViewController& controller) {
    auto& screen = static_cast<PaymentDetailsViewController&>(controller);
    auto self = std::static_pointer_cast<PaymentDetailsViewController>(screen.shared_from_this());
    auto bounds = ui::Screen::main().bounds();
    const double width = bounds.width();
    const double height = bounds.height();
    auto root = ui::make<ui::View>(bounds);
    auto background = ui::make<ui::View>(bounds);
    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    auto back = ui::make<ui::Button>(Rect(10, 45, 44, 44));
    back->setTitle(std::string("Back"), ui::normal);
    back->addTarget(self, &PaymentDetailsViewController::backButtonAction, ui::ControlEvent::touchUpInside);
    auto title = ui::make<ui::Label>(Rect(64, 50, width - 128, 30));
    title->setText(std::string("Payment Details"));
    header->addSubview(back);
    header->addSubview(title);
    auto checkOut = ui::make<ui::View>(Rect(0, 100, width, 60));
    auto checkOutHeight = checkOut->heightAnchor().constraint(60);
    checkOutHeight->setActive(true);
    auto table = ui::make<ui::TableView>(Rect(0, 160, width, height - 260));
    auto& rows = screen.controller();
    auto rowsShared = std::static_pointer_cast<PaymentDetailsController>(rows.shared_from_this());
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(rowsShared));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(rowsShared));
    auto base = ui::make<ui::View>(Rect(0, height - 100, width, 100));
    auto confirm = ui::make<ui::Button>(Rect(20, 20, width - 40, 50));
    confirm->setTitle(std::string("Confirm Payment"), ui::normal);
    confirm->addTarget(self, &PaymentDetailsViewController::confirmPaymentButtonAction,
                       ui::ControlEvent::touchUpInside);
    base->addSubview(confirm);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{background, header, checkOut, table, base})
        root->addSubview(view);
    screen.backgroundView = background;
    screen.headerView = header;
    screen.backButton = back;
    screen.labelHeader = title;
    screen.checkOutView = checkOut;
    screen.heightCheckoutView = checkOutHeight;
    screen.tableView = table;
    screen.buttonBaseView = base;
    screen.confirmPaymentButton = confirm;
    screen.setView(root);
}

}  // namespace

void registerCheckoutScenes() {
    registerSharedViews();
    ui::Storyboard::registerScene("Merchant", "PaymentDetailsViewController",
                                  sceneOf<PaymentDetailsViewController>(loadPaymentDetails));
    ui::Nib::registerNib("CreditCardTableViewCell", creditCardCell);
    registerCheckoutTableNibs();
    registerQRCodeNibs();
    registerQRCodeScreen();
    registerCartScreen();
    registerReceiptScenes();
}

}  // namespace zidedova
