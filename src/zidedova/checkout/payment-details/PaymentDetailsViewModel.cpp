#include "zidedova/checkout/payment-details/PaymentDetailsViewModel.h"

#include <any>
#include <cmath>

#include "zidedova/checkout/payment-details/CreditCardTableCellViewModel.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/TextInput.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/services/InstallmentPlansInfo.h"
#include "zidedova/services/PaymentInfo.h"
#include "zidedova/ui-kit/DigitEntry.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/RequestFailure.h"
#include "zidedova/ui-kit/TextInputTableViewCell.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

// Clamped to [minimum, maximum]; an inverted range still gives one answer:
// below the minimum the minimum, else above the maximum the maximum.
double percentagePart(std::optional<double> percentage, std::optional<double> minimum, std::optional<double> maximum,
                      double amount) {
    if (!percentage || !minimum || !maximum) return 0;
    double part = *percentage * amount / 100;
    if (part < *minimum) return *minimum;
    if (part > *maximum) return *maximum;
    return part;
}

std::string trimmed(const std::optional<std::string>& text) {
    return std::string(foundation::trimmingWhitespaceAndNewlines(text.value_or("")));
}

size_t characterCount(const std::string& text) { return ui::characters(text).size(); }

// The last `count` characters of `text` (all of it when shorter).
std::string lastCharacters(const std::string& text, size_t count) {
    auto all = ui::characters(text);
    std::string result;
    for (size_t i = all.size() > count ? all.size() - count : 0; i < all.size(); ++i) result += all[i];
    return result;
}

void toastKey(const char* key) { showToast(Localized::string(key)); }

// A lookup's completion: nothing once the view model is gone; else it ends
// the loading, publishes a failure on `lookupError` and stops there, or
// hands the reply on.
template <class OnReply>
auto lookupReply(std::weak_ptr<PaymentDetailsViewModel> model, PaymentDetailsViewModel::Lookup lookup,
                 OnReply onReply) {
    return [weak = std::move(model), lookup, onReply = std::move(onReply)](auto reply,
                                                                          std::shared_ptr<RazuzError> failure) {
        auto self = weak.lock();
        if (!self) return;
        self->isLoading.setValue(false);
        if (failure) {
            self->lookupError.onNext({lookup, std::move(failure)});
            return;
        }
        onReply(*self, std::move(reply));
    };
}

}  // namespace

bool PaymentDetailsViewModel::paysByTypedCard() { return SDKInitializeModel::shared().paymentWithCardToken == false; }

bool PaymentDetailsViewModel::cardChargedByToken() const {
    // Unless the launch asks for a typed card, the card charged is one picked
    // from the saved cards: it has no number to send, only its token.
    return !paysByTypedCard();
}

std::shared_ptr<PaymentDetailsViewModel> PaymentDetailsViewModel::create() {
    return std::shared_ptr<PaymentDetailsViewModel>(new PaymentDetailsViewModel());
}

PaymentDetailsViewModel::PaymentDetailsViewModel()
    : authCaptureModePayment(RazuzSDKConfigurationManager::shared().authCaptureModePayment),
      enable3Ds(RazuzSDKConfigurationManager::shared().enable3Ds) {
    const auto& launchMerchant = SDKInitializeModel::shared().merchant;
    if (launchMerchant) serviceType = launchMerchant->serviceType;
}

PaymentDetailsViewModel::~PaymentDetailsViewModel() = default;

// ---- Amounts ----

double PaymentDetailsViewModel::itemsSubtotal() {
    auto& state = SDKInitializeModel::shared();
    if (avlMode) {
        state.chargeItems =
            ChargeItemList{std::make_shared<ChargeItemsParamsModel>("item_AVL", std::string(), avlAmount, 1)};
    }
    return orderSum(state.chargeItems);
}

double PaymentDetailsViewModel::itemsTax() {
    // The one beneficiary-wallet item carries no tax.
    if (avlMode) return 0;
    double taxes = 0;
    if (const auto& items = SDKInitializeModel::shared().chargeItems) {
        for (const auto& item : *items) {
            if (!item) continue;
            taxes += item->tax.value_or(0) * static_cast<double>(item->quantity);
            if (item->addons) {
                for (const auto& addon : *item->addons)
                    if (addon) taxes += addon->tax.value_or(0);
            }
        }
    }
    return taxes;
}

