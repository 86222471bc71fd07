/*
 * Builds the view trees of the checkout table's rows, tiles and headers in code, then registers
 * each builder with ui::Nib under its cell's identifier. Every builder makes the cell at a fixed
 * frame and adds labels, fields, images and buttons through rowLabel, field and button. It then
 * stores those views in the cell's fields. Buttons reach cell methods through a weak capture of
 * the cell. The Owner argument is ignored by every builder here.
 */
#include "zidedova/checkout/table/TableScenes.h"

#include <memory>
#include <vector>

#include "zidedova/checkout/table/AVLFieldsCell.h"
#include "zidedova/checkout/table/DeliveryRows.h"
#include "zidedova/checkout/table/InstallmentRows.h"
#include "zidedova/checkout/table/PaymentBreakupRows.h"
#include "zidedova/checkout/table/PaymentMethodRows.h"
#include "zidedova/checkout/table/PointsRows.h"
#include "zidedova/checkout/table/VoucherRows.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

namespace {

using ui::Rect;
using Views = std::vector<std::shared_ptr<ui::View>>;
using Owner = std::shared_ptr<ui::Responder>;

// The label is already a subview of parent when returned. With no text given, setText receives
// nullopt.
std::shared_ptr<ui::Label> rowLabel(ui::View& parent, Rect frame, std::optional<std::string> text = std::nullopt) {
    auto l = ui::make<ui::Label>(frame);
    l->setText(std::move(text));
    parent.addSubview(l);
    return l;
}

// Only the placeholder is set here. Tag and keyboard type are left to the caller, as avlFieldsCell
// does.
std::shared_ptr<ui::TextField> field(ui::View& parent, Rect frame, const std::string& placeholder) {
    auto f = ui::make<ui::TextField>(frame);
    f->setPlaceholder(placeholder);
    parent.addSubview(f);
    return f;
}

// A button that calls `action` on the cell (held weakly) when tapped.
template <class Cell>
std::shared_ptr<ui::Button> button(ui::View& parent, Rect frame, const std::shared_ptr<Cell>& cell,
                                   void (Cell::*action)(), std::optional<std::string> title = std::nullopt) {
    auto b = ui::make<ui::Button>(frame);
    // A title is set only when one is given, and only for the normal state.
    if (title) b->setTitle(title, ui::normal);
    // The cell is captured weakly, so the button's action never keeps the cell alive. A tap after
    // the cell is gone finds nothing to lock and does nothing.
    std::weak_ptr<Cell> weak = cell;
    b->addAction(ui::ControlEvent::touchUpInside, [weak, action](ui::Control&) {
        // Calls the member-function pointer on the locked cell, for example
        // &PaymentMethodTableViewCell::changeCard.
        if (auto c = weak.lock()) ((*c).*action)();
    });
    parent.addSubview(b);
    return b;
}

// A 76-point row with a 358-wide card inset 16 on each side (16 + 358 + 16 = 390) and 4 above and
// below (4 + 68 + 4 = 76).
Views paymentMethodCell(const Owner&) {
    auto cell = ui::make<PaymentMethodTableViewCell>(Rect(0, 0, 390, 76));
    auto& content = *cell->contentView();
    auto base = ui::make<ui::View>(Rect(16, 4, 358, 68));
    content.addSubview(base);
    auto mark = ui::make<ui::ImageView>(Rect(12, 22, 24, 24));
    base->addSubview(mark);
    auto name = rowLabel(*base, Rect(48, 10, 200, 24));
    auto balance = rowLabel(*base, Rect(250, 10, 96, 24));
    auto card = rowLabel(*base, Rect(48, 38, 150, 20));
    // Ties the card label's top to the name's bottom with no gap. The cell keeps the constraint as
    // topConstraintLabelSelectedCard.
    auto space = card->topAnchor().constraint(name->bottomAnchor(), 0);
    space->setActive(true);
    // The whole row is the select control; the change-card link sits above it.
    auto select = button(*base, Rect(0, 0, 358, 68), cell, &PaymentMethodTableViewCell::selectPaymentMethod);
    select->setAccessibilityIdentifier("selectPaymentMethod");
    auto change = button(*base, Rect(210, 36, 136, 24), cell, &PaymentMethodTableViewCell::changeCard);
    cell->baseView = base;
    cell->selectedPaymentMethodImageView = mark;
    cell->labelPaymentType = name;
    cell->loyaltyBalanceLabel = balance;
    cell->selectedCardLabel = card;
    cell->topConstraintLabelSelectedCard = space;
    cell->changeCardButton = change;
    return {cell};
}

Views walletOptionsCell(const Owner&) {
    auto cell = ui::make<WalletPaymentOptionsTableViewCell>(Rect(0, 0, 390, 60));
    auto& content = *cell->contentView();
    auto base = ui::make<ui::View>(Rect(16, 0, 358, 60));
    content.addSubview(base);
    // The title label starts with zero height.
    auto title = rowLabel(*base, Rect(0, 0, 358, 0));
    auto container = ui::make<ui::RadioButtonContainerView>(Rect(0, 8, 358, 44));
    base->addSubview(container);
    // Two 170-point options, the second starting at 180, leave a 10-point gap inside the 358-wide
    // container.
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

// Uses the same geometry as the row-layout break-up row: title at 16, a right-aligned amount
// ending at 374, and the title's bottom 4 points above the base's.
Views breakupCell(const Owner&) {
    auto cell = ui::make<PaymentBreakUpTableViewCell>(Rect(0, 0, 390, 30));
    auto& content = *cell->contentView();
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 30));
    content.addSubview(base);
    auto title = rowLabel(*base, Rect(16, 4, 220, 22));
    auto amount = rowLabel(*base, Rect(240, 4, 134, 22));
    amount->setTextAlignment(ui::TextAlignment::right);
    auto bottom = title->bottomAnchor().constraint(base->bottomAnchor(), -4);
    bottom->setActive(true);
    cell->baseView = base;
    cell->labelPaymentType = title;
    cell->labelAmount = amount;
    cell->bottomConstantPaymentType = bottom;
    return {cell};
}

