// The layouts of the checkout screen and of its rows, tiles and headers.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/checkout/payment-details/AVLFieldsCell.h"
#include "zidedova/checkout/payment-details/CreditCardTableViewCell.h"
#include "zidedova/checkout/payment-details/DeliveryRows.h"
#include "zidedova/checkout/payment-details/InstallmentRows.h"
#include "zidedova/checkout/payment-details/PaymentDetailsViewController.h"
#include "zidedova/checkout/payment-details/PaymentMethodRows.h"
#include "zidedova/checkout/payment-details/PointsRows.h"
#include "zidedova/checkout/payment-details/VoucherRows.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/RadioButton.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SceneFactory.h"

namespace zidedova {

namespace {

using ui::Rect;

using Views = std::vector<std::shared_ptr<ui::View>>;
using Owner = std::shared_ptr<ui::Responder>;

// A button added to `parent` whose tap calls `action` on the cell, held weakly.
template <class Cell>
std::shared_ptr<ui::Button> rowButton(ui::View& parent, Rect frame, const std::shared_ptr<Cell>& cell,
                                      void (Cell::*action)(), std::optional<std::string> title = std::nullopt) {
    // layout::actionButton gets the cell and the member pointer; the title is set for the normal
    // state only when one is passed, so buttons made without it keep whatever the helper gives
    // them.
    auto made = layout::actionButton(cell, frame, action);
    if (title) made->setTitle(title, ui::normal);
    parent.addSubview(made);
    return made;
}

// Title bar, the two-stage header strip, the table, and the confirm button on
// its strip at the bottom.
void loadPaymentDetails(ui::ViewController& controller) {
    // The static cast holds because registerPaymentDetailsLayouts hands this loader only to the
    // PaymentDetailsViewController scene.
    auto& screen = static_cast<PaymentDetailsViewController&>(controller);
    // The back and confirm buttons need a shared pointer to the screen as their target.
    auto self = std::static_pointer_cast<PaymentDetailsViewController>(screen.shared_from_this());
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    const double height = bounds.height();
    auto root = ui::make<ui::View>(bounds);
    auto background = ui::make<ui::View>(bounds);
    // The header band is 100 high. The back button covers x 10 to 54, and the title starts at 64
    // and is width - 128 wide, which leaves the same 64 on the right. On a 390-wide screen the
    // title runs from 64 to 326 and stays centred.
    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    auto back = ui::make<ui::Button>(Rect(10, 45, 44, 44));
    back->setTitle(Localized::string("Back"), ui::normal);
    back->addTarget(self, &PaymentDetailsViewController::backButtonAction, ui::ControlEvent::touchUpInside);
    auto title = ui::make<ui::Label>(Rect(64, 50, width - 128, 30));
    title->setText(Localized::string("Payment Details"));
    header->addSubview(back);
    header->addSubview(title);
    auto checkOut = ui::make<ui::View>(Rect(0, 100, width, 60));
    // The strip's 60-high constraint is kept in heightCheckoutView so the screen can resize the
    // strip after loading.
    auto checkOutHeight = checkOut->heightAnchor().constraint(60);
    checkOutHeight->setActive(true);
    // The table starts at 160, below the 100-high header and the 60-high strip. It is height - 260
    // high, so it ends where the 100-high confirm base begins; on an 844-high screen the table
    // covers 160 to 744 and the base 744 to 844.
    auto table = ui::make<ui::TableView>(Rect(0, 160, width, height - 260));
    auto& rows = screen.controller();
    // One PaymentDetailsController object serves as both data source and delegate;
    // shared_from_this gives the owning pointer that the table's setters take.
    auto rowsShared = std::static_pointer_cast<PaymentDetailsController>(rows.shared_from_this());
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(rowsShared));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(rowsShared));
    auto base = ui::make<ui::View>(Rect(0, height - 100, width, 100));
    auto confirm = ui::make<ui::Button>(Rect(20, 20, width - 40, 50));
    confirm->setTitle(Localized::string("Confirm Payment"), ui::normal);
    confirm->addTarget(self, &PaymentDetailsViewController::confirmPaymentButtonAction,
                       ui::ControlEvent::touchUpInside);
    base->addSubview(confirm);
    // Adding the views in this order puts the background beneath the header, strip, table and
    // base.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{background, header, checkOut, table, base})
        root->addSubview(view);
    // Every view made here is stored on the screen so its other code can reach them after loading;
    // setView comes last, once the tree is complete.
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

// Number across the row, expiry and CVV below it; 110 points high.
std::vector<std::shared_ptr<ui::View>> creditCardCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<CreditCardTableViewCell>(Rect(0, 0, 390, 110));
    // The card number spans the content width, 390 less 16 on each side, which gives 358. Expiry
    // and CVV split the row below into two 170-wide fields, at 16 and 204, with an 18-point gap.
    auto number = ui::make<ui::TextField>(Rect(16, 8, 358, 44));
    number->setPlaceholder(Localized::string("Card number"));
    auto expiry = ui::make<ui::TextField>(Rect(16, 58, 170, 44));
    expiry->setPlaceholder(Localized::string("MM/YY"));
    auto cvv = ui::make<ui::TextField>(Rect(204, 58, 170, 44));
    cvv->setPlaceholder(Localized::string("CVV"));
    // The CVV is a secret: never shown in the clear.
    cvv->setSecureTextEntry(true);
    for (const auto& field : {number, expiry, cvv}) {
        field->setKeyboardType(ui::KeyboardType::numberPad);
        cell->contentView()->addSubview(field);
    }
    // The cell reaches its three fields only through these outlets.
    cell->cardNumberTextField = number;
    cell->expiryTextField = expiry;
    cell->cvvTextField = cvv;
    return {cell};
}