double PaymentDetailsViewModel::chargeAmount() {
    double subtotal = itemsSubtotal();
    return subtotal + itemsTax();
}

std::vector<InstallmentPlansData> PaymentDetailsViewModel::offeredInstallmentPlans() {
    const double amount = chargeAmount();
    std::vector<InstallmentPlansData> offered;
    for (const auto& entry : installmentPlans.value()) {
        const auto& plan = entry.installmentPlan;
        if (plan && plan->minAmount && amount < *plan->minAmount) continue;
        if (plan && plan->maxAmount && amount > *plan->maxAmount) continue;
        offered.push_back(entry);
    }
    return offered;
}

double PaymentDetailsViewModel::calculateFees(std::optional<double> amount) {
    if (avlMode) return SDKInitializeModel::shared().avlFees.value_or(0);
    auto charged = feeMethod();
    if (!amount || !charged) return 0;
    const auto& method = *charged;
    if (!method.paymentMethodExtraFees) {
        return method.fixedFees.value_or(0) +
               percentagePart(method.percentageFees, method.minPercentageFees, method.maxPercentageFees, *amount);
    }
    for (const auto& tier : *method.paymentMethodExtraFees) {
        if (tier.feesTypeLookup != "CAF" || !tier.minTierAmount || !tier.maxTierAmount) continue;
        if (*tier.minTierAmount <= *amount && *amount <= *tier.maxTierAmount) {
            return tier.fixedFees.value_or(0) +
                   percentagePart(tier.percentageFees, tier.minPercentageFees, tier.maxPercentageFees, *amount);
        }
    }
    return 0;
}

std::shared_ptr<PaymentMethods> PaymentDetailsViewModel::feeMethod() const {
    // A card paid in bank installments is charged as the merchant's
    // installment method, with its fees: the person sees those.
    bool byPlan = selectedPaymentMethod && selectedPaymentMethod->code == "PayUsingCC" &&
                  isMerchantSupportsInstallments && selectedInstallmentPlan && selectedInstallmentPlan->id.value_or(0) >= 1;
    if (byPlan && merchantInfo && merchantInfo->paymentMethods) {
        for (const auto& method : *merchantInfo->paymentMethods)
            if (method && method->code == "Installment") return method;
    }
    return selectedPaymentMethod;
}

double PaymentDetailsViewModel::feeInCents(double amount) {
    // The fee is money as the fee line shows it, so that the lines add up to the total.
    return foundation::strictDouble(foundation::format2f(calculateFees(amount))).value_or(0);
}

double PaymentDetailsViewModel::getTotalAmount() {
    double subtotal = itemsSubtotal();
    double fees = feeInCents(subtotal);
    double taxes = itemsTax();
    double shippingFee = 0;
    double deliveryTax = 0;
    if (courier && courier->deliveryDataModelObjects && !courier->deliveryDataModelObjects->empty()) {
        if (const auto& delivery = courier->deliveryDataModelObjects->front()) {
            shippingFee = delivery->shippingFees.value_or(0);
            deliveryTax = delivery->tax.value_or(0);
        }
    }
    return (taxes + deliveryTax) + ((subtotal + fees) + shippingFee);
}

// ---- Loading ----

void PaymentDetailsViewModel::getCustomerInfo() {
    auto& loyalty = LoyaltyInfo::shared();
    if (loyalty.customerInfo) {
        customerInfo.setValue(*loyalty.customerInfo);
        return;
    }
    isLoading.setValue(true);
    loyalty.getCustomerAuthData(lookupReply(
        weak_from_this(), Lookup::loyalty, [](PaymentDetailsViewModel& model, std::optional<CustomerLoyaltyInfo> reply) {
            auto record = reply.value_or(CustomerLoyaltyInfo());
            model.customerInfo.setValue(record);
            LoyaltyInfo::shared().customerInfo = std::move(record);
        }));
}

