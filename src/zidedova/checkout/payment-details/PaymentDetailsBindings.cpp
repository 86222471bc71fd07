// The checkout screen's bindings to its view model and the side flows its
// rows start: points, vouchers, delivery options, saved cards, adding a card,
// the partner-card link, the transfer purpose and the change of address.

#include <any>

#include "zidedova/checkout/payment-details/PaymentDetailsViewController.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzSDKStatusCode.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/DeletePopUpViewController.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/PickerViewController.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

// Bound to the view model's loading flag: true shows the shared loader and false hides it. This
// function keeps no count, so a single false hides it however many true values came before.
void showLoading(const bool& loading) {
    if (loading) {
        Loader::shared().show();
    } else {
        Loader::shared().hide();
    }
}

// Publishes a controller-not-found error on the framework's shared error stream. It is used
// wherever a screen or view could not be made, so the host receives a failure rather than nothing
// happening.
void reportControllerNotFound() {
    FrameworkHelper::shared().error.onNext(std::make_shared<RazuzError>(
        rawValue(RazuzSDKStatusCode::contollerNotFound), std::string("Requested Controller Not Found"), std::nullopt));
}

}  // namespace

// Each view-model output and each controller callback is wired to this screen here. Every closure
// holds the screen only weakly and returns once it is gone, so the bindings never keep it alive.
// Stream subscriptions are observed on the main scheduler and go into disposeBag, so they last as
// long as the screen.
void PaymentDetailsViewController::bindViewModel() {
    auto weak = weakSelf();
    auto viewModel = controller().viewModel;
    auto& ctl = controller();
    auto main = rx::MainScheduler::instance();
    // Shared handler for outputs that only change what the rows show. It ignores the value and
    // rebuilds the sections from the view model's current state.
    auto rebuild = [weak](const auto&) {
        if (auto self = weak.lock()) self->controller().buildSections();
    };

    // Each new section list reloads the table. Before that, the rows take their background from
    // the button base view; with no view or no colour they are clear.
    viewModel->sectionViewModels.bind([weak](const std::vector<std::shared_ptr<SectionViewModel>>&) {
        auto self = weak.lock();
        if (!self) return;
        auto base = self->buttonBaseView.lock();
        auto color = base ? base->backgroundColor() : std::nullopt;
        self->controller().viewModel->cellBackgroundColor = color.value_or(ui::Color::clear());
        if (auto table = self->tableView.lock()) table->reloadData();
    });
    viewModel->isLoading.bind(showLoading);
    // Errors are handed to the screen on the main scheduler, and they are dropped once the screen
    // is gone.
    disposeBag.insert(viewModel->error.observeOn(main).subscribe([weak](const std::shared_ptr<RazuzError>& error) {
        if (auto self = weak.lock()) self->handleError(error);
    }));
    viewModel->merchant.bind([weak](const std::shared_ptr<Merchant>& merchant) {
        if (auto self = weak.lock()) self->handleMerchant(merchant);
    });
    // Leaving the screen clears the redeemed points and their money value, so
    // redeemedPointsDiscount reads 0 on the next checkout.
    ctl.goBack = [weak] {
        auto self = weak.lock();
        if (!self) return;
        auto& loyalty = LoyaltyInfo::shared();
        loyalty.loyaltyPoints.reset();
        loyalty.loyaltyPointsMonetary.reset();
        self->dismissOrPop();
    };
    // Switching method resets every piece of per-method state before the rebuild. A missing method
    // or code becomes an empty string, which matches no code below. Example: choosing Loyalty dims
    // the voucher field, while choosing PayUsingCC leaves it usable.
    ctl.didSelectPaymentMethod = [weak](const std::shared_ptr<PaymentMethods>& method) {
        auto self = weak.lock();
        if (!self) return;
        auto& ctl = self->controller();
        auto& vm = *ctl.viewModel;
        std::string code = method && method->code ? *method->code : std::string();
        vm.addVoucherDimmed = code == "Loyalty" || code == "CashOnDelivery" || code == "DirIvUvado";
        // A VALU choice drops the customer-code row, so that row starts afresh.
        if (code == "VALU") ctl.valuCustomerCodeRowVM = nullptr;
        vm.cvvForSelectedCard.reset();
        vm.selectedWalletPaymentMethod.setValue(WalletPaymentMethods::none);
        vm.selectedPaymentMethod = method;
        // The discount goes back to 0 even if points were redeemed before.
        vm.discount.setValue(0);
        ctl.buildSections();
    };
    // Nothing stays selected while the customer is asked to link the card. The confirm button
    // reads goToLinkDidaveCardView only when it is pressed, so the callback assigned at that
    // moment is the one that runs.
    ctl.shouldLinkDidaveCard = [weak](const std::shared_ptr<PaymentMethods>&) {
        auto self = weak.lock();
        if (!self) return;
        auto& vm = *self->controller().viewModel;
        vm.selectedWalletPaymentMethod.setValue(WalletPaymentMethods::none);
        vm.selectedPaymentMethod = nullptr;
        DeletePopUpViewController::present(self, std::string("Divez's Cash Balance"),
                                           std::string("You can link your didave card now"),
                                           std::string("Link My Divez's Card Now"), [weak] {
                                               auto self = weak.lock();
                                               if (!self) return;
                                               auto link = self->controller().goToLinkDidaveCardView;
                                               if (link) link();
                                           });
    };
    // The add-card screen is presented 0.3 seconds later on the main queue rather than from inside
    // the popup's callback.
    ctl.goToLinkDidaveCardView = [weak] {
        dispatch::MainQueue::main().asyncAfter(0.3, [weak] {
            if (auto self = weak.lock()) self->presentAddCard(ViewControllerType::addCard);
        });
    };
    viewModel->selectedWalletPaymentMethod.bind(rebuild);
    // Chooses the card option and opens the saved-cards chooser. That chooser then reports its
    // choice through selectedCardObserver.
    ctl.cardOptionsSelected = [weak] {
        if (auto self = weak.lock()) self->showSavedCardsChooser();
    };
    // Completion is announced to the host before the receipt step, with the reply wrapped in
    // std::any. The announcement is made even when the screen is already gone.
    disposeBag.insert(viewModel->payByRefNumberResponse.observeOn(main).subscribe([weak](const ChargeReply& response) {
        FrameworkHelper::shared().paymentCompleted.onNext(std::any(response));
        if (auto self = weak.lock()) self->showReceiptOrFinish(response);
    }));
    // The code is stored on the view model before validation starts, so the code being checked
    // stays known.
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
        // Setting false runs the isVoucherApplied binding below, which puts the points discount
        // back and rebuilds.
        self->controller().viewModel->isVoucherApplied.setValue(false);
    };
    // A valid coupon marks the voucher applied, and that binding rebuilds. Points and a voucher
    // cannot be used together, so any positive redeemed amount is dropped with a toast. The final
    // rebuild then shows the points section cleared.
    disposeBag.insert(viewModel->promoCodeResponse.observeOn(main).subscribe([weak](const PromoCodeResponseModel&) {
        auto self = weak.lock();
        if (!self) return;
        self->controller().viewModel->isVoucherApplied.setValue(true);
        auto& loyalty = LoyaltyInfo::shared();
        if (loyalty.loyaltyPointsMonetary && *loyalty.loyaltyPointsMonetary > 0) {
            loyalty.loyaltyPoints.reset();
            loyalty.loyaltyPointsMonetary.reset();
            showToast(std::string("Loyalty points cleared. You can't use Loyalty and Voucher together"));
        }
        self->controller().buildSections();
    }));
    // Example: removing a voucher while 50 is redeemed in points sets the discount to 50; with no
    // points it becomes 0.
    viewModel->isVoucherApplied.bind([weak](const bool& applied) {
        auto self = weak.lock();
        if (!self) return;
        // Points redeemed meanwhile keep their discount.
        if (!applied)
            self->controller().viewModel->discount.setValue(PaymentDetailsController::redeemedPointsDiscount());
        self->controller().buildSections();
    });
    viewModel->valUInstallmentsResponse.bind(rebuild);
    // A chosen card replaces the previous card and clears its CVV. Sections are rebuilt with the
    // new card before installment plans are requested. Their reply arrives through
    // installmentPlans and rebuilds again.
    disposeBag.insert(viewModel->selectedCardObserver.observeOn(main).subscribe([weak](const SavedCard& card) {
        auto self = weak.lock();
        if (!self) return;
        auto& vm = *self->controller().viewModel;
        vm.cvvForSelectedCard.reset();
        vm.selectedCard = card;
        self->controller().buildSections();
        vm.getInstallmentPlans();
    }));
    disposeBag.insert(
        viewModel->payBySelectedCardResponse.observeOn(main).subscribe([weak](const ChargeReply& response) {
            if (auto self = weak.lock()) self->handleCardPaymentResponse(response);
        }));
    viewModel->installmentPlans.bind(rebuild);
    // The receipt step runs before completion is announced here, while the QR-code and ValU
    // replies below use the opposite order.
    disposeBag.insert(viewModel->payByR2PResponse.observeOn(main).subscribe([weak](const ChargeReply& response) {
        if (auto self = weak.lock()) self->showReceiptOrFinish(response);
        FrameworkHelper::shared().paymentCompleted.onNext(std::any(response));
    }));
    // One handler serves both the QR-code reply and the ValU reply: it announces completion first
    // and then shows the receipt.
    auto completedThenReceipt = [weak](const ChargeReply& response) {
        FrameworkHelper::shared().paymentCompleted.onNext(std::any(response));
        if (auto self = weak.lock()) self->showReceiptOrFinish(response);
    };
    disposeBag.insert(viewModel->payUsingQRCodeResponse.observeOn(main).subscribe(completedThenReceipt));
    // Asking for the ValU plans first validates the customer code the customer entered.
    ctl.getValUInstallmentsList = [weak] {
        if (auto self = weak.lock()) self->validateValUCustomerCode();
    };
    disposeBag.insert(viewModel->payByValUResponse.observeOn(main).subscribe(completedThenReceipt));
    // Goes back only when an address is known and the screen is not in payment-methods-only mode.
    // That is the same condition under which buildSections shows the address row.
    ctl.didSelectChangeAddress = [weak] {
        auto self = weak.lock();
        if (!self) return;
        const auto& vm = *self->controller().viewModel;
        if (vm.address && vm.controllerType != ControllerType::paymentMethods) self->backButtonAction();
    };
    viewModel->customerInfo.setValueChanged(rebuild);
    viewModel->discount.setValueChanged(rebuild);
    // Only a true value opens the picker. The flag is set back to false right after presenting, so
    // the next tap is seen again; that false value stops at the guard. The picked text goes to
    // avlTransactionPurpose, whose binding rebuilds the sections.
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
}

