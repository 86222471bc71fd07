#pragma once
// One voucher offer as a tile: what it is worth, what it costs in points and
// a button that buys it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/CollectionView.h"
#include "zidedova/records/launch/Style.h"
#include "zidedova/records/loyalty/ProgramVouchersModel.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Button;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class ProgramVouchersCollectionCellViewModel : public RowViewModel {
public:
    using Action = std::function<void(const ProgramVouchersModel&)>;

    ProgramVouchersCollectionCellViewModel(std::optional<ProgramVouchersModel> programVouchersItem, Action didClick)
        : programVouchersItem(std::move(programVouchersItem)), didClickCreateVoucher(std::move(didClick)) {}

    std::string cellIdentifier() const override { return "ProgramVouchersCollectionViewCell"; }

    // "50.00 EGP" (the launch's currency) for a cash voucher, "15.0% OFF" for a percentage discount,
    // empty for a gift type it does not know.
    std::string offerValueText() const;

    std::optional<ProgramVouchersModel> programVouchersItem;
    Action didClickCreateVoucher;
};

class ProgramVouchersCollectionViewCell : public ui::CollectionViewCell, public CellConfigurable {
public:
    // Takes a copy of the launch state's branding.
    explicit ProgramVouchersCollectionViewCell(ui::Rect frame = ui::Rect(0, 0, 180, 120));
    static std::string cellIdentifier() { return "ProgramVouchersCollectionViewCell"; }

    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    // The action of `createVoucherBtn`.
    void createVoucherButtonAction();

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> cashAmountLabel;
    std::weak_ptr<ui::Button> createVoucherBtn;
    std::weak_ptr<ui::Label> loyaltyPointCostLabel;
    std::optional<Style> style;
    std::shared_ptr<ProgramVouchersCollectionCellViewModel> programVoucherItem;
};

}  // namespace zidedova