void PaymentDetailsViewModel::handleMerchantInfoResponse(std::shared_ptr<Merchant> reply,
                                                         std::shared_ptr<RazuzError> failure) {
    isLoading.setValue(false);
    if (failure) {
        loadError.onNext(failure);
        return;
    }
    if (!reply) return;
    merchantLoaded = true;
    merchantInfo = reply;
    // Without this no plan request would ever run: decided before the screen sees the merchant.
    isMerchantSupportsInstallments = false;
    if (reply->paymentMethods) {
        for (const auto& method : *reply->paymentMethods)
            if (method && method->code == "Installment") isMerchantSupportsInstallments = true;
    }
    merchant.setValue(std::move(reply));
}

void PaymentDetailsViewModel::handleInitPaymentResponse(std::optional<std::string> /*result*/,
                                                        std::shared_ptr<RazuzError> failure) {
    isLoading.setValue(false);
    if (failure) {
        loadError.onNext(failure);
        return;
    }
    paymentInitialised = true;
}

void PaymentDetailsViewModel::handleCouriersResponse(std::optional<std::vector<std::shared_ptr<Courier>>> couriers,
                                                     std::shared_ptr<RazuzError> failure, std::function<void()> then) {
    isLoading.setValue(false);
    if (failure) {
        lookupError.onNext({Lookup::couriers, std::move(failure)});
        return;
    }
    if (!couriers) return;
    courier = couriers->empty() ? nullptr : couriers->front();
    if (then) then();
}

// ---- Coupons and plans ----

void PaymentDetailsViewModel::validateCoupon(const std::string& coupon) {
    // Nothing to check: the person is told, and nothing is sent.
    if (foundation::trimmingWhitespaceAndNewlines(coupon).empty()) {
        toastKey("voucher_code_empty");
        return;
    }
    isLoading.setValue(true);
    double amount = chargeAmount();
    std::weak_ptr<PaymentDetailsViewModel> weak = weak_from_this();
    PaymentInfo::shared().checkPromoCode(
        coupon, couponPartnerId, amount,
        [weak, coupon, amount](PromoCodeResponseModel reply, std::shared_ptr<RazuzError> failure) {
            auto self = weak.lock();
            if (!self) return;
            self->isLoading.setValue(false);
            if (failure) {
                // The checkout goes on without a discount. The platform's
                // refusal says why; any other failure means the code was
                // not checked at all.
                showToast(refusedByPlatform(*failure) ? failureText(failure)
                                                      : Localized::string("voucher_not_checked"));
                return;
            }
            LoyaltyInfo::shared().voucher = std::make_shared<PromoCodeParams>(coupon, couponPartnerId, amount);
            self->discount.setValue(reply.discountAmount.value_or(0));
            self->promoCodeResponse.onNext(reply);
        });
}

void PaymentDetailsViewModel::getValUInstallmentPlans(const std::string& valuCustomerCode) {
    isLoading.setValue(true);
    PaymentInfo::shared().fetchValUInstallments(
        valuCustomerCode, chargeAmount(),
        lookupReply(weak_from_this(), Lookup::lenderPlans,
                    [](PaymentDetailsViewModel& model, std::shared_ptr<valUInstallmentsPlans> plans) {
                        if (plans) model.valUInstallmentsResponse.setValue(std::move(plans));
                    }));
}

void PaymentDetailsViewModel::getInstallmentPlans() {
    if (!isMerchantSupportsInstallments) return;
    isLoading.setValue(true);
    auto& holder = InstallmentPlansInfo::shared();
    if (holder.plansData && !holder.plansData->empty()) {
        isLoading.setValue(false);
        installmentPlans.setValue(*holder.plansData);
        return;
    }
    holder.fetchInstallmentPlans(lookupReply(
        weak_from_this(), Lookup::bankPlans,
        [](PaymentDetailsViewModel& model, std::optional<std::vector<InstallmentPlansData>> plans) {
            if (plans) model.installmentPlans.setValue(std::move(*plans));
        }));
}

