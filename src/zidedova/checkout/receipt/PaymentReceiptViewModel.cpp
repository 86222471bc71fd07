/*
 * Runs the receipt's two outside calls. One is the request-to-pay check with the payment service,
 * reported through isLoading, error and verifyR2P. The other is the platform's confirmation of a
 * pending failure, which overwrites the shown outcome. Both callbacks hold the view model weakly,
 * so an answer that arrives after the receipt is gone does nothing.
 */
#include "zidedova/checkout/receipt/PaymentReceiptViewModel.h"

#include "zidedova/services/PaymentInfo.h"

namespace zidedova {

void PaymentReceiptViewModel::verifyR2PPayment(std::optional<std::string> orderRefNum) {
    isLoading.setValue(true);
    std::weak_ptr<PaymentReceiptViewModel> weakSelf = weak_from_this();
    PaymentInfo::shared().verifyPaymentStatus(std::move(orderRefNum), 1,
                                              [weakSelf](ChargeReply reply, std::shared_ptr<RazuzError> failure) {
                                                  // A receipt that has been closed has already handed its outcome to
                                                  // the host.
                                                  auto self = weakSelf.lock();
                                                  if (!self) return;
                                                  // Loading is cleared before either subject fires, so
                                                  // subscribers already see it off when they get the
                                                  // reply or the error.
                                                  self->isLoading.setValue(false);
                                                  if (failure) {
                                                      self->error.onNext(failure);
                                                      return;
                                                  }
                                                  self->verifyR2P.onNext(reply);
                                              });
}

void PaymentReceiptViewModel::confirmWithPlatform(std::function<void()> answered) {
    // Returns without running answered when nothing is waiting: no failure is shown, or the
    // outcome is not waiting for the platform.
    if (!failedTransactionError || !outcome->awaitsPlatformWord()) return;
    confirming = true;
    std::weak_ptr<PaymentReceiptViewModel> weakSelf = weak_from_this();
    outcome->confirmDecidedEnd([weakSelf, answered = std::move(answered)] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->confirming = false;
        self->paymentChargeResponse = self->outcome->decidedReply();
        // A decided reply replaces the failure. The error is cleared only when a reply exists;
        // otherwise the decided error is shown.
        self->failedTransactionError = self->paymentChargeResponse ? nullptr : self->outcome->decidedError();
        if (answered) answered();
    });
}

}  // namespace zidedova