Views addressCell(const Owner&) {
    auto cell = ui::make<PaymentAddressTableViewCell>(Rect(0, 0, 390, 96));
    auto& content = *cell->contentView();
    auto header = rowLabel(content, Rect(16, 4, 250, 22), std::string("Delivery address"));
    // The change button calls changeAddressButtonAction on the cell through the weak capture.
    auto change = button(content, Rect(280, 4, 94, 22), cell, &PaymentAddressTableViewCell::changeAddressButtonAction);
    // Made from an image rather than a rect, so its 20 × 20 frame at (16, 34) is set afterwards.
    auto pin = ui::make<ui::ImageView>(ImageClass::image("location"));
    pin->setFrame(Rect(16, 34, 20, 20));
    content.addSubview(pin);
    auto address = rowLabel(content, Rect(44, 32, 330, 24));
    auto details = rowLabel(content, Rect(44, 60, 330, 24));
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
    cell->headerTitle = rowLabel(content, Rect(16, 4, 358, 22));
    cell->scheduledTime = rowLabel(content, Rect(16, 30, 358, 24));
    return {cell};
}

// Labels are stacked every 24 points (y 30, 54 and 78) beside a 20-point truck icon. The title and
// value pairs split at x 200, and only the two titles get fixed text.
Views courierCell(const Owner&) {
    auto cell = ui::make<CourierItemTableViewCell>(Rect(0, 0, 390, 105));
    auto& content = *cell->contentView();
    cell->headerLabel = rowLabel(content, Rect(16, 4, 358, 22), std::string("Courier"));
    // Like the address pin, built from an image and then given its frame.
    auto truck = ui::make<ui::ImageView>(ImageClass::image("courier"));
    truck->setFrame(Rect(16, 32, 20, 20));
    content.addSubview(truck);
    cell->addressImageView = truck;
    cell->courierName = rowLabel(content, Rect(44, 30, 330, 22));
    cell->courierType = rowLabel(content, Rect(44, 54, 150, 22), std::string("Delivery type"));
    cell->courierTypeValue = rowLabel(content, Rect(200, 54, 174, 22));
    cell->shippingFeesTitle = rowLabel(content, Rect(44, 78, 150, 22), std::string("Shipping fees"));
    cell->shippingFeesValue = rowLabel(content, Rect(200, 78, 174, 22));
    return {cell};
}