// ---- Confirmation and charges ----

// ---- Confirmation ----

void PaymentDetailsViewModel::confirmPayment(const std::shared_ptr<TextInputCellViewModel>& mobileNumberRow,
                                             const std::shared_ptr<TextInputCellViewModel>& valuCustomerCodeRow,
                                             std::optional<std::string> cvv, std::optional<std::string> otp,
                                             const std::shared_ptr<CreditCardTableCellViewModel>& cardRow,
                                             const std::shared_ptr<PaymentInputPresenter>& presenter) {
    // A second tap before the first charge's reply must not pay twice.
    if (chargeInFlight_) return;
    // The platform may hold an earlier attempt of this order that nobody was
    // told of: it is asked before anything is charged.
    if (outcome->orderMayBePaid()) {
        std::weak_ptr<PaymentDetailsViewModel> weak = weak_from_this();
        std::weak_ptr<TextInputCellViewModel> mobile = mobileNumberRow;
        std::weak_ptr<TextInputCellViewModel> customerCode = valuCustomerCodeRow;
        std::weak_ptr<CreditCardTableCellViewModel> card = cardRow;
        std::weak_ptr<PaymentInputPresenter> asker = presenter;
        checkOrderPaid(
            LaunchOutcome::NoPayment::isFinal,
            [weak](const ChargeReply& result) {
                if (auto self = weak.lock()) self->payBySelectedCardResponse.onNext(result);
            },
            [weak, mobile, customerCode, card, asker, cvv = std::move(cvv), otp = std::move(otp)](
                OrderStatus status, const std::shared_ptr<RazuzError>& unknown) {
                auto self = weak.lock();
                if (!self) return;
                if (status == OrderStatus::unknown) {
                    showToast(failureText(unknown));
                    return;
                }
                // Should the earlier attempt still go through, the platform
                // refuses to take the order twice and the new charge asks again.
                self->outcome->setOrderMayBePaid(false);
                self->confirmPayment(mobile.lock(), customerCode.lock(), cvv, otp, card.lock(), asker.lock());
            });
        return;
    }

    std::string code = selectedPaymentMethod ? selectedPaymentMethod->code.value_or("") : "";
    if (code.empty()) {
        toastKey("select_payment_method");
        return;
    }
    // A partner card is charged as a saved card whatever method is selected.
    if (selectedCard && selectedCard->brand == "Vuvuva Zedo") {
        payWithSelectedCard(*selectedCard, std::string(), 0, enable3Ds);
        return;
    }
    if (code == "DirIvUvado") {
        dirIvUvado();
    } else if (code == "PayUsingCC") {
        payWithCardBranch(cardRow, cvv, presenter);
    } else if (code == "MWALLET") {
        switch (selectedWalletPaymentMethod.value()) {
        case WalletPaymentMethods::none:
            toastKey("please_choose_suitable_epayment");
            break;
        case WalletPaymentMethods::notification:
            if (!mobileNumberRow || trimmed(mobileNumberRow->inputValue).empty()) {
                toastKey("please_enter_mobile_number");
            } else {
                payWithWalletRequestToPay(*mobileNumberRow->inputValue);
            }
            break;
        case WalletPaymentMethods::scanQR:
            payWithWalletQRCode();
            break;
        }
    } else if (code == "VALU") {
        if (!valuCustomerCodeRow || trimmed(valuCustomerCodeRow->inputValue).empty() || !selectedValUInstallmentPlan) {
            toastKey("enter_valuCustomerCode");
        } else if (!otp || characterCount(*otp) < 3) {
            if (presenter) presenter->showAlert("VALU");
        } else {
            // Every attempt asks for a fresh one-time code.
            otpForValUPayment.reset();
            payWithValU(trimmed(valuCustomerCodeRow->inputValue), trimmed(otp));
        }
    } else if (code == "Installment") {
        getInstallmentPlans();
    } else if (code == "Loyalty") {
        payWithLoyalty();
    } else if (code == "CashOnDelivery") {
        payCashOnDelivery();
    } else if (code == "CashAccount") {
        payWithCashAccount();
    }
}

