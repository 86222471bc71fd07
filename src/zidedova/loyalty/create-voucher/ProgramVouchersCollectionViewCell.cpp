/*
 * Draws one offer tile. The row view model words the offer's value from its gift. The cell styles
 * its rounded base and outlined button when it loads from its nib, fills its labels in setup, and
 * on a button tap passes the offer to the model's didClickCreateVoucher.
 */
#include "zidedova/loyalty/create-voucher/ProgramVouchersCollectionViewCell.h"

#include "zidedova/core/AmountText.h"
#include "zidedova/loyalty/LoyaltyTexts.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ViewStyling.h"

namespace zidedova {

std::string ProgramVouchersCollectionCellViewModel::offerValueText() const {
    // A missing item, gift or gift type gives an empty text, and so does a gift type that none of
    // the checks below matches.
    if (!programVouchersItem || !programVouchersItem->gift || !programVouchersItem->gift->giftType) return {};
    const auto& gift = *programVouchersItem->gift;
    const auto cash = [&] { return amountWithCurrency(gift.cashAmount.value_or(0)); };
    if (*gift.giftType == "PURCHASE_VOUCHER") return cash();
    if (*gift.giftType == "DISCOUNT") {
        // A DISCOUNT gift of type PERCENTAGE shows its discountValue, through doubleDescription,
        // followed by "% OFF"; "%%" is a literal percent sign. Any other DISCOUNT shows its
        // cashAmount, the same way a purchase voucher does.
        if (gift.discountType == "PERCENTAGE")
            return Localized::format("%@%% OFF", {foundation::doubleDescription(gift.discountValue.value_or(0))});
        return cash();
    }
    return {};
}

ProgramVouchersCollectionViewCell::ProgramVouchersCollectionViewCell(ui::Rect frame)
    : ui::CollectionViewCell(frame), style(SDKInitializeModel::shared().style) {}

void ProgramVouchersCollectionViewCell::awakeFromNib() {
    ui::CollectionViewCell::awakeFromNib();
    if (auto base = baseView.lock()) {
        base->layer().cornerRadius = 30;
        addShadow(*base);
    }
    // Clipping is turned off so the base's shadow can draw outside the cell's bounds.
    setClipsToBounds(false);
    if (auto button = createVoucherBtn.lock()) {
        std::optional<ui::Color> color;
        // With no style, the colour stays nullopt for both the title and the border.
        if (style) color = style->primaryColor();
        button->layer().cornerRadius = 15;
        button->layer().borderWidth = 1;
        button->setTitleColor(color, ui::ControlState::normal);
        button->layer().borderColor = color;
        button->setBackgroundColor(ui::Color::white());
    }
}

void ProgramVouchersCollectionViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<ProgramVouchersCollectionCellViewModel>(row);
    if (!model) return;
    programVoucherItem = model;
    if (auto button = createVoucherBtn.lock()) {
        button->setTitle(Localized::string("create_voucher_btn"), ui::ControlState::normal);
    }
    if (auto label = cashAmountLabel.lock()) label->setText(model->offerValueText());
    // A missing gift or a missing cost shows as 0 points.
    int64_t cost = 0;
    if (model->programVouchersItem && model->programVouchersItem->gift) {
        cost = model->programVouchersItem->gift->loyaltyPointCost.value_or(0);
    }
    if (auto label = loyaltyPointCostLabel.lock()) {
        label->setText(Localized::counted("for_points_count", std::to_string(cost)));
    }
}

void ProgramVouchersCollectionViewCell::createVoucherButtonAction() {
    if (!programVoucherItem || !programVoucherItem->programVouchersItem || !programVoucherItem->didClickCreateVoucher) {
        return;
    }
    // A copy: the action may rebuild the rows that hold this tile's model.
    auto model = programVoucherItem;
    model->didClickCreateVoucher(*model->programVouchersItem);
}

}  // namespace zidedova
