/*
 * Builds the checkout's payment-method rows and the wallet-option row from their view models. Each
 * PaymentMethodCellViewModel works out selection, balance text and whether the saved-card line
 * shows, and PaymentMethodTableViewCell copies those results into its outlets when the table calls
 * setup. Both cells keep a strong reference to their model and report the person's choice back
 * through the model's callbacks. The wallet row maps the chosen WalletPaymentMethods to a button
 * index and reports a radio tap as notification or scanQR.
 */
#include "zidedova/checkout/payment-details/PaymentMethodRows.h"

#include "zidedova/core/AmountText.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/ThemeManager.h"
#include "zidedova/ui-kit/ThemeStyle.h"
#include "zidedova/ui-kit/ViewStyling.h"

namespace zidedova {

// ---- PaymentMethodCellViewModel ----

std::optional<std::string> PaymentMethodCellViewModel::balanceText() const {
    // A missing method, a missing balance, or a balance of zero or below gives no text, so
    // setupBalance falls back to its per-code defaults.
    if (!paymentMethod || !paymentMethod->balance || *paymentMethod->balance <= 0) return std::nullopt;
    return pointsText(*paymentMethod->balance);
}

bool PaymentMethodCellViewModel::isSelected() const {
    // Methods are matched by code alone, and a missing method or code stands for the empty code on
    // either side.
    std::string mine = paymentMethod ? paymentMethod->code.value_or("") : "";
    std::string chosen = selectedPaymentMethod ? selectedPaymentMethod->code.value_or("") : "";
    return mine == chosen;
}

std::shared_ptr<ui::Image> PaymentMethodCellViewModel::selectionImage() const {
    return ImageClass::image(isSelected() ? "selected_card" : "unselected_card");
}

bool PaymentMethodCellViewModel::showsSelectedCard() const {
    // The card line needs the chosen method's row and a non-empty last four, so an empty digits
    // string hides it just as a missing card does.
    return isSelected() && selectedCard && selectedCard->lastFourDigits && !selectedCard->lastFourDigits->empty();
}

void PaymentMethodCellViewModel::cellPressed() {
    if (!paymentMethod || !didSelectPaymentMethod) return;
    auto method = paymentMethod;  // the callback may rebuild the rows
    didSelectPaymentMethod(method);
}

// ---- PaymentMethodTableViewCell ----

void PaymentMethodTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setupStyle();
}

void PaymentMethodTableViewCell::setupStyle() {
    if (auto label = labelPaymentType.lock()) label->setTextColor(intermidiateTextColor());
    if (auto label = selectedCardLabel.lock()) label->setTextColor(intermidiateTextColor());
    if (auto button = changeCardButton.lock()) {
        ui::AttributedString title{Localized::string("different_card"), {}};
        title.attributes.foregroundColor = customDarkTextColor();
        title.attributes.underlineStyle = ui::UnderlineStyle::single;
        button->setAttributedTitle(title, ui::normal);
    }
    if (auto base = baseView.lock()) {
        // The base view gets rounded corners and a shadow; clipping is turned off below so the
        // shadow drawn outside the base view is not cut away.
        base->layer().cornerRadius = 16;
        addShadow(*base);
    }
    setClipsToBounds(false);
}

void PaymentMethodTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    // A row model of any other type is ignored and the cell keeps whatever it showed before.
    auto model = std::dynamic_pointer_cast<PaymentMethodCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    if (auto label = labelPaymentType.lock()) {
        label->setText(model->paymentMethod ? displayableText(model->paymentMethod->name.value_or("")) : "");
    }
    if (auto image = selectedPaymentMethodImageView.lock()) image->setImage(model->selectionImage());
    if (auto radio = selectPaymentMethodButton.lock()) radio->setOn(model->isSelected());
    setupSelectedCard();
    setupBalance();
}

void PaymentMethodTableViewCell::setupSelectedCard() {
    bool shows = viewModel && viewModel->showsSelectedCard();
    if (auto label = selectedCardLabel.lock()) {
        // With last four "1234" the label reads "xxxx - 1234"; otherwise its text is cleared.
        label->setText(shows ? std::optional<std::string>("xxxx - " +
                                                          displayableText(*viewModel->selectedCard->lastFourDigits))
                             : std::nullopt);
    }
    // Without the card line the 15-point gap above it collapses to 0 and the change-card button is
    // made fully transparent.
    if (auto space = topConstraintLabelSelectedCard.lock()) space->setConstant(shows ? 15 : 0);
    if (auto button = changeCardButton.lock()) button->setAlpha(shows ? 1 : 0);
}