void PaymentDetailsViewModel::payWithCardBranch(const std::shared_ptr<CreditCardTableCellViewModel>& cardRow,
                                                const std::optional<std::string>& cvv,
                                                const std::shared_ptr<PaymentInputPresenter>& presenter) {
    if (paysByTypedCard()) {
        selectedCard = validateCardFields(cardRow);
        if (selectedCard) chargedCardRow_ = cardRow;
        // A typed card that was turned down has shown why.
        if (!selectedCard && cardRow) return;
    }
    if (!selectedCard) {
        // No card to charge, and no typed one was turned down: the person is told, not left waiting.
        toastKey("select_card_for_payment");
        return;
    }
    const SavedCard card = *selectedCard;
    if (avlMode) {
        payAVL(card, avlSenderName, avlTransactionPurpose.value());
        return;
    }
    if (!card.lastFourDigits || card.lastFourDigits->empty()) {
        toastKey("select_card_for_payment");
        return;
    }
    const int64_t planId =
        isMerchantSupportsInstallments && selectedInstallmentPlan ? selectedInstallmentPlan->id.value_or(0) : 0;
    if (!cardChargedByToken()) {
        // The typed card's own CVV travels with it.
        payWithCard(card, planId, enable3Ds);
        return;
    }
    // A saved card goes with the CVV the person gives when asked, whether or
    // not the customer has a token and whatever the merchant's installments.
    // One that cannot be a CVV is asked for again, never sent.
    std::string cvvText = cvv.value_or("");
    if (!digits::isCardCVV(cvvText)) {
        if (presenter) presenter->showAlert("PayUsingCC");
        return;
    }
    payWithSelectedCard(card, cvvText, planId, enable3Ds);
}

std::optional<SavedCard> PaymentDetailsViewModel::validateCardFields(
    const std::shared_ptr<CreditCardTableCellViewModel>& cardRow) {
    if (!cardRow) return std::nullopt;
    std::string number;
    for (const auto& character : ui::characters(trimmed(cardRow->cardNumber))) {
        if (!trimmed(character).empty()) number += character;
    }
    std::string month = trimmed(cardRow->month);
    std::string year = trimmed(cardRow->year);
    std::string cvv = trimmed(cardRow->cvv);
    const char* failure = nullptr;
    if (characterCount(number) < 16) {
        failure = "invalidCardNumber";
    } else if (characterCount(month) != 2) {
        failure = "invalidMonth";
    } else if (characterCount(year) != 2) {
        failure = "invalidYear";
    } else if (characterCount(cvv) <= 2) {
        failure = "invalidCVV";
    }
    if (failure) {
        toastKey(failure);
        return std::nullopt;
    }
    SavedCard card;
    card.brand = std::string();
    card.creationDate = 0;
    card.lastFourDigits = lastCharacters(number, 4);
    card.cardNumber = number;
    card.cardExpiryMonth = month;
    card.cardExpiryYear = year;
    card.cvv = cvv;
    return card;
}

// ---- Charges ----