Views avlFieldsCell(const Owner&) {
    auto cell = ui::make<AVLFieldsCell>(Rect(0, 0, 390, 170));
    auto& content = *cell->contentView();
    auto amount = field(content, Rect(16, 4, 358, 48), "Amount");
    // Each of the three fields gets the tag constant AVLFieldsCell declares for it, so they can be
    // told apart by tag.
    amount->setTag(AVLFieldsCell::amountTag);
    // Only the amount field gets a decimal pad; the sender name and purpose keep the default
    // keyboard.
    amount->setKeyboardType(ui::KeyboardType::decimalPad);
    auto name = field(content, Rect(16, 60, 358, 48), "Sender name");
    name->setTag(AVLFieldsCell::senderNameTag);
    auto purpose = field(content, Rect(16, 116, 358, 48), "Transfer purpose");
    purpose->setTag(AVLFieldsCell::transactionPurposeTag);
    cell->amountTextField = amount;
    cell->nameTextField = name;
    cell->transactionPurposeField = purpose;
    return {cell};
}

// The entry sits in its own 250-wide base view. The points, remaining and minimum labels go
// straight on the content view.
Views redeemPointsCell(const Owner&) {
    auto cell = ui::make<PointsToRedeemTableViewCell>(Rect(0, 0, 390, 110));
    auto& content = *cell->contentView();
    auto base = ui::make<ui::View>(Rect(16, 4, 250, 48));
    content.addSubview(base);
    auto entry = field(*base, Rect(8, 0, 234, 48), "Amount to redeem");
    auto points = rowLabel(content, Rect(274, 16, 100, 24));
    auto remaining = rowLabel(content, Rect(16, 60, 358, 22));
    auto minimum = rowLabel(content, Rect(16, 84, 358, 22));
    cell->redeemFieldBaseView = base;
    cell->textFieldRedeemPoints = entry;
    cell->labelAmountWithCurrency = points;
    cell->labelRemainingPoints = remaining;
    cell->minimumRedeemAmountLabel = minimum;
    return {cell};
}

// The header is a plain view, not a cell, so its base is added to the header itself rather than to
// a contentView.
Views redeemPointsHeader(const Owner&) {
    auto header = ui::make<HeaderRedeemPoints>(Rect(0, 0, 390, 100));
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 100));
    header->addSubview(base);
    auto title = rowLabel(*base, Rect(16, 8, 300, 24));
    // Only this title gets a font here: bold, 16 points.
    title->setFont(ui::Font::boldSystemFont(16));
    auto available = rowLabel(*base, Rect(16, 40, 358, 48));
    auto arrow = ui::make<ui::ImageView>(ImageClass::image("up_arrow"));
    arrow->setFrame(Rect(350, 8, 24, 24));
    base->addSubview(arrow);
    // The toggle covers the whole 390 × 100 header and is added after the labels and arrow. A tap
    // anywhere on it therefore calls redeemPointsButtonAction.
    auto toggle = button(*base, Rect(0, 0, 390, 100), header, &HeaderRedeemPoints::redeemPointsButtonAction);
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
    auto code = field(*base, Rect(8, 0, 244, 48), "Voucher code");
    // The Apply button's pointer is dropped and the cell has no field for it. Taps reach
    // validateButton only through the weak capture.
    button(content, Rect(284, 8, 90, 48), cell, &AddVoucherTableViewCell::validateButton, std::string("Apply"));
    cell->addVoucherFieldBaseView = base;
    cell->voucherCodeTextField = code;
    return {cell};
}