Views paymentMethodCell(const Owner&) {
    auto cell = ui::make<PaymentMethodTableViewCell>(Rect(0, 0, 390, 76));
    auto& content = *cell->contentView();
    // The visible row is a 358 by 68 box, inset 16 at the sides and 4 above and below within the
    // 76-high cell.
    auto base = ui::make<ui::View>(Rect(16, 4, 358, 68));
    content.addSubview(base);
    auto mark = ui::make<ui::ImageView>(Rect(12, 22, 24, 24));
    base->addSubview(mark);
    auto name = layout::label(*base, Rect(48, 10, 200, 24));
    // The whole row is the select control, a radio button read right after the
    // method's name, which names it; the change-card link sits above it.
    auto select = layout::actionButton<PaymentMethodTableViewCell, ui::RadioButton>(
        cell, Rect(0, 0, 358, 68), &PaymentMethodTableViewCell::selectPaymentMethod);
    select->setAccessibilityIdentifier("selectPaymentMethod");
    // The full-size select control is added after the mark and the name, so it lies over them and
    // takes their taps. The balance, the card label and the change button are added later still
    // and lie over the select control.
    base->addSubview(select);
    auto balance = layout::label(*base, Rect(250, 10, 96, 24));
    auto card = layout::label(*base, Rect(48, 38, 150, 20));
    // This constraint ties the card label's top to the name label's bottom with no gap; it is kept
    // on the cell as topConstraintLabelSelectedCard so its constant can be changed later.
    auto space = card->topAnchor().constraint(name->bottomAnchor(), 0);
    space->setActive(true);
    auto change = rowButton(*base, Rect(210, 36, 136, 24), cell, &PaymentMethodTableViewCell::changeCard);
    cell->baseView = base;
    cell->selectedPaymentMethodImageView = mark;
    cell->labelPaymentType = name;
    cell->loyaltyBalanceLabel = balance;
    cell->selectedCardLabel = card;
    cell->topConstraintLabelSelectedCard = space;
    cell->changeCardButton = change;
    cell->selectPaymentMethodButton = select;
    return {cell};
}

