/*
 * Turns one voucher-history entry into row text and a status colour. The row model lower-cases the
 * status and discount type so matching ignores case. It maps the status to a colour and a line of
 * text, and formats the discount either as a percentage or as a currency amount. For a row not yet
 * loaded, the cell's setup blanks the labels, hides the status view and spins the indicator.
 * Otherwise it shows the status view and fills every label.
 */
#include "zidedova/loyalty/my-points/VouchersTableViewCell.h"

#include "zidedova/core/AmountText.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/ActivityIndicatorView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/ui-kit/DesignableView.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ViewStyling.h"

namespace zidedova {

namespace {

using ui::setText;

}  // namespace

// Empty when there is no item or no status, which leads to the white colour and the N/A text
// below.
std::string VouchersTableViewCellViewModel::statusKey() const {
    if (!historyVouchersItem || !historyVouchersItem->status) return {};
    return foundation::asciiLowercased(*historyVouchersItem->status);
}

ui::Color VouchersTableViewCellViewModel::statusColor() const {
    const auto key = statusKey();
    // Any status other than these three, including a missing one, falls through to white.
    if (key == "active") return ui::Color::rgb255(249, 237, 233);
    if (key == "consumed") return ui::Color::rgb255(244, 248, 235);
    if (key == "expired") return ui::Color::rgb255(196, 198, 198);
    return ui::Color::white();
}

std::string VouchersTableViewCellViewModel::statusText() const {
    const auto key = statusKey();
    // A non-empty key implies an item exists, so the item is dereferenced only after that check; a
    // missing expiry is formatted as date zero.
    if (key == "active") {
        const auto expiry = static_cast<double>(historyVouchersItem->couponExpiry.value_or(0));
        return foundation::formatTemplate("%@ %@", {Localized::string("expiresOn"), formatDate(expiry, "dd MM yyyy")});
    }
    if (key == "consumed") return Localized::string("Redeemed");
    if (key == "expired") return foundation::formatTemplate("%@", {Localized::string("Expired")});
    return Localized::string("N/A");
}

VoucherDiscountKind VouchersTableViewCellViewModel::discountKind() const {
    if (!historyVouchersItem || !historyVouchersItem->discountType) return VoucherDiscountKind::other;
    const auto type = foundation::asciiLowercased(*historyVouchersItem->discountType);
    if (type == "percentage") return VoucherDiscountKind::percentage;
    if (type == "fixed") return VoucherDiscountKind::fixed;
    return VoucherDiscountKind::other;
}

// A percentage discount shows the number followed by a percent sign; fixed, unknown and missing
// types all show as a currency amount, with a missing amount as zero.
std::string VouchersTableViewCellViewModel::voucherValueText() const {
    const double amount = historyVouchersItem ? historyVouchersItem->discountAmount.value_or(0) : 0;
    if (discountKind() == VoucherDiscountKind::percentage) return foundation::doubleDescription(amount) + "%";
    return amountWithCurrency(amount);
}

void VouchersTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    if (auto base = baseView.lock()) {
        base->layer().cornerRadius = 30;
        addShadow(*base);
    }
    setClipsToBounds(false);
    if (auto indicator = activityIndicator.lock()) indicator->setHidesWhenStopped(true);
}

void VouchersTableViewCell::clearLabels() {
    for (const auto& weak : {voucherCodeValueLabel, statusLabel, voucherValueLabelTitle, voucherValueLabelValue,
                             createdOnTitleLabel, createdOnValueLabel}) {
        setText(weak, std::string());
    }
    // Hidden so that a reused cell does not show the previous voucher's status colour while
    // loading.
    if (auto status = statusView.lock()) status->setHidden(true);
}

void VouchersTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<VouchersTableViewCellViewModel>(row);
    if (!model) return;
    auto indicator = activityIndicator.lock();
    if (!model->historyVouchersItem) {
        clearLabels();
        if (indicator) indicator->startAnimating();
        return;
    }
    const auto& item = *model->historyVouchersItem;
    auto status = statusView.lock();
    // Shown again because clearLabels hides it whenever this cell last held a loading row.
    if (status) status->setHidden(false);
    if (indicator) indicator->stopAnimating();
    // A missing coupon id shows as 0.
    setText(voucherCodeValueLabel, std::to_string(item.couponId.value_or(0)));
    setText(statusLabel, model->statusText());
    if (status) status->setBackgroundColor(model->statusColor());
    setText(voucherValueLabelTitle, Localized::string("voucherValueTitle"));
    setText(voucherValueLabelValue, model->voucherValueText());
    setText(createdOnTitleLabel, Localized::string("createdOnTitle"));
    setText(createdOnValueLabel, formatDate(static_cast<double>(item.creationDate.value_or(0)), "dd MM yyyy HH:mm a"));
}

}  // namespace zidedova
