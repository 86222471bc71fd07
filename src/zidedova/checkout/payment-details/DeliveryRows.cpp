/*
 * Fills the delivery-address, courier and scheduled-time cells of the checkout from their row
 * models. Each setup downcasts the row it is given and returns without touching anything when the
 * row is of another kind, so the cell keeps what it showed before.
 */
#include "zidedova/checkout/payment-details/DeliveryRows.h"

#include "zidedova/core/AmountText.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

std::string PaymentAddressCellViewModel::userDetailText() const {
    // With no address, both parts start as empty strings, and the label still gets the two-part
    // template.
    std::string name = address ? address->receiverName.value_or("") : "";
    std::string mobile = address ? address->receiverMobile.value_or("") : "";
    return foundation::formatTemplate("%@, %@", {displayableText(name), displayableText(mobile)});
}

void PaymentAddressTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    // The change button is styled once per loaded cell, not on every setup.
    style();
}

void PaymentAddressTableViewCell::style() {
    auto button = changeAddressButton.lock();
    if (!button) return;
    // The localized title is set underlined, in a fixed colour, as the attributed title for the
    // normal state.
    ui::AttributedString title{Localized::string("change_title"), {}};
    title.attributes.foregroundColor = ui::Color::rgba(1.0, 0.31764707, 0.0, 1.0);
    title.attributes.underlineStyle = ui::UnderlineStyle::single;
    button->setAttributedTitle(title, ui::normal);
}

void PaymentAddressTableViewCell::setupWith(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<PaymentAddressCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    if (auto label = addressLabel.lock()) {
        label->setText(shownAddressLine(model->address));
    }
    if (auto label = userDetailLabel.lock()) label->setText(model->userDetailText());
    // An address the host gave at launch cannot be changed here.
    if (auto button = changeAddressButton.lock())
        button->setHidden(SDKInitializeModel::shared().shippingAddress != nullptr);
}

void PaymentAddressTableViewCell::changeAddressButtonAction() {
    // A tap does nothing when the cell has no model yet or the model's callback is unset.
    if (viewModel && viewModel->didSelectChangeAddress) viewModel->didSelectChangeAddress();
}

void ScheduledTimeTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<ScheduledTimeCellViewModel>(row);
    if (!model) return;
    auto time = scheduledTime.lock();
    auto header = headerTitle.lock();
    // With no time, both labels are set to empty strings, so a reused cell never keeps a previous
    // row's time or header.
    if (model->scheduledTime) {
        if (time) time->setText(toString(*model->scheduledTime, "EEE, dd MMM yyyy hh:mm a"));
        if (header) header->setText(Localized::string("Scheduled Time"));
    } else {
        if (time) time->setText(std::string());
        if (header) header->setText(std::string());
    }
}

std::shared_ptr<DeliveryDataModel> CourierItemCellViewModel::firstDeliveryOption() const {
    // Returns null when the courier, its option list or the list's first element is missing;
    // callers treat null as no option.
    if (!courier || !courier->deliveryDataModelObjects || courier->deliveryDataModelObjects->empty()) return nullptr;
    return courier->deliveryDataModelObjects->front();
}

std::string CourierItemCellViewModel::shippingFeesText() const {
    auto option = firstDeliveryOption();
    // A missing option or fee is shown as an amount of 0 rather than left blank.
    double fee = option ? option->shippingFees.value_or(0) : 0;
    return amountWithCurrency(fee);
}

void CourierItemTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<CourierItemCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    if (auto label = courierName.lock())
        label->setText(model->courier ? displayableText(model->courier->name.value_or("")) : "");
    if (auto label = shippingFeesValue.lock()) label->setText(model->shippingFeesText());
    if (auto label = courierTypeValue.lock()) {
        auto option = model->firstDeliveryOption();
        label->setText(option ? displayableText(option->name.value_or("")) : "");
    }
}

}  // namespace zidedova