Views walletOptionsCell(const Owner&) {
    auto cell = ui::make<WalletPaymentOptionsTableViewCell>(Rect(0, 0, 390, 60));
    auto& content = *cell->contentView();
    // The two choices sit side by side in one RadioButtonContainerView and share its 44-point row;
    // each is 170 wide, and the second starts at 180.
    auto base = ui::make<ui::View>(Rect(16, 0, 358, 60));
    content.addSubview(base);
    auto title = layout::label(*base, Rect(0, 0, 358, 0));
    auto container = ui::make<ui::RadioButtonContainerView>(Rect(0, 8, 358, 44));
    base->addSubview(container);
    auto a = ui::make<ui::RadioButton>(Rect(0, 0, 170, 44));
    auto b = ui::make<ui::RadioButton>(Rect(180, 0, 170, 44));
    container->addSubview(a);
    container->addSubview(b);
    cell->baseView = base;
    cell->labelTitle = title;
    cell->containerView = container;
    cell->optionAButton = a;
    cell->optionBButton = b;
    return {cell};
}

Views addressCell(const Owner&) {
    auto cell = ui::make<PaymentAddressTableViewCell>(Rect(0, 0, 390, 96));
    auto& content = *cell->contentView();
    auto header = layout::label(content, Rect(16, 4, 250, 22), Localized::string("Delivery address"));
    auto change =
        rowButton(content, Rect(280, 4, 94, 22), cell, &PaymentAddressTableViewCell::changeAddressButtonAction);
    // The pin is made from the named image and then given its 20-point frame beside the address
    // line.
    auto pin = ui::make<ui::ImageView>(ImageClass::image("location"));
    pin->setFrame(Rect(16, 34, 20, 20));
    content.addSubview(pin);
    auto address = layout::label(content, Rect(44, 32, 330, 24));
    auto details = layout::label(content, Rect(44, 60, 330, 24));
    cell->headerLabel = header;
    cell->changeAddressButton = change;
    cell->addressImageView = pin;
    cell->addressLabel = address;
    cell->userDetailLabel = details;
    return {cell};
}

Views scheduledTimeCell(const Owner&) {
    auto cell = ui::make<ScheduledTimeTableViewCell>(Rect(0, 0, 390, 60));
    auto& content = *cell->contentView();
    // Two stacked labels: the heading on top and the scheduled time 30 points below it.
    cell->headerTitle = layout::label(content, Rect(16, 4, 358, 22));
    cell->scheduledTime = layout::label(content, Rect(16, 30, 358, 24));
    return {cell};
}

Views courierCell(const Owner&) {
    auto cell = ui::make<CourierItemTableViewCell>(Rect(0, 0, 390, 105));
    auto& content = *cell->contentView();
    cell->headerLabel = layout::label(content, Rect(16, 4, 358, 22), Localized::string("Courier"));
    auto truck = ui::make<ui::ImageView>(ImageClass::image("courier"));
    truck->setFrame(Rect(16, 32, 20, 20));
    content.addSubview(truck);
    cell->addressImageView = truck;
    cell->courierName = layout::label(content, Rect(44, 30, 330, 22));
    cell->courierType = layout::label(content, Rect(44, 54, 150, 22), Localized::string("Delivery type"));
    cell->courierTypeValue = layout::label(content, Rect(200, 54, 174, 22));
    cell->shippingFeesTitle = layout::label(content, Rect(44, 78, 150, 22), Localized::string("Shipping fees"));
    cell->shippingFeesValue = layout::label(content, Rect(200, 78, 174, 22));
    return {cell};
}

Views avlFieldsCell(const Owner&) {
    auto cell = ui::make<AVLFieldsCell>(Rect(0, 0, 390, 170));
    auto& content = *cell->contentView();
    // The three fields are 48 high and stacked 56 apart, at 4, 60 and 116, so the last one ends at
    // 164 inside the 170-high cell.
    auto amount = layout::field(content, Rect(16, 4, 358, 48), Localized::string("Amount"));
    // Each field's tag is set from an AVLFieldsCell constant, so code that is handed only a text
    // field can tell which of the three it is.
    amount->setTag(AVLFieldsCell::amountTag);
    // Only the amount gets the decimal pad, so a fraction can be typed there.
    amount->setKeyboardType(ui::KeyboardType::decimalPad);
    auto name = layout::field(content, Rect(16, 60, 358, 48), Localized::string("Sender name"));
    name->setTag(AVLFieldsCell::senderNameTag);
    auto purpose = layout::field(content, Rect(16, 116, 358, 48), Localized::string("Transfer purpose"));
    purpose->setTag(AVLFieldsCell::transactionPurposeTag);
    cell->amountTextField = amount;
    cell->nameTextField = name;
    cell->transactionPurposeField = purpose;
    return {cell};
}

