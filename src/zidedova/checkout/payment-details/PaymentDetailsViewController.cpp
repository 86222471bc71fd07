#include "zidedova/checkout/payment-details/PaymentDetailsViewController.h"

#include "zidedova/checkout/payment-details/PendingChargeOutcome.h"
#include "zidedova/checkout/table/NumberText.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/GestureRecognizer.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/services/MerchantInfo.h"
#include "zidedova/services/PaymentInfo.h"
#include "zidedova/ui-kit/CheckoutHeaderView.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

std::optional<ui::Color> colorOf(const std::optional<Style>& style, const ui::Color& (Style::*pick)() const) {
    if (!style) return std::nullopt;
    return ((*style).*pick)();
}

}  // namespace

PaymentDetailsViewController::PaymentDetailsViewController() : style(SDKInitializeModel::shared().style) {}

PaymentDetailsViewController::~PaymentDetailsViewController() {
    if (!controller_) return;
    auto viewModel = controller_->viewModel;
    if (viewModel->isChargeInFlight()) {
        // Closed before the charge's reply: the reply still has to reach the host.
        PendingChargeOutcome::keep(viewModel);
    } else if (viewModel->isLoading.value()) {
        // The overlay of a request whose reply nobody will handle would cover the host.
        Loader::shared().hide();
    }
}

std::weak_ptr<PaymentDetailsViewController> PaymentDetailsViewController::weakSelf() {
    return std::static_pointer_cast<PaymentDetailsViewController>(shared_from_this());
}

PaymentDetailsController& PaymentDetailsViewController::controller() {
    if (!controller_) controller_ = PaymentDetailsController::create(PaymentDetailsViewModel::create());
    return *controller_;
}

void PaymentDetailsViewController::setDeliveryAddress(std::shared_ptr<AddressList> address,
                                                      std::shared_ptr<Courier> courier, ControllerType controllerType) {
    auto& viewModel = *controller().viewModel;
    viewModel.address = std::move(address);
    viewModel.courier = std::move(courier);
    viewModel.controllerType = controllerType;
}

// ---- Start-up ----

void PaymentDetailsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupStyle();
    setupHeader();
    registerCells();
    bindViewModel();

    auto viewModel = controller().viewModel;
    viewModel->isLoading.setValue(true);
    std::weak_ptr<PaymentDetailsViewModel> weakModel = viewModel;
    MerchantInfo::shared().getMerchantInfo(
        [weakModel](std::shared_ptr<Merchant> merchant, std::shared_ptr<RazuzError> failure) {
            if (auto model = weakModel.lock())
                model->handleMerchantInfoResponse(std::move(merchant), std::move(failure));
        });
    if (const auto& signature = SDKInitializeModel::shared().signature) {
        viewModel->isLoading.setValue(true);
        PaymentInfo::shared().initPayment(
            viewModel->getTotalAmount(), *signature,
            [weakModel](std::optional<std::string> result, std::shared_ptr<RazuzError> failure) {
                if (auto model = weakModel.lock())
                    model->handleInitPaymentResponse(std::move(result), std::move(failure));
            });
    }
    viewModel->avlMode = avlMode;
    viewModel->anonymousMode = anonymousMode;

    auto weak = weakSelf();
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->dismissKeyboard();
    });
    // Taps on controls still reach them.
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
    if (auto table = tableView.lock()) table->setSectionHeaderTopPadding(0);
    setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::light);
}

void PaymentDetailsViewController::setupStyle() {
    if (backgroundView) backgroundView->setBackgroundColor(colorOf(style, &Style::secondaryColor));
    if (auto header = headerView.lock()) header->setBackgroundColor(colorOf(style, &Style::headerColor));
    if (auto label = labelHeader.lock()) label->setTextColor(colorOf(style, &Style::secondaryColor));
    if (auto button = confirmPaymentButton.lock()) {
        button->layer().cornerRadius = 15;
        button->setBackgroundColor(colorOf(style, &Style::secondaryColor));
        button->setTitleColor(colorOf(style, &Style::primaryColor), ui::normal);
    }
    if (auto base = buttonBaseView.lock()) base->setBackgroundColor(colorOf(style, &Style::primaryColor));
    if (auto table = tableView.lock()) {
        table->setBounces(false);
        table->setBackgroundColor(ui::Color::white());
    }
}

void PaymentDetailsViewController::setupHeader() {
    const auto& type = controller().viewModel->controllerType;
    auto label = labelHeader.lock();
    if (type == ControllerType::paymentMethods && label) {
        label->setText(Localized::string("payment_title"));
        label->setTextColor(colorOf(style, &Style::secondaryColor));
    } else if (type == ControllerType::paymentWithAddress) {
        if (label) {
            label->setText(foundation::uppercased(Localized::string("checkout")));
            label->setTextColor(colorOf(style, &Style::secondaryColor));
        }
        if (auto header = headerView.lock()) header->setBackgroundColor(ui::Color::white());
    }
    updateCheckoutHeaderVisibility();
}

