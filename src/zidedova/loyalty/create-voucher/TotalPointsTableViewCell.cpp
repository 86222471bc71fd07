/*
 * Fills two points summary cells from the customer's loyalty account cached in
 * LoyaltyInfo::shared(). The balance is formatted with pointsText and its money value with
 * moneyText in the configured currency. Both cells set fixed texts when loaded and rewrite their
 * labels on every setup, so a later setup shows the cache as it is at that moment. The account
 * cell also keeps its row model, which its button needs to reach goToCreateVoucher.
 */
#include "zidedova/loyalty/create-voucher/TotalPointsTableViewCell.h"

#include <optional>

#include "zidedova/loyalty/LoyaltyTexts.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

namespace {

// Empty when no customer info is cached; otherwise whatever loyaltyAccount returns.
std::optional<WalletAccounts> cachedPointsAccount() {
    const auto& info = LoyaltyInfo::shared().customerInfo;
    return info ? info->loyaltyAccount() : std::nullopt;
}

using ui::setText;

}  // namespace

void TotalPointsTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setText(totalPointsDescription, Localized::string("make_use_of_your_points_in_your_in_store_purchases"));
    setText(totalPointsTitle, Localized::string("totalPointsTitle"));
    if (auto base = baseView.lock()) base->layer().cornerRadius = 30;
}

void TotalPointsTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    // A row model of another type leaves every label as it was.
    if (!std::dynamic_pointer_cast<TotalPointsCellViewModel>(row)) return;
    const auto account = cachedPointsAccount();
    // Replaces the description set in awakeFromNib with the text for the totalPointsDescription
    // key.
    setText(totalPointsDescription, Localized::string("totalPointsDescription"));
    setText(totalPointsTitle, Localized::string("totalPointsTitle"));
    setText(pointsLabel, pointsText(account));
    setText(monetaryValueLabel, moneyText(account, configuredCurrency()));
}

void AccountTotalPointsTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    if (auto base = baseView.lock()) base->layer().cornerRadius = 30;
}

void AccountTotalPointsTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<AccountTotalPointsCellViewModel>(row);
    if (!model) return;
    // Kept so createVoucherButtonAction has a model to call after setup returns.
    viewModel = std::move(model);
    const auto account = cachedPointsAccount();
    setText(labelPoint, Localized::string("totalPointsTitle"));
    setText(labelUsePoints, Localized::string("make_use_of_your_points_in_your_in_store_purchases"));
    if (auto button = createVoucherButton.lock()) {
        button->setTitle(Localized::string("create_voucher"), ui::ControlState::normal);
    }
    setText(labelPointTotal, pointsText(account));
    if (auto label = labelAmount.lock()) {
        label->setText(moneyText(account, configuredCurrency()));
        label->setTextColor(customDarkTextColor());
    }
}

void AccountTotalPointsTableViewCell::createVoucherButtonAction() {
    // Does nothing before setup, or when the row's owner set no goToCreateVoucher.
    if (viewModel && viewModel->goToCreateVoucher) viewModel->goToCreateVoucher();
}

}  // namespace zidedova
