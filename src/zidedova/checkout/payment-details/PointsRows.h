#pragma once
// Paying with loyalty points on the checkout: the section header that shows
// the customer's points and what they are worth, and the row in which the
// customer types a money amount to redeem. The row checks the amount against
// the total, the minimum and the account, shows it in points and tells the
// checkout the discount.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"
#include "zidedova/records/responses/PaymentMethods.h"
#include "zidedova/ui-kit/RowViewModel.h"
#include "zidedova/ui-kit/SectionViewModel.h"

namespace zidedova::ui {
class Button;
class ImageView;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

enum class RedeemPointsState { close = 0, open = 1 };
std::optional<RedeemPointsState> redeemPointsState(int rawValue);

class HeaderRedeemPointsViewModel : public SectionViewModel {
public:
    // The theme given is dropped; the account is the cached customer's points account.
    HeaderRedeemPointsViewModel(std::vector<std::shared_ptr<RowViewModel>> rowViewModels, bool isEnable,
                                float sectionHeight, std::optional<SectionModel> sectionModel,
                                std::optional<SectionType> sectionType, std::shared_ptr<ThemeStyle> themeStyle);

    std::optional<WalletAccounts> loyaltyAccount;
};

class HeaderRedeemPoints : public ui::View {
public:
    using ui::View::View;

    void awakeFromNib() override;
    void setup(const std::shared_ptr<SectionViewModel>& viewModel);
    // From the layout file "HeaderRedeemPoints"; nothing when it gives no header.
    static std::shared_ptr<HeaderRedeemPoints> loadFromNib(const std::shared_ptr<SectionViewModel>& viewModel);
    void redeemPointsButtonAction() { toggleRedeemPoints(); }
    void toggleRedeemPoints();

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::ImageView> arrowImageView;
    std::weak_ptr<ui::Label> headerLabel;
    std::weak_ptr<ui::Button> redeemPointsButton;
    std::weak_ptr<ui::Label> labelAvailableRedeemPoints;
    std::function<void(bool)> toggleRedeemPointsAction;
    RedeemPointsState redeemPointsState = RedeemPointsState::close;
    std::shared_ptr<HeaderRedeemPointsViewModel> viewModel;
};

class PointsToRedeemCellViewModel : public RowViewModel {
public:
    PointsToRedeemCellViewModel(std::optional<std::string> numberOfPointsToRedeem,
                                std::optional<std::string> remainingPoints,
                                std::optional<ui::KeyboardType> keyBoardTypeRedeemPoints, std::optional<double> total,
                                std::shared_ptr<PaymentMethods> paymentMethod, std::optional<bool> shouldClear);

    std::string cellIdentifier() const override { return "PointsToRedeemTableViewCell"; }

    std::optional<std::string> numberOfPointsToRedeem;  // the last accepted entry
    std::optional<std::string> remainingPoints;
    std::optional<ui::KeyboardType> keyBoardTypeRedeemPoints;
    std::optional<double> total;  // the order total, in money
    std::optional<WalletAccounts> loyaltyAccount;
    std::shared_ptr<PaymentMethods> paymentMethod;
    // Runs after every accepted entry, once the redemption is stored in the
    // shared loyalty state and the discount reported.
    std::function<void()> clearVoucher;
    std::optional<bool> shouldClear;  // a voucher was applied when the row was made
    // The money value of every accepted or automatic entry; 0 when a refused
    // or emptied entry drops the points, unless a voucher applies meanwhile.
    std::function<void(double)> applyPointsDiscount;

    // Money per point: the account's value over its balance; 1 when the
    // account has no value. Not finite when the account has a value but no points.
    double monetaryValuePerPoint() const;
    double minimumRedemptionPoints() const;
    // "remaining, P points = M currency" after redeeming `enteredAmount`; empty
    // when the amount is not a number.
    std::string remainingPointsText(const std::optional<std::string>& enteredAmount) const;

    bool paysWholeOrderInPoints() const { return paymentMethod && paymentMethod->code == "Loyalty"; }
};

class PointsToRedeemTableViewCell : public ui::TableViewCell, public CellConfigurable, public ui::TextFieldDelegate {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "PointsToRedeemTableViewCell"; }

    void awakeFromNib() override;
    void setupRedeemField();
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void confirmButtonAction() {}

    bool shouldChangeCharactersIn(ui::TextField& field, ui::Range range, const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void textFieldDidChange(ui::TextField& field);

    std::weak_ptr<ui::TextField> textFieldRedeemPoints;
    std::weak_ptr<ui::Label> labelAmountWithCurrency;  // the amount in points
    std::weak_ptr<ui::Label> labelRemainingPoints;
    std::weak_ptr<ui::View> redeemFieldBaseView;
    std::shared_ptr<PointsToRedeemCellViewModel> viewModel;
    std::weak_ptr<ui::Label> minimumRedeemAmountLabel;

private:
    void resetRedeemField(ui::TextField& field);
    void dropRedemption();
    void refuse(ui::TextField& field, const std::string& message);
};

}  // namespace zidedova
