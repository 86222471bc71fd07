#pragma once
// The checkout screen: the table of delivery, payment methods, points,
// voucher and totals that its controller builds, and the confirm button. It
// keeps no checkout state of its own (the view model does), binds the view
// model once while loading, and turns each payment's outcome into the host's
// callbacks, the 3-D Secure page or the receipt.
//
// Made from the storyboard "Merchant" (identifier
// "PaymentDetailsViewController") by the launches and by the address screens.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/checkout/payment-details/PaymentDetailsController.h"
#include "zidedova/checkout/payment-details/PaymentDetailsViewModel.h"
#include "zidedova/checkout/payment-details/PaymentInputPresenter.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/records/launch/Style.h"
#include "zidedova/ui-kit/AddressScreens.h"
#include "zidedova/ui-kit/BaseViewController.h"
#include "zidedova/ui-kit/CardScreens.h"
#include "zidedova/ui-kit/LaunchScreens.h"

namespace zidedova::ui {
class Button;
class Label;
class LayoutConstraint;
class TableView;
}  // namespace zidedova::ui

namespace zidedova {

class PaymentDetailsViewController : public BaseViewController,
                                     public PaymentDetailsScreen,
                                     public PaymentWithAddressScreen,
                                     public PaymentInputPresenter {
public:
    using ChargeReply = PaymentDetailsViewModel::ChargeReply;

    PaymentDetailsViewController();
    ~PaymentDetailsViewController() override;

    std::weak_ptr<ui::View> buttonBaseView;
    std::shared_ptr<ui::View> backgroundView;
    std::weak_ptr<ui::View> headerView;
    std::weak_ptr<ui::Button> backButton;
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::TableView> tableView;
    std::weak_ptr<ui::Button> confirmPaymentButton;
    std::weak_ptr<ui::View> checkOutView;
    std::weak_ptr<ui::LayoutConstraint> heightCheckoutView;
    rx::DisposeBag disposeBag;
    std::shared_ptr<CardChooserView> chooseCardView;
    std::optional<Style> style;

    // Made on first use together with a new view model.
    PaymentDetailsController& controller();

    void viewDidLoad() override;

    // The address screens hand over the delivery address before the screen loads.
    void attachOutcome(std::shared_ptr<LaunchOutcome> launchOutcome) override;
    // Closed (no longer presented): the launch's outcome takes over what it leaves open.
    void viewDidDisappear(bool animated) override;
    void setDeliveryAddress(std::shared_ptr<AddressList> address, std::shared_ptr<Courier> courier,
                            ControllerType controllerType) override;

    virtual void setupStyle();
    virtual void setupHeader();
    virtual void updateCheckoutHeaderVisibility();
    virtual void addCheckoutHeader();
    virtual void registerCells();
    virtual void bindViewModel();

    void dismissKeyboard();
    void backButtonAction();
    void confirmPaymentButtonAction();
    void showAlert(const std::string& paymentMethodCode) override;
    virtual void showCVVAlert();
    virtual void showValUOTPAlert();
    virtual void validateValUCustomerCode();

    // ---- Loading ----
    // Asks for what the checkout still lacks before it can take a payment.
    void loadCheckout();
    void handleLoadFailure(const std::shared_ptr<RazuzError>& failure);

    // ---- Outcomes ----
    void handleError(const std::shared_ptr<RazuzError>& error);
    // A lookup that failed charged nothing: the person is told what is
    // missing and what they can still do, and the checkout stays theirs.
    void handleLookupFailure(const PaymentDetailsViewModel::LookupFailure& failure);
    // Says why delivery options are missing and offers to load them again.
    void askToLoadCouriers(const std::string& title, const std::string& message);
    virtual void handleCardPaymentResponse(const ChargeReply& response);
    void show3DSAuthentication(const ChargeReply& response);
    void on3DSSuccess(const ChargeReply& response);
    void on3DSFailure(const std::shared_ptr<RazuzError>& error);
    void on3DSClosed();
    // The page's word on the payment (its return address, or a failure) is
    // the issuer's: the platform's status of the order decides. Paid goes on
    // as paid; otherwise the attempt ends with the page's failure, or with
    // the failure that nothing was charged, or that the outcome is unknown.
    void confirm3DSOutcome(std::shared_ptr<RazuzError> pageFailure);
    void showReceiptOrFinish(const ChargeReply& response);
    void showReceiptOrFinish(const std::shared_ptr<RazuzError>& error);

    // ---- Row actions and side flows ----
    void handleMerchant(const std::shared_ptr<Merchant>& merchant);
    void fetchCustomerInfoIfLoyaltyOffered(const std::optional<std::vector<std::shared_ptr<PaymentMethods>>>& methods);
    void loadDeliveryOptions();
    void loadCouriersForAddress();
    void showSavedCardsChooser();
    void presentAddCard(ViewControllerType controllerType);
    void handleAddedNewCard(const SavedCard& card);
    void dropDiscountSources();

private:
    std::weak_ptr<PaymentDetailsViewController> weakSelf();
    // Why an answer cannot be what was asked for, in words; nothing when it can.
    using InputRefusal = std::function<std::optional<std::string>(const std::string& answer)>;
    void showInputAlert(const char* messageKey, std::optional<std::string> PaymentDetailsViewModel::*target,
                        InputRefusal refusal, const std::shared_ptr<ui::TextFieldDelegate>& fieldDelegate);
    // The parts of bindViewModel, in the order it runs them.
    void bindScreenState();
    void bindRowActions();
    void bindOutcomes();
    void bindCheckoutState();
    // The receipt over this screen; false when its scene cannot be made.
    bool presentReceipt(const ChargeReply& response, const std::shared_ptr<RazuzError>& error);

    // While the 3-D Secure page is over the checkout, the checkout's own buttons do nothing.
    bool isThreeDSecurePageShown() const;

    // The progress overlay as `loading` says; Back stays within reach while
    // nothing moves money (no charge and no status check of the order out).
    void showLoadingState(bool loading);
    void checkoutLoadSettled();
    // Tells the launch, once, that the checkout will not be up.
    void reportLoadFailure(const std::shared_ptr<RazuzError>& failure);
    // The person leaves (Back, or a row's way back); false while a charge or
    // the order's status check is out, which may move money.
    bool leave();

    std::shared_ptr<PaymentDetailsController> controller_;
    std::weak_ptr<ThreeDSecureView> threeDSecurePage_;
    // The total line the table showed when it was last reloaded.
    std::optional<double> totalOnScreen_;
    bool merchantRequested_ = false;
    bool bindingCheckoutState_ = false;
    bool initialisationRequested_ = false;
    std::shared_ptr<LaunchOutcome> outcome;
    bool readyReported_ = false;
    bool loadFailureReported_ = false;
    std::weak_ptr<ui::ViewController> loadFailureAlert_;
    std::weak_ptr<ui::ViewController> lookupFailureAlert_;
};

}  // namespace zidedova