void PaymentMethodTableViewCell::setupBalance() {
    auto label = loyaltyBalanceLabel.lock();
    if (!label) return;
    std::string code = viewModel && viewModel->paymentMethod ? viewModel->paymentMethod->code.value_or("") : "";
    // Only the "Loyalty" code is shown as points; any other method's positive balance is shown as
    // a currency amount.
    const bool points = code == "Loyalty";
    // A positive balance wins; failing that, loyalty shows 0 points and "CashAccount" a zero
    // amount, and every other method hides the label.
    if (auto balance = viewModel ? viewModel->balanceText() : std::nullopt) {
        label->setText(points ? Localized::counted("points_count", *balance)
                              : amountWithCurrency(*viewModel->paymentMethod->balance));
        label->setHidden(false);
    } else if (points) {
        label->setText(Localized::counted("points_count", "0"));
        label->setHidden(false);
    } else if (code == "CashAccount") {
        label->setText(amountWithCurrency(0));
        label->setHidden(false);
    } else {
        label->setHidden(true);
    }
}

void PaymentMethodTableViewCell::selectPaymentMethod() {
    if (!viewModel || !viewModel->paymentMethod || !viewModel->didSelectPaymentMethod) return;
    auto model = viewModel;  // the callback may rebuild the table and set this cell up again
    model->didSelectPaymentMethod(model->paymentMethod);
}

// ---- Wallet options ----

int WalletPaymentOptionsCellViewModel::selectedOptionIndex() const {
    // No chosen wallet option maps to -1, the same as `none`.
    if (!selectedWalletPaymentMethod) return -1;
    switch (*selectedWalletPaymentMethod) {
    case WalletPaymentMethods::notification:
        return 0;
    case WalletPaymentMethods::scanQR:
        return 1;
    case WalletPaymentMethods::none:
        return -1;
    }
    // Reached only for a value outside the listed enumerators.
    return -1;
}

void WalletPaymentOptionsTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    style();
    if (auto container = containerView.lock()) {
        // The cell registers itself as the container's delegate, so radioButtonDidSelect receives
        // the container's taps.
        container->setDelegate(std::dynamic_pointer_cast<ui::RadioButtonDelegate>(shared_from_this()));
    }
}

void WalletPaymentOptionsTableViewCell::style() {
    const auto& theme = ThemeManager::shared().themeStyle;
    // The theme's dark text colour, else black.
    ui::Color color = theme && theme->darkText ? *theme->darkText : colorWithHexString("#000000");
    for (const auto* outlet : {&optionAButton, &optionBButton}) {
        if (auto button = outlet->lock()) button->setTitleColor(color, ui::normal);
    }
}

void WalletPaymentOptionsTableViewCell::setupWith(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<WalletPaymentOptionsCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    if (auto button = optionAButton.lock()) button->setTitle(model->titleOptionA, ui::normal);
    if (auto button = optionBButton.lock()) button->setTitle(model->titleOptionB, ui::normal);
    updateSelection();
}

void WalletPaymentOptionsTableViewCell::updateSelection() {
    int index = viewModel ? viewModel->selectedOptionIndex() : -1;
    auto a = optionAButton.lock();
    auto b = optionBButton.lock();
    // For index 0 or 1 only the matching button is switched on and the other is left as it is;
    // both go off only for -1 or when the matching outlet is gone.
    if (index == 1 && b) {
        b->setOn(true);
    } else if (index == 0 && a) {
        a->setOn(true);
    } else {
        if (a) a->setOn(false);
        if (b) b->setOn(false);
    }
}

void WalletPaymentOptionsTableViewCell::radioButtonDidSelect(ui::RadioButton& button) {
    if (!viewModel || !viewModel->didSelectWalletPaymentType) return;
    // The model is held locally so it outlives the callback even if that callback sets the cell up
    // with a new model.
    auto model = viewModel;
    // Buttons are matched by address; a button that is neither outlet reports nothing.
    if (&button == optionAButton.lock().get()) {
        model->didSelectWalletPaymentType(WalletPaymentMethods::notification);
    } else if (&button == optionBButton.lock().get()) {
        model->didSelectWalletPaymentType(WalletPaymentMethods::scanQR);
    }
}

}  // namespace zidedova
