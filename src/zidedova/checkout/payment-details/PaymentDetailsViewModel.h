#pragma once
// The whole state of one checkout and the decisions made on it: the
// merchant's methods and fees, the customer's loyalty record and choices, the
// totals, the confirmation that turns a choice into exactly one charge, the
// coupon and installment-plan requests, and one result stream per kind of
// charge. The payment-details screen creates it, writes the customer's choices
// into it, binds its observables and streams, and calls it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/checkout/payment-details/PaymentInputPresenter.h"
#include "zidedova/core/ControllerType.h"
#include "zidedova/core/PaymentConstants.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/platform/ui/Color.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Courier.h"
#include "zidedova/records/checkout/InstallmentPlansData.h"
#include "zidedova/records/checkout/valUInstallmentsPlans.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"
#include "zidedova/records/responses/Merchant.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/records/responses/PaymentMethods.h"
#include "zidedova/records/responses/PromoCodeResponseModel.h"
#include "zidedova/ui-kit/BaseViewModel.h"
#include "zidedova/ui-kit/LaunchOutcome.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/SectionViewModel.h"

namespace zidedova {

class CreditCardTableCellViewModel;
class TextInputCellViewModel;

class PaymentDetailsViewModel : public BaseViewModel, public std::enable_shared_from_this<PaymentDetailsViewModel> {
public:
    using ChargeReply = std::shared_ptr<PaymentChargeResponse>;

    // Reads the launch state (service type) and the configuration (capture and
    // 3-D Secure options): both must be in place before the checkout is made.
    static std::shared_ptr<PaymentDetailsViewModel> create();
    // The launch asks for a typed card: card payments charge the card typed
    // into the card-entry row, whether or not the customer has a token.
    static bool paysByTypedCard();
    // A card payment is charged by the picked saved card's token (after its
    // CVV), unless the launch asks for a typed card: then by the typed card's
    // number, expiry and CVV.
    bool cardChargedByToken() const;
    ~PaymentDetailsViewModel() override;