Views voucherAppliedCell(const Owner&) {
    auto cell = ui::make<VoucherAppliedTableViewCell>(Rect(0, 0, 390, 56));
    auto& content = *cell->contentView();
    auto base = ui::make<ui::View>(Rect(16, 4, 358, 48));
    content.addSubview(base);
    cell->voucherAppliedLabel = rowLabel(*base, Rect(8, 12, 250, 24));
    // Same for Remove: nothing keeps the button in the cell, and taps call removeVoucherAction.
    button(*base, Rect(266, 8, 84, 32), cell, &VoucherAppliedTableViewCell::removeVoucherAction, std::string("Remove"));
    cell->baseView = base;
    return {cell};
}

// Builds a cell of type Strip holding one collection view of the given height across the full 390
// width. Strip must have a collectionView field.
template <class Strip>
Views stripCell(double height) {
    auto cell = ui::make<Strip>(Rect(0, 0, 390, height));
    auto collection = ui::make<ui::CollectionView>(Rect(0, 0, 390, height));
    cell->contentView()->addSubview(collection);
    cell->collectionView = collection;
    return {cell};
}

Views installmentTile(const Owner&) {
    // A 160-point square tile whose base is inset 6 on each side: 6 + 148 + 6 = 160.
    auto tile = ui::make<InstallmentsCollectionViewCell>(Rect(0, 0, 160, 160));
    auto& content = *tile->contentView();
    auto base = ui::make<ui::View>(Rect(6, 6, 148, 148));
    content.addSubview(base);
    auto duration = rowLabel(*base, Rect(8, 12, 132, 44));
    // The duration may wrap to two lines within its 44-point height.
    duration->setNumberOfLines(2);
    auto price = rowLabel(*base, Rect(8, 64, 132, 28));
    auto interest = rowLabel(*base, Rect(8, 100, 132, 24));
    tile->baseView = base;
    tile->durationLabel = duration;
    tile->priceLabel = price;
    tile->interestLabel = interest;
    return {tile};
}

}  // namespace

// Each name is the identifier a row asks ui::Nib for; it pairs with the builder after it.
void registerCheckoutTableNibs() {
    ui::Nib::registerNib("PaymentMethodTableViewCell", paymentMethodCell);
    ui::Nib::registerNib("WalletPaymentOptionsTableViewCell", walletOptionsCell);
    ui::Nib::registerNib("PaymentBreakUpTableViewCell", breakupCell);
    ui::Nib::registerNib("PaymentAddressTableViewCell", addressCell);
    ui::Nib::registerNib("ScheduledTimeTableViewCell", scheduledTimeCell);
    ui::Nib::registerNib("CourierItemTableViewCell", courierCell);
    ui::Nib::registerNib("AVLFieldsCell", avlFieldsCell);
    ui::Nib::registerNib("PointsToRedeemTableViewCell", redeemPointsCell);
    ui::Nib::registerNib("HeaderRedeemPoints", redeemPointsHeader);
    ui::Nib::registerNib("AddVoucherTableViewCell", addVoucherCell);
    ui::Nib::registerNib("VoucherAppliedTableViewCell", voucherAppliedCell);
    // stripCell takes a height rather than an Owner, so the two strips are registered through
    // lambdas. The lambdas give heights of 160 and 150 points.
    ui::Nib::registerNib("InstallmentsTableViewCell",
                         [](const Owner&) { return stripCell<InstallmentsTableViewCell>(160); });
    ui::Nib::registerNib("valUInstallmentsTableViewCell",
                         [](const Owner&) { return stripCell<valUInstallmentsTableViewCell>(150); });
    ui::Nib::registerNib("InstallmentsCollectionViewCell", installmentTile);
}

}  // namespace zidedova
