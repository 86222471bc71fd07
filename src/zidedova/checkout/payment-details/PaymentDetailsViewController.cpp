// The checkout screen: its layout-independent set-up, its bindings to the view
// model, the side flows its rows start (points, vouchers, delivery options,
// saved cards, adding a card, the partner-card link, the transfer purpose, the
// change of address) and what it does with each payment's outcome (the host's
// streams, the 3-D Secure page, then the receipt or the component's close).

#include "zidedova/checkout/payment-details/PaymentDetailsViewController.h"

#include <any>
#include <cmath>

#include "zidedova/checkout/receipt/PaymentReceiptViewController.h"
#include "zidedova/checkout/rows/PaymentBreakupRows.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/core/RazuzSDKStatusCode.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/GestureRecognizer.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/services/MerchantInfo.h"
#include "zidedova/services/PaymentInfo.h"
#include "zidedova/ui-kit/CheckoutHeaderView.h"
#include "zidedova/ui-kit/DeletePopUpViewController.h"
#include "zidedova/ui-kit/DigitEntry.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/PickerViewController.h"
#include "zidedova/ui-kit/ScreenBindings.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

std::optional<ui::Color> colorOf(const std::optional<Style>& style, const ui::Color& (Style::*pick)() const) {
    if (!style) return std::nullopt;
    return ((*style).*pick)();
}

std::shared_ptr<RazuzError> controllerNotFound() {
    return std::make_shared<RazuzError>(rawValue(RazuzSDKStatusCode::contollerNotFound),
                                        std::string("Requested Controller Not Found"), std::nullopt);
}

// A screen the checkout opens could not be made: the person is told, and the
// checkout stays open for another way to pay.
void reportControllerNotFound() { showToast(failureText(controllerNotFound())); }

// Whether the charge of that method sends the applied coupon. The saved-card
// and account charges do; a typed card's, a wallet's, a reference number's and
// the lender's do not, so a voucher there would show a discount never charged.
bool chargeCarriesCoupon(const std::string& code, const PaymentDetailsViewModel& vm) {
    if (code == "PayUsingCC") return vm.cardChargedByToken();
    return code == "CashAccount" || code == "Loyalty" || code == "CashOnDelivery";
}

// The total line the table shows: the last line of its last section.
std::optional<double> shownTotal(const std::vector<std::shared_ptr<SectionViewModel>>& sections) {
    if (sections.empty() || !sections.back() || sections.back()->rowViewModels.empty()) return std::nullopt;
    auto line = std::dynamic_pointer_cast<PaymentBreakupCellViewModel>(sections.back()->rowViewModels.back());
    if (!line) return std::nullopt;
    return line->price;
}

// Tells the launch's decided end and closes the launch's screens.
void closeComponent(LaunchOutcome& outcome) {
    LoyaltyInfo::shared().forgetAppliedDiscounts();
    outcome.finish();
    if (auto base = LaunchChannels::shared().baseController.lock()) base->dismiss(true);
}

}  // namespace

// ---- Set-up and actions ----

PaymentDetailsViewController::PaymentDetailsViewController() : style(SDKInitializeModel::shared().style) {}

PaymentDetailsViewController::~PaymentDetailsViewController() {
    // The overlay goes with the checkout: what is still waited for (a reply
    // nobody will show, the platform's word on the order) would cover the host.
    if (controller_) Loader::shared().hide();
    // The launch's outcome takes over what this checkout leaves open.
    launchHold_.reset();
}

void PaymentDetailsViewController::attachOutcome(std::shared_ptr<LaunchOutcome> launchOutcome) {
    outcome = std::move(launchOutcome);
    controller().viewModel->outcome = outcome;
    launchHold_ = outcome->hold(LaunchOutcome::Screen::checkout);
}

void PaymentDetailsViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    if (isBeingDismissed()) launchHold_.reset();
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
    if (!outcome) attachOutcome(LaunchOutcome::detached());
    // A checkout starts with nothing applied, also when the one before was
    // closed by the host rather than left through its own buttons.
    LoyaltyInfo::shared().forgetAppliedDiscounts();
    setupStyle();
    setupHeader();
    registerCells();
    bindViewModel();

    loadCheckout();
    auto viewModel = controller().viewModel;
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

// ---- Loading ----