    // ---- State ----
    Observable<bool> isLoading{false};
    Observable<std::vector<std::shared_ptr<SectionViewModel>>> sectionViewModels;
    // A failed charge: the attempt's end.
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    // A failure of what the checkout needs before anything can be paid (the
    // merchant's data, the payment's initialisation): no transaction failed.
    rx::PublishSubject<std::shared_ptr<RazuzError>> loadError;
    // The lookups made while the person chooses how to pay.
    enum class Lookup { bankPlans, lenderPlans, couriers, loyalty };
    struct LookupFailure {
        Lookup lookup;
        std::shared_ptr<RazuzError> error;
    };
    // A lookup that failed: it charged nothing, and the checkout goes on
    // without what it would have brought.
    rx::PublishSubject<LookupFailure> lookupError;
    Observable<std::shared_ptr<Merchant>> merchant{std::make_shared<Merchant>()};
    std::shared_ptr<Merchant> merchantInfo = std::make_shared<Merchant>();
    std::optional<SavedCard> selectedCard;
    std::shared_ptr<PaymentMethods> selectedPaymentMethod;
    Observable<WalletPaymentMethods> selectedWalletPaymentMethod{WalletPaymentMethods::none};
    Observable<CustomerLoyaltyInfo> customerInfo;
    // Set when the merchant arrives: one of its methods has the code "Installment".
    bool isMerchantSupportsInstallments = false;
    std::optional<InstallmentPlans> selectedInstallmentPlan;
    std::optional<std::string> cvvForSelectedCard;
    std::optional<std::string> otpForValUPayment;
    bool avlMode = false;
    double avlAmount = 0;          // whole cents; 0 while the typed amount is no transfer
    std::string avlAmountRefusal;  // why it is none, as the person reads it
    std::string avlSenderName;
    Observable<std::string> avlTransactionPurpose;
    bool anonymousMode = false;
    Observable<bool> transactionPurposesTapped{false};
    std::optional<std::string> serviceType;  // "PICKUP", "DELIVERY" or "DINING_IN"
    Observable<double> discount{0};
    Observable<bool> isVoucherApplied{false};
    bool addVoucherDimmed = false;
    bool loyaltyPointsDimmed = false;
    rx::PublishSubject<SavedCard> selectedCardObserver;
    const bool authCaptureModePayment;
    bool enable3Ds;
    rx::PublishSubject<ChargeReply> payByRefNumberResponse;
    rx::PublishSubject<ChargeReply> payByLoyaltyResponse;  // nothing is sent on it
    // Card, beneficiary-wallet, loyalty, cash-on-delivery and cash-account results.
    rx::PublishSubject<ChargeReply> payBySelectedCardResponse;
    Observable<std::vector<InstallmentPlansData>> installmentPlans;
    rx::PublishSubject<ChargeReply> payByR2PResponse;
    rx::PublishSubject<ChargeReply> payUsingQRCodeResponse;
    rx::PublishSubject<PromoCodeResponseModel> promoCodeResponse;
    std::optional<std::string> promoCode;
    Observable<std::shared_ptr<valUInstallmentsPlans>> valUInstallmentsResponse{
        std::make_shared<valUInstallmentsPlans>()};
    std::optional<TenureList> selectedValUInstallmentPlan;
    rx::PublishSubject<ChargeReply> payByValUResponse;
    rx::DisposeBag disposable;
    std::shared_ptr<AddressList> address;  // sent with every charge but the beneficiary-wallet one
    std::shared_ptr<Courier> courier;      // its first delivery entry adds shipping fee and tax to the total
    // A delivery to an address is paid with its courier's fee: none is paid without a courier.
    bool courierRequired = false;
    std::optional<ControllerType> controllerType = ControllerType::paymentMethods;
    ui::Color cellBackgroundColor = ui::Color::clear();
    // The launch's outcome, which the checkout reports each attempt to; the
    // screen hands over its launch's, else the checkout tells nobody.
    std::shared_ptr<LaunchOutcome> outcome = LaunchOutcome::detached();
    // What the last charge sent took off the order (a coupon or redeemed
    // points), as the screen showed it at Confirm: the receipt shows it too.
    double chargedDiscount = 0;

    // ---- Amounts ----
    // Price × quantity of the launch items plus each add-on's price once per
    // item; in beneficiary-wallet mode the items first become the one
    // "item_AVL" item of `avlAmount`.
    double itemsSubtotal();
    // Each item's tax times its quantity plus each add-on's tax once per item.
    double itemsTax();
    // What every charge, coupon check and plan is for: the items with their
    // tax, so that what is charged is the total the person read.
    double chargeAmount();
    // The bank plans whose smallest and largest amounts hold `chargeAmount()`:
    // the only ones offered, since the bank refuses any other.
    std::vector<InstallmentPlansData> offeredInstallmentPlans();
    // The fee the selected method adds to `amount`.
    double calculateFees(std::optional<double> amount);
    // The method whose fees the charge pays: the selected one, or the
    // merchant's installment method when a card is paid by a bank plan.
    std::shared_ptr<PaymentMethods> feeMethod() const;
    // `calculateFees(amount)` in whole cents, as the fee line shows it.
    double feeInCents(double amount);
    // Items, fee, item taxes and the courier's fee and tax: what the customer sees.
    double getTotalAmount();

    // ---- Loading ----
    // What has arrived of what the checkout needs before it can take a payment.
    bool merchantLoaded = false;
    bool paymentInitialised = false;
    // The customer's loyalty record, from the shared cache or the server.
    void getCustomerInfo();
    void handleMerchantInfoResponse(std::shared_ptr<Merchant> merchant, std::shared_ptr<RazuzError> error);
    void handleInitPaymentResponse(std::optional<std::string> result, std::shared_ptr<RazuzError> error);
    void handleCouriersResponse(std::optional<std::vector<std::shared_ptr<Courier>>> couriers,
                                std::shared_ptr<RazuzError> error, std::function<void()> then);