PaymentDetailsViewModel::ChargeHandler PaymentDetailsViewModel::beginCharge(
    rx::PublishSubject<ChargeReply> PaymentDetailsViewModel::*success, bool clearsLoyaltyCache) {
    if (chargeInFlight_ || !outcome->mayCharge()) return {};
    chargeInFlight_ = true;
    isLoading.setValue(true);
    chargedDiscount = discount.value();
    outcome->chargeSent(platformAmount());
    const auto& loyalty = LoyaltyInfo::shared();
    if (loyalty.loyaltyPoints.value_or(0) > 0 || loyalty.loyaltyPointsMonetary.value_or(0) > 0) {
        // Paid with points, the balance the loyalty screens keep is out of
        // date: the next one to show it asks the platform again.
        outcome->whenPaid([] { LoyaltyInfo::shared().customerInfo.reset(); });
    }
    std::weak_ptr<PaymentDetailsViewModel> weak = weak_from_this();
    return [weak, success, clearsLoyaltyCache, outcome = outcome](ChargeReply reply,
                                                                  std::shared_ptr<RazuzError> failure) {
        outcome->chargeAnswered();
        auto self = weak.lock();
        if (self) {
            self->chargeInFlight_ = false;
            self->isLoading.setValue(false);
            self->forgetCardSecrets();
        }
        // The checkout is gone: nothing shows the outcome, the launch's outcome decides it alone.
        if (!self || !outcome->checkoutOpen()) {
            outcome->chargeRepliedWithoutCheckout(std::move(reply), std::move(failure));
            return;
        }
        auto paid = [weak, success, clearsLoyaltyCache](const ChargeReply& result) {
            auto self = weak.lock();
            if (!result || !self) return;
            ((*self).*success).onNext(result);
            if (clearsLoyaltyCache) LoyaltyInfo::shared().customerInfo.reset();
        };
        // Every failed attempt: the host's `paymentCompleted` first, then the
        // checkout's end with the failure (the receipt, or `error` at once).
        auto failed = [weak, outcome](const std::shared_ptr<RazuzError>& error) {
            outcome->attemptCompleted(error);
            if (auto self = weak.lock()) self->error.onNext(error);
        };
        if (!failure && reply && outcome->answersCharge(*reply)) {
            // The platform's own answer: the checkout tells it (a page it
            // asks for may move money again, from when it is shown).
            outcome->setOrderMayBePaid(false);
            paid(reply);
            return;
        }
        // A refusal in the platform's own form: nothing was charged.
        if (failure && !LaunchOutcome::refusedAsAlreadyPaid(*failure) && !LaunchOutcome::outcomeUnknown(*failure)) {
            outcome->setOrderMayBePaid(false);
            failed(failure);
            return;
        }
        // A reply that is not the platform's answer to this charge (another
        // order, another amount, no status), a refusal as already paid (an
        // earlier attempt went through, its outcome lost), a reply lost or
        // not the platform's: nothing final is said before the platform's
        // status of the order, and paid is reported as paid. After a lost
        // reply the charge may still reach the platform: its "no payment" is
        // "not yet".
        const bool refused = failure && LaunchOutcome::refusedAsAlreadyPaid(*failure);
        self->checkOrderPaid(
            refused ? LaunchOutcome::NoPayment::isFinal : LaunchOutcome::NoPayment::notYet, paid,
            [failed, failure, refused, outcome](OrderStatus status, const std::shared_ptr<RazuzError>& unknown) {
                if (status == OrderStatus::notPaid) outcome->setOrderMayBePaid(false);
                failed(LaunchOutcome::failureAfterStatusCheck(status, refused ? failure : nullptr, unknown));
            });
    };
}

double PaymentDetailsViewModel::platformAmount() {
    // A transfer's fee is the host's own: the platform takes the transfer alone.
    const double hostFee = avlMode ? feeInCents(itemsSubtotal()) : 0;
    return getTotalAmount() - discount.value() - hostFee;
}

void PaymentDetailsViewModel::checkOrderPaid(LaunchOutcome::NoPayment noPayment,
                                             std::function<void(ChargeReply)> paid, OtherwiseHandler otherwise) {
    chargeInFlight_ = true;
    isLoading.setValue(true);
    std::weak_ptr<PaymentDetailsViewModel> weak = weak_from_this();
    auto done = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->chargeInFlight_ = false;
        self->isLoading.setValue(false);
    };
    outcome->askOrderStatus(
        noPayment,
        [done, paid = std::move(paid)](ChargeReply record) {
            done();
            paid(std::move(record));
        },
        [done, otherwise = std::move(otherwise)](OrderStatus status, std::shared_ptr<RazuzError> unknown) {
            done();
            otherwise(status, std::move(unknown));
        },
        weak);
}

void PaymentDetailsViewModel::forgetCardSecrets() {
    cvvForSelectedCard.reset();
    otpForValUPayment.reset();
    if (selectedCard) {
        selectedCard->cardNumber.reset();
        selectedCard->cvv.reset();
    }
    if (auto row = chargedCardRow_.lock()) row->forgetCVV();
    chargedCardRow_.reset();
}