void PaymentDetailsViewController::loadCheckout() {
    auto viewModel = controller().viewModel;
    std::weak_ptr<PaymentDetailsViewModel> weakModel = viewModel;
    auto weak = weakSelf();
    if (!viewModel->merchantLoaded && !merchantRequested_) {
        merchantRequested_ = true;
        viewModel->isLoading.setValue(true);
        MerchantInfo::shared().getMerchantInfo(
            [weakModel, weak](std::shared_ptr<Merchant> merchant, std::shared_ptr<RazuzError> failure) {
                if (auto self = weak.lock()) self->merchantRequested_ = false;
                if (auto model = weakModel.lock())
                    model->handleMerchantInfoResponse(std::move(merchant), std::move(failure));
                if (auto self = weak.lock()) self->checkoutLoadSettled();
            });
    }
    const auto& signature = SDKInitializeModel::shared().signature;
    if (signature && !viewModel->paymentInitialised && !initialisationRequested_) {
        initialisationRequested_ = true;
        viewModel->isLoading.setValue(true);
        PaymentInfo::shared().initPayment(
            viewModel->getTotalAmount(), *signature,
            [weakModel, weak](std::optional<std::string> result, std::shared_ptr<RazuzError> failure) {
                if (auto self = weak.lock()) self->initialisationRequested_ = false;
                if (auto model = weakModel.lock())
                    model->handleInitPaymentResponse(std::move(result), std::move(failure));
                if (auto self = weak.lock()) self->checkoutLoadSettled();
            });
    }
    // Covered from the moment it is shown, not from the queue's next turn:
    // nothing of a payment can be confirmed before what it needs has arrived.
    if (merchantRequested_ || initialisationRequested_) showLoadingState(true);
}

void PaymentDetailsViewController::showLoadingState(bool loading) {
    auto way = backButton.lock();
    if (loading && way && !controller().viewModel->isChargeInFlight()) {
        Loader::shared().show(way);
    } else {
        showLoading(loading);
    }
}

void PaymentDetailsViewController::checkoutLoadSettled() {
    auto& viewModel = *controller().viewModel;
    // Each reply ends the loading state: the other request may still be on its
    // way, though not under the alert that says the checkout could not load.
    if ((merchantRequested_ || initialisationRequested_) && !loadFailureAlert_.lock())
        viewModel.isLoading.setValue(true);
    bool initialised = !SDKInitializeModel::shared().signature || viewModel.paymentInitialised;
    if (readyReported_ || !viewModel.merchantLoaded || !initialised) return;
    readyReported_ = true;
    outcome->loaded();
    if (onReady) onReady();
}

void PaymentDetailsViewController::reportLoadFailure(const std::shared_ptr<RazuzError>& failure) {
    if (loadFailureReported_) return;
    loadFailureReported_ = true;
    outcome->loadFailed(failure);
}

void PaymentDetailsViewController::handleLoadFailure(const std::shared_ptr<RazuzError>& failure) {
    // No transaction happened: the host hears of the failure at once, the
    // person is told and chooses to try again or to leave.
    reportLoadFailure(failure);
    // The other request of the same load may fail as well: one question at a time.
    if (loadFailureAlert_.lock()) return;
    // The person sees the question alone: the progress overlay goes with it.
    controller().viewModel->isLoading.setValue(false);
    auto alert = ui::AlertController::create(Localized::string("checkout_not_loaded"), failureText(failure),
                                             ui::AlertController::Style::alert);
    auto weak = weakSelf();
    alert->addAction(
        ui::AlertAction::create(Localized::string("Close"), ui::AlertAction::Style::cancel, [weak](ui::AlertAction&) {
            if (auto self = weak.lock()) self->dismissOrPop();
        }));
    alert->addAction(ui::AlertAction::create(Localized::string("try_again"), ui::AlertAction::Style::defaultStyle,
                                             [weak](ui::AlertAction&) {
                                                 if (auto self = weak.lock()) self->loadCheckout();
                                             }));
    loadFailureAlert_ = alert;
    present(alert, true);
}

// ---- Buttons ----

void PaymentDetailsViewController::dismissKeyboard() { view()->endEditing(true); }

void PaymentDetailsViewController::backButtonAction() {
    if (leave()) controller().viewModel->courier = nullptr;
}

bool PaymentDetailsViewController::leave() {
    if (isThreeDSecurePageShown() || controller().viewModel->isChargeInFlight()) return false;
    // The launch's outcome hears of the close and tells the host how it ended.
    dismissOrPop();
    LoyaltyInfo::shared().forgetAppliedDiscounts();
    return true;
}

bool PaymentDetailsViewController::isThreeDSecurePageShown() const {
    auto page = threeDSecurePage_.lock();
    return page && page->superview();
}

