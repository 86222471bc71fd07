#pragma once
// The rows of the checkout's method list: one per payment method the merchant
// offers (selection mark, balance, the chosen saved card), and under a chosen
// mobile wallet the choice between a notification and a QR code.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/core/PaymentConstants.h"
#include "zidedova/platform/ui/RadioButton.h"
#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/PaymentMethods.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Button;
class Image;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace zidedova::ui

namespace zidedova {

// A tap anywhere on the row chooses its method, as its radio button does.
class PaymentMethodCellViewModel : public RowViewModel, public ViewModelPressible {
public:
    PaymentMethodCellViewModel(std::shared_ptr<PaymentMethods> paymentMethod,
                               std::shared_ptr<PaymentMethods> selectedPaymentMethod,
                               std::optional<SavedCard> selectedCard)
        : paymentMethod(std::move(paymentMethod)),
          selectedPaymentMethod(std::move(selectedPaymentMethod)),
          selectedCard(std::move(selectedCard)) {}

    std::string cellIdentifier() const override { return "PaymentMethodTableViewCell"; }

    std::shared_ptr<PaymentMethods> paymentMethod;
    std::function<void(const std::shared_ptr<PaymentMethods>&)> didSelectPaymentMethod;
    std::shared_ptr<PaymentMethods> selectedPaymentMethod;  // chosen when the row was made
    std::optional<SavedCard> selectedCard;                  // given to the card method's row only

    // The balance when it is above 0 ("150.5", "200.0").
    std::optional<std::string> balanceText() const;
    // "selected_card" on the chosen method's row, else "unselected_card".
    std::shared_ptr<ui::Image> selectionImage() const;
    bool isSelected() const;
    // This is the chosen method and the chosen card has its last four digits.
    bool showsSelectedCard() const;

    void cellPressed() override;
};

class PaymentMethodTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "PaymentMethodTableViewCell"; }

    void awakeFromNib() override;
    void setupStyle();
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void setupSelectedCard();
    void setupBalance();
    // The row's tap and the change-card button both report the row's method.
    void selectPaymentMethod();
    void changeCard() { selectPaymentMethod(); }

    std::weak_ptr<ui::Button> changeCardButton;
    std::weak_ptr<ui::ImageView> selectedPaymentMethodImageView;
    std::weak_ptr<ui::Label> labelPaymentType;
    std::weak_ptr<ui::Label> selectedCardLabel;
    std::weak_ptr<ui::LayoutConstraint> topConstraintLabelSelectedCard;
    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> loyaltyBalanceLabel;
    // The row's radio button, named by the method's name before it; on for the chosen method.
    std::weak_ptr<ui::RadioButton> selectPaymentMethodButton;
    std::shared_ptr<PaymentMethodCellViewModel> viewModel;
};

class WalletPaymentOptionsCellViewModel : public RowViewModel {
public:
    WalletPaymentOptionsCellViewModel(std::optional<std::string> titleOptionA, std::optional<std::string> titleOptionB,
                                      std::optional<WalletPaymentMethods> selectedWalletPaymentMethod,
                                      std::function<void(WalletPaymentMethods)> didSelectWalletPaymentType)
        : titleOptionA(std::move(titleOptionA)),
          titleOptionB(std::move(titleOptionB)),
          selectedWalletPaymentMethod(selectedWalletPaymentMethod),
          didSelectWalletPaymentType(std::move(didSelectWalletPaymentType)) {}

    std::string cellIdentifier() const override { return "WalletPaymentOptionsTableViewCell"; }

    std::optional<std::string> titleOptionA;  // the notification option
    std::optional<std::string> titleOptionB;  // the QR option
    std::optional<WalletPaymentMethods> selectedWalletPaymentMethod;
    std::function<void(WalletPaymentMethods)> didSelectWalletPaymentType;

    // 0 notification, 1 QR code, -1 neither.
    int selectedOptionIndex() const;
};

class WalletPaymentOptionsTableViewCell : public ui::TableViewCell,
                                          public CellConfigurable,
                                          public ui::RadioButtonDelegate {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "WalletPaymentOptionsTableViewCell"; }

    void awakeFromNib() override;
    void style();
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override { setupWith(viewModel); }
    void setupWith(const std::shared_ptr<RowViewModel>& viewModel);
    void updateSelection();
    void radioButtonDidSelect(ui::RadioButton& button) override;

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> labelTitle;
    std::weak_ptr<ui::RadioButtonContainerView> containerView;
    std::weak_ptr<ui::RadioButton> optionAButton;
    std::weak_ptr<ui::RadioButton> optionBButton;
    std::shared_ptr<WalletPaymentOptionsCellViewModel> viewModel;
};

}  // namespace zidedova