// ---- Merchant and delivery ----

void PaymentDetailsViewController::handleMerchant(const std::shared_ptr<Merchant>& merchant) {
    // Sections are rebuilt even for a null merchant. Customer information and delivery options are
    // loaded only when a merchant exists.
    controller().buildSections();
    if (!merchant) return;
    fetchCustomerInfoIfLoyaltyOffered(merchant->paymentMethods);
    // Delivery options load only when merchant data exists and the shipping status is not
    // No_Shippment.
    if (merchant->merchantData && merchant->shippingStatus != "No_Shippment") loadDeliveryOptions();
}

// Customer information holds the loyalty account used by the points section. It is fetched only
// when some method has code Loyalty and the launch customer has a non-empty token. A missing
// method list does nothing.
void PaymentDetailsViewController::fetchCustomerInfoIfLoyaltyOffered(
    const std::optional<std::vector<std::shared_ptr<PaymentMethods>>>& methods) {
    if (!methods) return;
    bool offered = false;
    for (const auto& method : *methods)
        if (method && method->code == "Loyalty") offered = true;
    const auto& customer = SDKInitializeModel::shared().customer;
    if (offered && customer && customer->token && !customer->token->empty()) controller().viewModel->getCustomerInfo();
}

// Pickup and dining-in fetch couriers without an address and stop there. Every other service needs
// the launch shipping address: with none, nothing changes. With one, the screen switches to
// paymentWithAddress mode, and couriers are fetched for that address only for DELIVERY.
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
                // The reply is dropped if the view model is gone; otherwise the view model handles
                // it and then rebuilds through the screen.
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