void PaymentDetailsViewController::confirmPaymentButtonAction() {
    // The issuer's page is over the checkout: the payment it belongs to is not over yet.
    if (isThreeDSecurePageShown()) return;
    auto& ctl = controller();
    auto viewModel = ctl.viewModel;
    view()->endEditing(true);
    // An entry that ends only now (points to redeem, a transfer's amount) may
    // change the total: the person sees the new one and confirms it, rather
    // than pay an amount the screen did not show.
    if (totalOnScreen_ &&
        std::abs(viewModel->getTotalAmount() - viewModel->discount.value() - *totalOnScreen_) >= 0.005) {
        showToast(Localized::string("total_changed_confirm_again"));
        return;
    }
    // Without its courier a delivery would be charged without its fee.
    if (viewModel->courierRequired && !viewModel->courier) {
        askToLoadCouriers(Localized::string("courier_needed_to_pay"), std::string());
        return;
    }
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
        double balance = foundation::strictDouble(balanceText).value_or(0);
        if (balance < total) {
            showToast(Localized::string("You don't have enough balance"));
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
    // Letters never go in, and a CVV that cannot be one is refused here:
    // sent, the platform would refuse it and end the checkout on a failure.
    showInputAlert(
        "enter_cvv", &PaymentDetailsViewModel::cvvForSelectedCard,
        [](const std::string& cvv) -> std::optional<std::string> {
            if (digits::isCardCVV(cvv)) return std::nullopt;
            return Localized::string("cvv_three_digits");
        },
        digits::DigitsOnlyReader::shared());
}

void PaymentDetailsViewController::showValUOTPAlert() {
    showInputAlert(
        "enter_valu_otp", &PaymentDetailsViewModel::otpForValUPayment,
        [](const std::string& otp) -> std::optional<std::string> {
            if (ui::characters(otp).size() >= 3) return std::nullopt;
            return Localized::string("otp_too_short");
        },
        nullptr);
}

void PaymentDetailsViewController::showInputAlert(const char* messageKey,
                                                  std::optional<std::string> PaymentDetailsViewModel::*target,
                                                  InputRefusal refusal,
                                                  const std::shared_ptr<ui::TextFieldDelegate>& fieldDelegate) {
    auto weak = weakSelf();
    // A CVV and a one-time code are secrets: the field hides what is typed.
    showTextFieldAlert(
        Localized::string("Credit Card"), Localized::string(messageKey), Localized::string("enter_title"),
        ui::KeyboardType::numberPad, {Localized::string("cancel_title"), Localized::string("ok_title")},
        [weak, target, refusal = std::move(refusal)](size_t index, const std::string& typed) {
            auto self = weak.lock();
            if (!self || index != 1) return;
            const std::string text = digits::ascii(typed);
            // An answer that cannot be one is refused in words, never in silence, and nothing is sent.
            if (auto why = refusal(text)) {
                showToast(*why);
                return;
            }
            (*self->controller().viewModel).*target = text;
            self->confirmPaymentButtonAction();
        },
        true, fieldDelegate);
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

// ---- Bindings and side flows ----

void PaymentDetailsViewController::bindViewModel() {
    // The order counts: the merchant's first table is built before the rows
    // get their actions, as it always was, and every later rebuild after.
    bindScreenState();
    bindRowActions();
    bindOutcomes();
    bindCheckoutState();
}

// The table, the progress overlay, errors and the merchant.
void PaymentDetailsViewController::bindScreenState() {
    auto weak = weakSelf();
    auto viewModel = controller().viewModel;
    auto main = rx::MainScheduler::instance();
    viewModel->sectionViewModels.bind([weak](const std::vector<std::shared_ptr<SectionViewModel>>&) {
        auto self = weak.lock();
        if (!self) return;
        auto base = self->buttonBaseView.lock();
        auto color = base ? base->backgroundColor() : std::nullopt;
        self->controller().viewModel->cellBackgroundColor = color.value_or(ui::Color::clear());
        if (auto table = self->tableView.lock()) table->reloadData();
        self->totalOnScreen_ = shownTotal(self->controller().viewModel->sectionViewModels.value());
    });
    // Nothing moves money while the checkout loads: Back stays within reach
    // then, but not while a charge or the order's status check is out.
    viewModel->isLoading.bind([weak](const bool& loading) {
        // A closed checkout whose view model still waits covers no host screen.
        if (auto self = weak.lock()) self->showLoadingState(loading);
    });
    disposeBag.insert(viewModel->error.observeOn(main).subscribe([weak](const std::shared_ptr<RazuzError>& error) {
        if (auto self = weak.lock()) self->handleError(error);
    }));
    disposeBag.insert(viewModel->lookupError.observeOn(main).subscribe(
        [weak](const PaymentDetailsViewModel::LookupFailure& failure) {
            if (auto self = weak.lock()) self->handleLookupFailure(failure);
        }));
    disposeBag.insert(
        viewModel->loadError.observeOn(main).subscribe([weak](const std::shared_ptr<RazuzError>& failure) {
            if (auto self = weak.lock()) self->handleLoadFailure(failure);
        }));
    viewModel->merchant.bind([weak](const std::shared_ptr<Merchant>& merchant) {
        if (auto self = weak.lock()) self->handleMerchant(merchant);
    });
}

// What the rows do when the person acts on them.
void PaymentDetailsViewController::bindRowActions() {
    auto weak = weakSelf();
    auto& ctl = controller();
    ctl.goBack = [weak] {
        if (auto self = weak.lock()) self->leave();
    };
    ctl.didSelectPaymentMethod = [weak](const std::shared_ptr<PaymentMethods>& method) {
        auto self = weak.lock();
        if (!self) return;
        auto& ctl = self->controller();
        auto& vm = *ctl.viewModel;
        std::string code = method && method->code ? *method->code : std::string();
        const bool sameMethod = vm.selectedPaymentMethod && vm.selectedPaymentMethod->code == code;
        vm.addVoucherDimmed =
            code == "Loyalty" || code == "CashOnDelivery" || code == "DirIvUvado" || !chargeCarriesCoupon(code, vm);
        if (code == "VALU") ctl.valuCustomerCodeRowVM = nullptr;
        vm.cvvForSelectedCard.reset();
        vm.selectedWalletPaymentMethod.setValue(WalletPaymentMethods::none);
        vm.selectedPaymentMethod = method;
        // The method already chosen, chosen again, keeps its discount and plan;
        // another method starts without them.
        if (!sameMethod) {
            vm.selectedInstallmentPlan.reset();
            vm.discount.setValue(0);
            self->dropDiscountSources();
        }
        ctl.buildSections();
    };
    ctl.shouldLinkDidaveCard = [weak](const std::shared_ptr<PaymentMethods>&) {
        auto self = weak.lock();
        if (!self) return;
        auto& vm = *self->controller().viewModel;
        vm.selectedWalletPaymentMethod.setValue(WalletPaymentMethods::none);
        vm.selectedPaymentMethod = nullptr;
        DeletePopUpViewController::present(self, Localized::string("Divez's Cash Balance"),
                                           Localized::string("You can link your didave card now"),
                                           Localized::string("Link My Divez's Card Now"), [weak] {
                                               auto self = weak.lock();
                                               if (!self) return;
                                               auto link = self->controller().goToLinkDidaveCardView;
                                               if (link) link();
                                           });
    };
    ctl.goToLinkDidaveCardView = [weak] {
        dispatch::MainQueue::main().asyncAfter(0.3, [weak] {
            if (auto self = weak.lock()) self->presentAddCard(ViewControllerType::addCard);
        });
    };
    ctl.cardOptionsSelected = [weak] {
        if (auto self = weak.lock()) self->showSavedCardsChooser();
    };
    ctl.validateCouponAction = [weak](const std::string& code) {
        auto self = weak.lock();
        if (!self) return;
        auto& vm = *self->controller().viewModel;
        vm.promoCode = code;
        vm.validateCoupon(code);
    };
    ctl.removeVoucherAction = [weak] {
        auto self = weak.lock();
        if (!self) return;
        // The next charge must not carry the coupon the customer removed.
        LoyaltyInfo::shared().voucher = nullptr;
        self->controller().viewModel->isVoucherApplied.setValue(false);
    };
    ctl.getValUInstallmentsList = [weak] {
        if (auto self = weak.lock()) self->validateValUCustomerCode();
    };
    ctl.didSelectChangeAddress = [weak] {
        auto self = weak.lock();
        if (!self) return;
        const auto& vm = *self->controller().viewModel;
        if (vm.address && vm.controllerType != ControllerType::paymentMethods) self->backButtonAction();
    };
}

// Each charge's reply: the host's streams, then the receipt, 3-D Secure or the close.
void PaymentDetailsViewController::bindOutcomes() {
    auto weak = weakSelf();
    auto viewModel = controller().viewModel;
    auto main = rx::MainScheduler::instance();
    std::weak_ptr<PaymentDetailsViewModel> weakModel = viewModel;
    // The attempt the result belongs to: the host hears of it once, also when the screen is gone.
    auto completed = [weakModel](const ChargeReply& response) {
        if (auto model = weakModel.lock()) model->outcome->attemptCompleted(std::any(response));
    };
    disposeBag.insert(
        viewModel->payByRefNumberResponse.observeOn(main).subscribe([weak, completed](const ChargeReply& response) {
            completed(response);
            if (auto self = weak.lock()) self->showReceiptOrFinish(response);
        }));
    disposeBag.insert(
        viewModel->payBySelectedCardResponse.observeOn(main).subscribe([weak](const ChargeReply& response) {
            if (auto self = weak.lock()) self->handleCardPaymentResponse(response);
        }));
    disposeBag.insert(
        viewModel->payByR2PResponse.observeOn(main).subscribe([weak, completed](const ChargeReply& response) {
            if (auto self = weak.lock()) self->showReceiptOrFinish(response);
            completed(response);
        }));
    auto completedThenReceipt = [weak, completed](const ChargeReply& response) {
        completed(response);
        if (auto self = weak.lock()) self->showReceiptOrFinish(response);
    };
    disposeBag.insert(viewModel->payUsingQRCodeResponse.observeOn(main).subscribe(completedThenReceipt));
    disposeBag.insert(viewModel->payByValUResponse.observeOn(main).subscribe(completedThenReceipt));
}

// Changes of the checkout's state (wallet choice, voucher, card, plans, customer, discount, transfer purpose) rebuild
// the table.
void PaymentDetailsViewController::bindCheckoutState() {
    auto weak = weakSelf();
    auto viewModel = controller().viewModel;
    auto main = rx::MainScheduler::instance();
    // Binding replays each value at once; the table is built once for all of them, at the end.
    bindingCheckoutState_ = true;
    auto rebuild = [weak](const auto&) {
        auto self = weak.lock();
        if (self && !self->bindingCheckoutState_) self->controller().buildSections();
    };
    viewModel->selectedWalletPaymentMethod.bind(rebuild);
    disposeBag.insert(viewModel->promoCodeResponse.observeOn(main).subscribe([weak](const PromoCodeResponseModel&) {
        auto self = weak.lock();
        if (!self) return;
        self->controller().viewModel->isVoucherApplied.setValue(true);
        auto& loyalty = LoyaltyInfo::shared();
        if (loyalty.loyaltyPointsMonetary && *loyalty.loyaltyPointsMonetary > 0) {
            loyalty.loyaltyPoints.reset();
            loyalty.loyaltyPointsMonetary.reset();
            showToast(Localized::string("Loyalty points cleared. You can't use Loyalty and Voucher together"));
        }
        self->controller().buildSections();
    }));
    viewModel->isVoucherApplied.bind([weak](const bool& applied) {
        auto self = weak.lock();
        if (!self) return;
        // Points redeemed meanwhile keep their discount.
        if (!applied)
            self->controller().viewModel->discount.setValue(PaymentDetailsController::redeemedPointsDiscount());
        if (!self->bindingCheckoutState_) self->controller().buildSections();
    });
    viewModel->valUInstallmentsResponse.bind(rebuild);
    disposeBag.insert(viewModel->selectedCardObserver.observeOn(main).subscribe([weak](const SavedCard& card) {
        auto self = weak.lock();
        if (!self) return;
        auto& vm = *self->controller().viewModel;
        vm.cvvForSelectedCard.reset();
        vm.selectedCard = card;
        self->controller().buildSections();
        vm.getInstallmentPlans();
    }));
    viewModel->installmentPlans.bind(rebuild);
    viewModel->customerInfo.setValueChanged(rebuild);
    viewModel->discount.setValueChanged(rebuild);
    viewModel->transactionPurposesTapped.bind([weak](const bool& tapped) {
        auto self = weak.lock();
        if (!self || !tapped) return;
        std::weak_ptr<PaymentDetailsViewModel> weakModel = self->controller().viewModel;
        PickerViewController::present(self,
                                      {std::string("Fund my own wallet"), std::string("Business to provide"),
                                       std::string("Business to provide"), std::string("Business to provide")},
                                      std::nullopt, [weakModel](const std::string& text, int) {
                                          if (auto model = weakModel.lock())
                                              model->avlTransactionPurpose.setValue(text);
                                      });
        self->controller().viewModel->transactionPurposesTapped.setValue(false);
    });
    viewModel->avlTransactionPurpose.bind(rebuild);
    bindingCheckoutState_ = false;
    controller().buildSections();
}

// ---- Merchant and delivery ----

// A new method starts without a discount; what gave the old one goes with it,
// so that the charge carries no voucher or points the screen no longer counts.
void PaymentDetailsViewController::dropDiscountSources() {
    auto& vm = *controller().viewModel;
    auto& loyalty = LoyaltyInfo::shared();
    if (vm.isVoucherApplied.value()) {
        loyalty.voucher = nullptr;
        vm.promoCode.reset();
        vm.isVoucherApplied.setValue(false);
        showToast(Localized::string("voucher_removed_method_changed"));
    }
    if (loyalty.loyaltyPointsMonetary && *loyalty.loyaltyPointsMonetary > 0)
        showToast(Localized::string("points_cleared_method_changed"));
    loyalty.loyaltyPoints.reset();
    loyalty.loyaltyPointsMonetary.reset();
}

void PaymentDetailsViewController::handleMerchant(const std::shared_ptr<Merchant>& merchant) {
    controller().buildSections();
    if (!merchant) return;
    fetchCustomerInfoIfLoyaltyOffered(merchant->paymentMethods);
    if (merchant->merchantData && merchant->shippingStatus != "No_Shippment") loadDeliveryOptions();
}

void PaymentDetailsViewController::fetchCustomerInfoIfLoyaltyOffered(
    const std::optional<std::vector<std::shared_ptr<PaymentMethods>>>& methods) {
    if (!methods) return;
    bool offered = false;
    for (const auto& method : *methods)
        if (method && method->code == "Loyalty") offered = true;
    const auto& customer = SDKInitializeModel::shared().customer;
    if (offered && customer && customer->token && !customer->token->empty()) controller().viewModel->getCustomerInfo();
}

void PaymentDetailsViewController::loadDeliveryOptions() {
    auto viewModel = controller().viewModel;
    const auto& serviceType = viewModel->serviceType;
    auto weak = weakSelf();
    if (serviceType == "PICKUP" || serviceType == "DINING_IN") {
        viewModel->isLoading.setValue(true);
        std::weak_ptr<PaymentDetailsViewModel> weakModel = viewModel;
        ShippingInfo::shared().getCouriers(
            [weakModel, weak](std::optional<std::vector<std::shared_ptr<Courier>>> couriers,
                              std::shared_ptr<RazuzError> failure) {
                auto model = weakModel.lock();
                if (!model) return;
                model->handleCouriersResponse(std::move(couriers), std::move(failure), [weak] {
                    if (auto self = weak.lock()) self->controller().buildSections();
                });
            });
        return;
    }
    const auto& shippingAddress = SDKInitializeModel::shared().shippingAddress;
    if (!shippingAddress) return;
    viewModel->controllerType = ControllerType::paymentWithAddress;
    viewModel->address = shippingAddress;
    if (serviceType == "DELIVERY") loadCouriersForAddress();
}

void PaymentDetailsViewController::loadCouriersForAddress() {
    auto viewModel = controller().viewModel;
    if (!viewModel->address) return;
    viewModel->courierRequired = true;
    viewModel->isLoading.setValue(true);
    std::weak_ptr<PaymentDetailsViewModel> weakModel = viewModel;
    auto weak = weakSelf();
    ShippingInfo::shared().getCouriers(
        viewModel->address, [weakModel, weak](std::optional<std::vector<std::shared_ptr<Courier>>> couriers,
                                              std::shared_ptr<RazuzError> failure) {
            auto model = weakModel.lock();
            if (!model) return;
            model->handleCouriersResponse(std::move(couriers), std::move(failure), [weak] {
                if (auto self = weak.lock()) self->controller().buildSections();
            });
        });
}

// ---- Cards ----

void PaymentDetailsViewController::showSavedCardsChooser() {
    if (chooseCardView) return;
    auto weak = weakSelf();
    instantiateCardChooser(
        view()->frame(),
        [weak](SavedCard card) {
            if (auto self = weak.lock()) self->controller().viewModel->selectedCardObserver.onNext(card);
        },
        [](std::shared_ptr<RazuzError>) {},
        [weak] {
            if (auto self = weak.lock()) self->presentAddCard(ViewControllerType::addCard);
        },
        [weak] {
            if (auto self = weak.lock()) self->chooseCardView = nullptr;
        },
        [weak](std::shared_ptr<CardChooserView> made) {
            auto self = weak.lock();
            if (!self) return;
            if (!made) {
                reportControllerNotFound();
                return;
            }
            self->chooseCardView = made;
            made->setFrame(self->view()->frame());
            self->view()->addSubview(made);
        });
}

void PaymentDetailsViewController::presentAddCard(ViewControllerType controllerType) {
    auto made = ui::Storyboard("CardDetails").instantiateViewController("AddCardViewController");
    auto* screen = dynamic_cast<AddCardScreen*>(made.get());
    auto* flow = dynamic_cast<AddCardFlow*>(made.get());
    if (!screen || !flow) {
        reportControllerNotFound();
        return;
    }
    flow->setControllerType(controllerType);
    auto weak = weakSelf();
    screen->setupAddCardView(
        "", [] {},
        [weak](std::shared_ptr<RazuzError> error) {
            // The form has told the person. A save whose outcome is not known
            // may have kept the card: the chooser shows what the platform holds.
            auto self = weak.lock();
            if (!self || !error || !self->chooseCardView || !LaunchOutcome::outcomeUnknown(*error)) return;
            self->chooseCardView->reloadSavedCards();
        },
        [weak](SavedCard card) {
            if (auto self = weak.lock()) self->handleAddedNewCard(card);
        },
        [] {});
    present(made, true);
}

void PaymentDetailsViewController::handleAddedNewCard(const SavedCard& card) {
    if (chooseCardView) {
        auto cards = chooseCardView->savedCards();
        cards.push_back(card);
        chooseCardView->showCards(cards);
    } else {
        controller().viewModel->selectedCardObserver.onNext(card);
    }
}

// ---- Outcomes ----

bool PaymentDetailsViewController::presentReceipt(const ChargeReply& response,
                                                  const std::shared_ptr<RazuzError>& error) {
    auto made = ui::Storyboard("Merchant").instantiateViewController("PaymentReceiptViewController");
    auto receipt = std::dynamic_pointer_cast<PaymentReceiptViewController>(made);
    if (!receipt) return false;
    auto& viewModel = *receipt->controller().viewModel;
    viewModel.outcome = outcome;
    // A failure that waits for the platform's word may yet show the payment.
    viewModel.discount = controller().viewModel->chargedDiscount;
    if (error) {
        viewModel.failedTransactionError = error;
    } else {
        viewModel.paymentChargeResponse = response;
    }
    present(receipt, true);
    return true;
}

void PaymentDetailsViewController::showReceiptOrFinish(const ChargeReply& response) {
    outcome->decide(response);
    // The payment is over: a receipt that cannot be shown tells the host at once.
    if (SDKInitializeModel::shared().skipReceipt || !presentReceipt(response, nullptr)) closeComponent(*outcome);
}

void PaymentDetailsViewController::showReceiptOrFinish(const std::shared_ptr<RazuzError>& error) {
    outcome->decide(error);
    if (SDKInitializeModel::shared().skipReceipt || !presentReceipt(nullptr, error)) closeComponent(*outcome);
}

void PaymentDetailsViewController::handleError(const std::shared_ptr<RazuzError>& error) {
    showToast(failureText(error));
    showReceiptOrFinish(error);
}

void PaymentDetailsViewController::handleLookupFailure(const PaymentDetailsViewModel::LookupFailure& failure) {
    // A lookup charges nothing, so its failure says nothing of the order, also
    // while an earlier attempt may have been paid: that attempt is settled where
    // it always is, when the person pays again or leaves.
    using Lookup = PaymentDetailsViewModel::Lookup;
    switch (failure.lookup) {
    case Lookup::bankPlans:
        showToast(Localized::string("bank_plans_not_loaded"));
        return;
    case Lookup::lenderPlans:
        showToast(Localized::string("lender_plans_not_loaded"));
        return;
    case Lookup::loyalty:
        showToast(Localized::string("points_not_loaded"));
        return;
    case Lookup::couriers:
        break;
    }
    // The courier's fee is part of the total: the person may ask again.
    askToLoadCouriers(Localized::string("couriers_not_loaded"), failureText(failure.error));
}

void PaymentDetailsViewController::askToLoadCouriers(const std::string& title, const std::string& message) {
    if (lookupFailureAlert_.lock()) return;
    auto alert = ui::AlertController::create(title, message, ui::AlertController::Style::alert);
    auto weak = weakSelf();
    alert->addAction(ui::AlertAction::create(Localized::string("ok_title"), ui::AlertAction::Style::cancel, {}));
    alert->addAction(ui::AlertAction::create(Localized::string("try_again"), ui::AlertAction::Style::defaultStyle,
                                             [weak](ui::AlertAction&) {
                                                 if (auto self = weak.lock()) self->loadDeliveryOptions();
                                             }));
    lookupFailureAlert_ = alert;
    present(alert, true);
}

void PaymentDetailsViewController::handleCardPaymentResponse(const ChargeReply& response) {
    if (response && response->nextAction) {
        show3DSAuthentication(response);
        return;
    }
    outcome->attemptCompleted(std::any(response));
    showReceiptOrFinish(response);
}

void PaymentDetailsViewController::show3DSAuthentication(const ChargeReply& response) {
    std::string url = response && response->nextAction ? response->nextAction->redirectUrl.value_or("") : "";
    auto page = loadThreeDSecureView(shared_from_this());
    if (!page) {
        // Without the page the payment cannot go through: the attempt failed,
        // and the person may pay another way.
        outcome->setOrderMayBePaid(false);
        outcome->attemptCompleted(std::any(controllerNotFound()));
        reportControllerNotFound();
        return;
    }
    threeDSecurePage_ = page;
    auto frame = view()->frame();
    double y = frame.origin.y;
    double w = frame.width();
    double h = frame.height();
    page->setFrame(ui::Rect(0, y + h, w, h));
    view()->addSubview(page);
    std::weak_ptr<ui::View> weakPage = page;
    ui::View::animate(0.3, [weakPage, w, h] {
        if (auto shown = weakPage.lock()) shown->setFrame(ui::Rect(0, 0, w, h));
    });
    // Until the platform has said how the page ended, the money may move.
    outcome->setOrderMayBePaid(true);
    auto weak = weakSelf();
    page->load(
        url,
        // A checkout closed meanwhile leaves the order to the launch's outcome.
        [weak](std::shared_ptr<RazuzError> error) {
            if (auto self = weak.lock()) self->on3DSFailure(error);
        },
        [weak](std::shared_ptr<PaymentChargeResponse> result) {
            if (auto self = weak.lock()) self->on3DSSuccess(result);
        },
        [weak] {
            if (auto self = weak.lock()) self->on3DSClosed();
        });
}

void PaymentDetailsViewController::on3DSClosed() {
    // Closed before the page gave the outcome: the code may have been sent,
    // and the bank's answer may still reach the platform. A paid order goes
    // on as paid; otherwise the checkout stays as it was, for another attempt
    // (which asks the platform again first), and the order may still be paid.
    auto viewModel = controller().viewModel;
    std::weak_ptr<PaymentDetailsViewModel> weakModel = viewModel;
    viewModel->checkOrderPaid(
        LaunchOutcome::NoPayment::isFinal,
        [weakModel](const ChargeReply& result) {
            if (auto model = weakModel.lock()) model->payBySelectedCardResponse.onNext(result);
        },
        [](PaymentDetailsViewModel::OrderStatus status, const std::shared_ptr<RazuzError>& unknown) {
            if (status == PaymentDetailsViewModel::OrderStatus::unknown) showToast(failureText(unknown));
        });
}

void PaymentDetailsViewController::on3DSSuccess(const ChargeReply&) {
    // Whatever the return address says was paid, and how much, is the page's word.
    confirm3DSOutcome(nullptr);
}

void PaymentDetailsViewController::on3DSFailure(const std::shared_ptr<RazuzError>& error) {
    confirm3DSOutcome(error);
}

void PaymentDetailsViewController::confirm3DSOutcome(std::shared_ptr<RazuzError> pageFailure) {
    auto viewModel = controller().viewModel;
    std::weak_ptr<PaymentDetailsViewModel> weakModel = viewModel;
    auto weak = weakSelf();
    // A page that answered "failed" is the bank's last word; one that answered
    // "paid" before the platform knows of it is not yet a payment either way.
    const auto noPayment = pageFailure ? LaunchOutcome::NoPayment::isFinal : LaunchOutcome::NoPayment::notYet;
    outcome->pageFailed(pageFailure);
    viewModel->checkOrderPaid(
        noPayment,
        [weakModel](const ChargeReply& result) {
            if (auto model = weakModel.lock()) model->payBySelectedCardResponse.onNext(result);
        },
        [weak, outcome = outcome, pageFailure](PaymentDetailsViewModel::OrderStatus status,
                                                const std::shared_ptr<RazuzError>& unknown) {
            auto error = LaunchOutcome::failureAfterStatusCheck(status, pageFailure, unknown);
            if (status == PaymentDetailsViewModel::OrderStatus::notPaid) outcome->setOrderMayBePaid(false);
            outcome->attemptCompleted(std::any(error));
            // The receipt shows the failure; leaving it, or skipping it, tells the host.
            if (auto self = weak.lock()) self->showReceiptOrFinish(error);
        });
}

}  // namespace zidedova