void PaymentDetailsViewModel::dirIvUvado() {
    auto handler = beginCharge(&PaymentDetailsViewModel::payByRefNumberResponse);
    if (!handler) return;
    PaymentInfo::shared().payByRefNumber(chargeAmount(), address, 1, std::move(handler));
}

void PaymentDetailsViewModel::payWithWalletRequestToPay(const std::string& mobileNumber) {
    auto handler = beginCharge(&PaymentDetailsViewModel::payByR2PResponse);
    if (!handler) return;
    PaymentInfo::shared().payByWallet(mobileNumber, chargeAmount(), address, std::move(handler));
}

void PaymentDetailsViewModel::payWithWalletQRCode() {
    auto handler = beginCharge(&PaymentDetailsViewModel::payUsingQRCodeResponse);
    if (!handler) return;
    PaymentInfo::shared().payByWalletQRCode(chargeAmount(), address, std::move(handler));
}

void PaymentDetailsViewModel::payWithValU(const std::string& valuCustomerCode, const std::string& otp) {
    auto handler = beginCharge(&PaymentDetailsViewModel::payByValUResponse);
    if (!handler) return;
    PaymentInfo::shared().payByValU(valuCustomerCode, valUInstallmentsResponse.value(), selectedValUInstallmentPlan,
                                    otp, chargeAmount(), address, std::move(handler));
}

void PaymentDetailsViewModel::payWithLoyalty() {
    auto handler = beginCharge(&PaymentDetailsViewModel::payBySelectedCardResponse, true);
    if (!handler) return;
    PaymentInfo::shared().payWithLoyalty(chargeAmount(), address, std::move(handler));
}

void PaymentDetailsViewModel::payCashOnDelivery() {
    auto handler = beginCharge(&PaymentDetailsViewModel::payBySelectedCardResponse, true);
    if (!handler) return;
    PaymentInfo::shared().payCashOnDelivery(chargeAmount(), address, std::move(handler));
}

void PaymentDetailsViewModel::payWithCashAccount() {
    auto handler = beginCharge(&PaymentDetailsViewModel::payBySelectedCardResponse, true);
    if (!handler) return;
    PaymentInfo::shared().payWithCashAccount(chargeAmount(), address, std::move(handler));
}

void PaymentDetailsViewModel::payWithSelectedCard(const SavedCard& card, std::optional<std::string> cvv,
                                                  int64_t installmentPlanId, bool withEnable3Ds) {
    auto handler = beginCharge(&PaymentDetailsViewModel::payBySelectedCardResponse);
    if (!handler) return;
    PaymentInfo::shared().payWithSelectedCard(card, cvv.value_or(""), installmentPlanId, chargeAmount(), withEnable3Ds,
                                              address, std::move(handler));
}

void PaymentDetailsViewModel::payWithCard(const SavedCard& card, int64_t installmentPlanId, bool withEnable3Ds) {
    auto handler = beginCharge(&PaymentDetailsViewModel::payBySelectedCardResponse);
    if (!handler) return;
    PaymentInfo::shared().chargePayment(card, installmentPlanId, withEnable3Ds, chargeAmount(), address,
                                        std::move(handler));
}

void PaymentDetailsViewModel::payAVL(const SavedCard& card, const std::string& senderName,
                                     const std::string& transactionPurpose) {
    // An amount left empty, unreadable, under a cent or too large reaches here as 0: nothing is sent.
    if (!(avlAmount > 0)) {
        showToast(avlAmountRefusal.empty() ? Localized::string("enter_transfer_amount") : avlAmountRefusal);
        return;
    }
    auto handler = beginCharge(&PaymentDetailsViewModel::payBySelectedCardResponse);
    if (!handler) return;
    const auto& state = SDKInitializeModel::shared();
    PaymentInfo::shared().payWithAVL(card, enable3Ds, chargeAmount(), senderName, transactionPurpose,
                                     state.beneficiaryName, state.beneficiaryWalletNumber, std::move(handler));
}

}  // namespace zidedova
