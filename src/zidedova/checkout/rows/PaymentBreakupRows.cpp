/*
 * Turns service-type codes into localised words and fills a break-up row from its view model. The
 * background comes from the launch style, and the amount is either the model's text value or its
 * price with the currency. awakeFromNib and setup both make the two labels white.
 */
#include "zidedova/checkout/rows/PaymentBreakupRows.h"

#include "zidedova/core/AmountText.h"
#include "zidedova/core/PaymentConstants.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

std::string serviceTypeText(const std::string& code) {
    const auto known = fromRawValue<ServiceTypeCode>(code);
    // An unknown code is returned exactly as sent, so a type the component doesn't know still
    // shows.
    if (!known) return code;
    switch (*known) {
    case ServiceTypeCode::delivery:
        return Localized::string("service_type_delivery");
    case ServiceTypeCode::pickup:
        return Localized::string("service_type_pickup");
    case ServiceTypeCode::dineIn:
        return Localized::string("service_type_dining_in");
    }
    // Reached only for an enum value that has no case above.
    return code;
}

void PaymentBreakUpTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    if (auto label = labelPaymentType.lock()) label->setTextColor(ui::Color::white());
    if (auto label = labelAmount.lock()) label->setTextColor(ui::Color::white());
}

void PaymentBreakUpTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<PaymentBreakupCellViewModel>(row);
    // A row model of another type leaves the cell exactly as it was.
    if (!model) return;
    if (auto base = baseView.lock()) {
        const auto& style = SDKInitializeModel::shared().style;
        // Without a launch style the background is set to nullopt, so nothing from a previous row
        // is kept.
        base->setBackgroundColor(style ? std::optional<ui::Color>(style->primaryColor()) : std::nullopt);
    }
    if (auto label = labelPaymentType.lock()) {
        label->setText(model->title);
        label->setTextColor(ui::Color::white());
    }
    if (auto label = labelAmount.lock()) {
        // A value, when present, replaces the price. A row built with the text constructor (price
        // 0) therefore never shows "0.00".
        if (model->value) {
            label->setText(foundation::displayableText(*model->value));
        } else {
            label->setText(amountWithCurrency(model->price));
        }
        label->setTextColor(ui::Color::white());
    }
}

}  // namespace zidedova
