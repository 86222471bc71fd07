#include "zidedova/checkout/CheckoutScenes.h"

#include <memory>
#include <vector>

#include "zidedova/checkout/CheckoutHeaderView.h"
#include "zidedova/checkout/ChoosePaymentMethodHeader.h"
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

namespace zidedova {

namespace {

using ui::Rect;

std::vector<std::shared_ptr<ui::View>> checkoutHeader(const std::shared_ptr<ui::Responder>&) {
    auto header = ui::make<CheckoutHeaderView>(Rect(0, 0, 390, 80));
    auto addMarker = [&](double x, const char* title, std::weak_ptr<ui::View>& marker,
                         std::weak_ptr<ui::ImageView>& tick, std::weak_ptr<ui::Label>& label) {
        auto circle = ui::make<ui::View>(Rect(x, 10, 30, 30));
        auto image = ui::make<ui::ImageView>(ImageClass::image("tick"));
        image->setFrame(Rect(5, 5, 20, 20));
        circle->addSubview(image);
        auto text = ui::make<ui::Label>(Rect(x - 35, 45, 100, 24));
        text->setText(std::string(title));
        text->setTextAlignment(ui::TextAlignment::center);
        header->addSubview(circle);
        header->addSubview(text);
        marker = circle;
        tick = image;
        label = text;
    };
    addMarker(100, "Address", header->stageOneView, header->stageOneTick, header->stageOneTitle);
    addMarker(260, "Payment", header->stageTwoView, header->stageTwoTick, header->stageTwoTitle);
    return {header};
}

std::vector<std::shared_ptr<ui::View>> choosePaymentMethodHeader(const std::shared_ptr<ui::Responder>&) {
    auto header = ui::make<ChoosePaymentMethodHeader>(Rect(0, 0, 390, 40));
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 40));
    auto label = ui::make<ui::Label>(Rect(16, 8, 358, 24));
    label->setFont(ui::Font::boldSystemFont(16));
    base->addSubview(label);
    header->addSubview(base);
    auto bottom = label->bottomAnchor().constraint(base->bottomAnchor(), -8);
    bottom->setActive(true);
    header->baseView = base;
    header->labelHeader = label;
    header->bottomConstraintLabelHeader = bottom;
    return {header};
}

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
    ui::Storyboard::registerScene("Merchant", "PaymentDetailsViewController",
                                  sceneOf<PaymentDetailsViewController>(loadPaymentDetails));
    ui::Nib::registerNib("CheckoutHeaderView", checkoutHeader);
    ui::Nib::registerNib("ChoosePaymentMethodHeader", choosePaymentMethodHeader);
    ui::Nib::registerNib("CreditCardTableViewCell", creditCardCell);
    registerCheckoutTableNibs();
    registerQRCodeNibs();
    registerQRCodeScreen();
    registerCartScreen();
    registerReceiptScenes();
}

}  // namespace zidedova