    // ---- Confirmation ----
    // The confirm button. Dispatches on the selected method's code; asks
    // `presenter` for a missing CVV or one-time code; ignored while a charge of
    // this view model is waiting for its reply.
    void confirmPayment(const std::shared_ptr<TextInputCellViewModel>& mobileNumberRow,
                        const std::shared_ptr<TextInputCellViewModel>& valuCustomerCodeRow,
                        std::optional<std::string> cvv, std::optional<std::string> otp,
                        const std::shared_ptr<CreditCardTableCellViewModel>& cardRow,
                        const std::shared_ptr<PaymentInputPresenter>& presenter);
    // Whether a charge has been sent and its reply has not arrived yet (or
    // the platform is being asked whether the order was paid).
    bool isChargeInFlight() const { return chargeInFlight_; }

    using OrderStatus = LaunchOutcome::OrderStatus;
    using OtherwiseHandler = LaunchOutcome::OtherwiseHandler;
    // Asks the platform whether this checkout's order (the launch's merchant
    // reference number) has been paid (LaunchOutcome::askOrderStatus).
    // Meanwhile the checkout is loading and takes no confirmation.
    void checkOrderPaid(LaunchOutcome::NoPayment noPayment, std::function<void(ChargeReply)> paid,
                        OtherwiseHandler otherwise);
    // What the charge asks the platform to take: the total the person
    // confirms, less what the platform does not charge (a transfer's host fee).
    double platformAmount();

    // The charges. Each sends `chargeAmount()` and reports on its result
    // stream or on `error` (and, for some, to the host).
    void dirIvUvado();
    void payWithWalletRequestToPay(const std::string& mobileNumber);
    void payWithWalletQRCode();
    void payWithValU(const std::string& valuCustomerCode, const std::string& otp);
    void payWithLoyalty();
    void payCashOnDelivery();
    void payWithCashAccount();
    void payWithSelectedCard(const SavedCard& card, std::optional<std::string> cvv, int64_t installmentPlanId,
                             bool enable3Ds);
    void payWithCard(const SavedCard& card, int64_t installmentPlanId, bool enable3Ds);
    void payAVL(const SavedCard& card, const std::string& senderName, const std::string& transactionPurpose);

    // The typed card, when its lengths are acceptable; else a toast of the
    // first failing check and none.
    std::optional<SavedCard> validateCardFields(const std::shared_ptr<CreditCardTableCellViewModel>& cardRow);

    // ---- Coupons and plans ----
    void validateCoupon(const std::string& coupon);
    void getValUInstallmentPlans(const std::string& valuCustomerCode);
    // Only for a merchant with installments: from the shared cache when it
    // holds plans, else from the server.
    void getInstallmentPlans();

    static constexpr const char* couponPartnerId = "646849";

private:
    PaymentDetailsViewModel();

    using ChargeHandler = std::function<void(ChargeReply, std::shared_ptr<RazuzError>)>;
    // Marks a charge in flight and shows loading; the handler it returns ends
    // both, forgets the charge's secrets, then publishes the success on
    // `success` (clearing the shared loyalty record when asked) or reports the
    // failure: to the host's `paymentCompleted` first, then on `error`. A
    // reply that does not answer this charge, a failure that leaves the
    // outcome unknown, or a refusal as already paid, is first put to the
    // platform's status check; a reply that arrives once the checkout is gone
    // goes to the launch's outcome alone. Empty while another charge is in
    // flight, or when the launch may not charge (its checkout gone, its end
    // decided): nothing is sent then.
    ChargeHandler beginCharge(rx::PublishSubject<ChargeReply> PaymentDetailsViewModel::*success,
                              bool clearsLoyaltyCache = false);
    void payWithCardBranch(const std::shared_ptr<CreditCardTableCellViewModel>& cardRow,
                           const std::optional<std::string>& cvv,
                           const std::shared_ptr<PaymentInputPresenter>& presenter);
    void forgetCardSecrets();

    bool chargeInFlight_ = false;
    std::weak_ptr<CreditCardTableCellViewModel> chargedCardRow_;
};

}  // namespace zidedova
