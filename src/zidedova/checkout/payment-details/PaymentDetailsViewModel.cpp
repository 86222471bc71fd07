#include "zidedova/checkout/payment-details/PaymentDetailsViewModel.h"

#include <any>

#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/services/InstallmentPlansInfo.h"
#include "zidedova/services/PaymentInfo.h"
#include "zidedova/ui-kit/Localized.h"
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

}  // namespace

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

double PaymentDetailsViewModel::calculateFees(std::optional<double> amount) {
    if (avlMode) return SDKInitializeModel::shared().avlFees.value_or(0);
    if (!amount || !selectedPaymentMethod) return 0;
    const auto& method = *selectedPaymentMethod;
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

double PaymentDetailsViewModel::getTotalAmount() {
    double subtotal = itemsSubtotal();
    double fees = calculateFees(subtotal);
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
    std::weak_ptr<PaymentDetailsViewModel> weak = weak_from_this();
    loyalty.getCustomerAuthData([weak](std::optional<CustomerLoyaltyInfo> reply, std::shared_ptr<RazuzError> failure) {
        auto self = weak.lock();
        if (!self) return;
        self->isLoading.setValue(false);
        if (failure) {
            self->error.onNext(failure);
            return;
        }
        auto record = reply.value_or(CustomerLoyaltyInfo());
        self->customerInfo.setValue(record);
        LoyaltyInfo::shared().customerInfo = std::move(record);
    });
}

void PaymentDetailsViewModel::handleMerchantInfoResponse(std::shared_ptr<Merchant> reply,
                                                         std::shared_ptr<RazuzError> failure) {
    isLoading.setValue(false);
    if (failure) {
        error.onNext(failure);
        return;
    }
    if (!reply) return;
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
    if (failure) error.onNext(failure);
}

void PaymentDetailsViewModel::handleCouriersResponse(std::optional<std::vector<std::shared_ptr<Courier>>> couriers,
                                                     std::shared_ptr<RazuzError> failure, std::function<void()> then) {
    isLoading.setValue(false);
    if (failure) {
        error.onNext(failure);
        return;
    }
    if (!couriers) return;
    courier = couriers->empty() ? nullptr : couriers->front();
    if (then) then();
}

// ---- Coupons and plans ----

void PaymentDetailsViewModel::validateCoupon(const std::string& coupon) {
    isLoading.setValue(true);
    double subtotal = itemsSubtotal();
    std::weak_ptr<PaymentDetailsViewModel> weak = weak_from_this();
    PaymentInfo::shared().checkPromoCode(
        coupon, couponPartnerId, subtotal,
        [weak, coupon, subtotal](PromoCodeResponseModel reply, std::shared_ptr<RazuzError> failure) {
            auto self = weak.lock();
            if (!self) return;
            self->isLoading.setValue(false);
            if (failure) {
                // Only the server's words reach the customer; the checkout goes on without a discount.
                showToast(failure->message);
                return;
            }
            LoyaltyInfo::shared().voucher = std::make_shared<PromoCodeParams>(coupon, couponPartnerId, subtotal);
            self->discount.setValue(reply.discountAmount.value_or(0));
            self->promoCodeResponse.onNext(reply);
        });
}

void PaymentDetailsViewModel::getValUInstallmentPlans(const std::string& valuCustomerCode) {
    isLoading.setValue(true);
    double subtotal = itemsSubtotal();
    std::weak_ptr<PaymentDetailsViewModel> weak = weak_from_this();
    PaymentInfo::shared().fetchValUInstallments(
        valuCustomerCode, subtotal,
        [weak](std::shared_ptr<valUInstallmentsPlans> plans, std::shared_ptr<RazuzError> failure) {
            auto self = weak.lock();
            if (!self) return;
            self->isLoading.setValue(false);
            if (failure) {
                self->error.onNext(failure);
                return;
            }
            if (plans) self->valUInstallmentsResponse.setValue(std::move(plans));
        });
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
    std::weak_ptr<PaymentDetailsViewModel> weak = weak_from_this();
    holder.fetchInstallmentPlans(
        [weak](std::optional<std::vector<InstallmentPlansData>> plans, std::shared_ptr<RazuzError> failure) {
            auto self = weak.lock();
            if (!self) return;
            self->isLoading.setValue(false);
            if (failure) {
                self->error.onNext(failure);
                return;
            }
            if (plans) self->installmentPlans.setValue(std::move(*plans));
        });
}

}  // namespace zidedova