Views redeemPointsCell(const Owner&) {
    auto cell = ui::make<PointsToRedeemTableViewCell>(Rect(0, 0, 390, 110));
    auto& content = *cell->contentView();
    auto base = ui::make<ui::View>(Rect(16, 4, 250, 48));
    content.addSubview(base);
    // The entry sits inside its own 250-wide base view, kept as redeemFieldBaseView. The amount
    // label sits to its right at 274, and the remaining and minimum lines run below at 60 and 84.
    auto entry = layout::field(*base, Rect(8, 0, 234, 48), Localized::string("Amount to redeem"));
    auto points = layout::label(content, Rect(274, 16, 100, 24));
    auto remaining = layout::label(content, Rect(16, 60, 358, 22));
    auto minimum = layout::label(content, Rect(16, 84, 358, 22));
    cell->redeemFieldBaseView = base;
    cell->textFieldRedeemPoints = entry;
    cell->labelAmountWithCurrency = points;
    cell->labelRemainingPoints = remaining;
    cell->minimumRedeemAmountLabel = minimum;
    return {cell};
}

Views redeemPointsHeader(const Owner&) {
    auto header = ui::make<HeaderRedeemPoints>(Rect(0, 0, 390, 100));
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 100));
    header->addSubview(base);
    auto title = layout::label(*base, Rect(16, 8, 300, 24));
    title->setFont(ui::Font::boldSystemFont(16));
    auto available = layout::label(*base, Rect(16, 40, 358, 48));
    // The arrow sits at the header's top right, from 350 to 374.
    auto arrow = ui::make<ui::ImageView>(ImageClass::image("up_arrow"));
    arrow->setFrame(Rect(350, 8, 24, 24));
    base->addSubview(arrow);
    // The toggle is the full 390 by 100 of the header and is added last, so a tap anywhere on the
    // header, title and arrow included, reaches redeemPointsButtonAction. The accessibility
    // identifier names it for lookup.
    auto toggle = rowButton(*base, Rect(0, 0, 390, 100), header, &HeaderRedeemPoints::redeemPointsButtonAction);
    toggle->setAccessibilityIdentifier("redeemPoints");
    header->baseView = base;
    header->headerLabel = title;
    header->labelAvailableRedeemPoints = available;
    header->arrowImageView = arrow;
    header->redeemPointsButton = toggle;
    return {header};
}

Views addVoucherCell(const Owner&) {
    auto cell = ui::make<AddVoucherTableViewCell>(Rect(0, 0, 390, 64));
    auto& content = *cell->contentView();
    auto base = ui::make<ui::View>(Rect(16, 8, 260, 48));
    content.addSubview(base);
    auto code = layout::field(*base, Rect(8, 0, 244, 48), Localized::string("Voucher code"));
    // The Apply button is not stored on the cell; its only link to the cell is its tap, which
    // calls validateButton.
    rowButton(content, Rect(284, 8, 90, 48), cell, &AddVoucherTableViewCell::validateButton,
              Localized::string("Apply"));
    cell->addVoucherFieldBaseView = base;
    cell->voucherCodeTextField = code;
    return {cell};
}