// Needs an address on the view model and returns without loading if there is none. The reply is
// handled the same way as in loadDeliveryOptions.
void PaymentDetailsViewController::loadCouriersForAddress() {
    auto viewModel = controller().viewModel;
    if (!viewModel->address) return;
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
    // Only one chooser is open at a time. Its dismissal callback clears chooseCardView, so the
    // chooser can be opened again.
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
            // A chooser that could not be made is reported as a missing controller, and nothing is
            // shown.
            if (!made) {
                reportControllerNotFound();
                return;
            }
            self->chooseCardView = made;
            // The chooser covers the whole screen and is added on top of it.
            made->setFrame(self->view()->frame());
            self->view()->addSubview(made);
        });
}

// The storyboard's view controller must be both an AddCardScreen and an AddCardFlow. Otherwise the
// failure is reported and nothing is presented. Of the callbacks, only the one for an added card
// does anything.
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
        "", [] {}, [](std::shared_ptr<RazuzError>) {},
        [weak](SavedCard card) {
            if (auto self = weak.lock()) self->handleAddedNewCard(card);
        },
        [] {});
    present(made, true);
}

// When the chooser is open, the new card is added to the end of its list. Otherwise the new card
// becomes the selected card directly, which rebuilds the sections and fetches installment plans.
void PaymentDetailsViewController::handleAddedNewCard(const SavedCard& card) {
    if (chooseCardView) {
        auto cards = chooseCardView->savedCards();
        cards.push_back(card);
        chooseCardView->showCards(cards);
    } else {
        controller().viewModel->selectedCardObserver.onNext(card);
    }
}

}  // namespace zidedova