void PaymentDetailsViewController::updateCheckoutHeaderVisibility() {
    bool shown = controller().viewModel->controllerType == ControllerType::paymentWithAddress;
    if (auto container = checkOutView.lock()) container->setAlpha(shown ? 1 : 0);
    if (auto height = heightCheckoutView.lock()) height->setConstant(shown ? 60 : 0);
    if (shown) addCheckoutHeader();
}

void PaymentDetailsViewController::addCheckoutHeader() {
    auto container = checkOutView.lock();
    auto header = CheckoutHeaderView::loadFromNib(CheckoutStage::payment);
    if (!container || !header) return;
    header->setFrame(ui::Rect(0, 0, container->frame().width(), container->frame().height()));
    container->addSubview(header);
}

void PaymentDetailsViewController::registerCells() {
    if (auto table = tableView.lock()) PaymentDetailsController::registerCells(*table);
}

// ---- Buttons ----

void PaymentDetailsViewController::dismissKeyboard() { view()->endEditing(true); }

void PaymentDetailsViewController::backButtonAction() {
    dismissOrPop();
    controller().viewModel->courier = nullptr;
    auto& loyalty = LoyaltyInfo::shared();
    loyalty.loyaltyPoints.reset();
    loyalty.loyaltyPointsMonetary.reset();
}

void PaymentDetailsViewController::confirmPaymentButtonAction() {
    view()->endEditing(true);
    auto& ctl = controller();
    auto viewModel = ctl.viewModel;
    ShippingInfo::shared().selectedCourier = viewModel->courier;

    const auto& method = viewModel->selectedPaymentMethod;
    if (method && method->code == "Loyalty") {
        double total = viewModel->getTotalAmount();
        std::string balanceText = "0";
        const auto& info = LoyaltyInfo::shared().customerInfo;
        if (info) {
            if (auto account = info->loyaltyAccount(); account && account->monetaryValue) {
                balanceText = *account->monetaryValue;
            }
        }
        double balance = strictDouble(balanceText).value_or(0);
        if (balance < total) {
            showToast(std::string("You don't have enough balance"));
            return;
        }
    }
    auto presenter = std::static_pointer_cast<PaymentInputPresenter>(
        std::static_pointer_cast<PaymentDetailsViewController>(shared_from_this()));
    viewModel->confirmPayment(ctl.mobileNumberRowVM, ctl.valuCustomerCodeRowVM, viewModel->cvvForSelectedCard,
                              viewModel->otpForValUPayment, ctl.creditCardNumberRowVM, presenter);
}

// ---- Input alerts ----

void PaymentDetailsViewController::showAlert(const std::string& paymentMethodCode) {
    if (paymentMethodCode == "PayUsingCC" || paymentMethodCode == "Credit Card") {
        showCVVAlert();
    } else if (paymentMethodCode == "VALU") {
        showValUOTPAlert();
    }
}

void PaymentDetailsViewController::showCVVAlert() {
    showInputAlert("enter_cvv", &PaymentDetailsViewModel::cvvForSelectedCard);
}

void PaymentDetailsViewController::showValUOTPAlert() {
    showInputAlert("enter_valu_otp", &PaymentDetailsViewModel::otpForValUPayment);
}

void PaymentDetailsViewController::showInputAlert(const char* messageKey,
                                                  std::optional<std::string> PaymentDetailsViewModel::*target) {
    auto weak = weakSelf();
    // A CVV and a one-time code are secrets: the field hides what is typed.
    showTextFieldAlert(
        std::string("Credit Card"), Localized::string(messageKey), Localized::string("enter_title"),
        ui::KeyboardType::numberPad, {Localized::string("cancel_title"), Localized::string("ok_title")},
        [weak, target](size_t index, const std::string& text) {
            auto self = weak.lock();
            if (!self || index != 1 || ui::characters(text).size() < 3) return;
            (*self->controller().viewModel).*target = text;
            self->confirmPaymentButtonAction();
        },
        true);
}

void PaymentDetailsViewController::validateValUCustomerCode() {
    view()->endEditing(true);
    const auto& row = controller().valuCustomerCodeRowVM;
    if (row && row->inputValue && !foundation::trimmingWhitespaceAndNewlines(*row->inputValue).empty()) {
        controller().viewModel->getValUInstallmentPlans(*row->inputValue);
    } else {
        showToast(Localized::string("enter_valuCustomerCode"));
    }
}

}  // namespace zidedova