Views voucherAppliedCell(const Owner&) {
    auto cell = ui::make<VoucherAppliedTableViewCell>(Rect(0, 0, 390, 56));
    auto& content = *cell->contentView();
    auto base = ui::make<ui::View>(Rect(16, 4, 358, 48));
    content.addSubview(base);
    cell->voucherAppliedLabel = layout::label(*base, Rect(8, 12, 250, 24));
    // Like Apply, the Remove button is only wired to removeVoucherAction and is not stored on the
    // cell.
    rowButton(*base, Rect(266, 8, 84, 32), cell, &VoucherAppliedTableViewCell::removeVoucherAction,
              Localized::string("Remove"));
    cell->baseView = base;
    return {cell};
}

// Both installment strips share this layout: a collection view that fills the whole cell, whose
// height is fixed at registration as 160 or 150.
template <class Strip>
Views stripCell(double height) {
    auto cell = ui::make<Strip>(Rect(0, 0, 390, height));
    auto collection = ui::make<ui::CollectionView>(Rect(0, 0, 390, height));
    cell->contentView()->addSubview(collection);
    cell->collectionView = collection;
    return {cell};
}

Views installmentTile(const Owner&) {
    // The tile is 160 square, with a 148-square base inset 6 on every side.
    auto tile = ui::make<InstallmentsCollectionViewCell>(Rect(0, 0, 160, 160));
    auto& content = *tile->contentView();
    auto base = ui::make<ui::View>(Rect(6, 6, 148, 148));
    content.addSubview(base);
    auto duration = layout::label(*base, Rect(36, 12, 104, 44));
    // Two lines let a long duration wrap within the 104 by 44 label beside the mark.
    duration->setNumberOfLines(2);
    // Marks the chosen tile, beside its duration; the tile itself takes the tap.
    auto mark = ui::make<ui::RadioButton>(Rect(8, 12, 24, 24));
    mark->setUserInteractionEnabled(false);
    base->addSubview(mark);
    tile->selectionMark = mark;
    auto price = layout::label(*base, Rect(8, 64, 132, 28));
    auto interest = layout::label(*base, Rect(8, 100, 132, 24));
    tile->baseView = base;
    tile->durationLabel = duration;
    tile->priceLabel = price;
    tile->interestLabel = interest;
    return {tile};
}

}  // namespace

void registerPaymentDetailsLayouts() {
    // The scene is registered under the "Merchant" storyboard, the same storyboard name the
    // receipt screen is looked up in when a payment ends.
    ui::Storyboard::registerScene("Merchant", "PaymentDetailsViewController",
                                  sceneOf<PaymentDetailsViewController>(loadPaymentDetails));
    // Each nib name equals its cell class's name, which is what the controller's cellIdentifier
    // returns. The lookup matches exact text, so the lower-case valU prefix below counts, and
    // renaming a class means renaming its key here.
    ui::Nib::registerNib("CreditCardTableViewCell", creditCardCell);
    ui::Nib::registerNib("PaymentMethodTableViewCell", paymentMethodCell);
    ui::Nib::registerNib("WalletPaymentOptionsTableViewCell", walletOptionsCell);
    ui::Nib::registerNib("PaymentAddressTableViewCell", addressCell);
    ui::Nib::registerNib("ScheduledTimeTableViewCell", scheduledTimeCell);
    ui::Nib::registerNib("CourierItemTableViewCell", courierCell);
    ui::Nib::registerNib("AVLFieldsCell", avlFieldsCell);
    ui::Nib::registerNib("PointsToRedeemTableViewCell", redeemPointsCell);
    ui::Nib::registerNib("HeaderRedeemPoints", redeemPointsHeader);
    ui::Nib::registerNib("AddVoucherTableViewCell", addVoucherCell);
    ui::Nib::registerNib("VoucherAppliedTableViewCell", voucherAppliedCell);
    ui::Nib::registerNib("InstallmentsTableViewCell",
                         [](const Owner&) { return stripCell<InstallmentsTableViewCell>(160); });
    ui::Nib::registerNib("valUInstallmentsTableViewCell",
                         [](const Owner&) { return stripCell<valUInstallmentsTableViewCell>(150); });
    ui::Nib::registerNib("InstallmentsCollectionViewCell", installmentTile);
}

}  // namespace zidedova
