#pragma once
// The receipt's state: the outcome it shows, its sections, and the check of a
// wallet request-to-pay with the server.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/ui-kit/LaunchOutcome.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/SectionViewModel.h"

namespace zidedova {

class PaymentReceiptViewModel : public std::enable_shared_from_this<PaymentReceiptViewModel> {
public:
    using ChargeReply = std::shared_ptr<PaymentChargeResponse>;

    Observable<bool> isLoading{false};  // true while a verification call runs
    Observable<std::vector<std::shared_ptr<SectionViewModel>>> sectionViewModels;
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;  // a failed verification
    rx::PublishSubject<ChargeReply> verifyR2P;              // the reply of a verification

    // The outcome shown; the presenter sets one of them before the screen loads.
    ChargeReply paymentChargeResponse;
    // The platform's record of the order once a verification found it paid:
    // what the host is handed on Done instead of the request's reply.
    ChargeReply verifiedPayment;
    std::shared_ptr<RazuzError> failedTransactionError;
    // The failure shown waits for the platform's word on the order, which is
    // being asked: the receipt shows the payment as being confirmed.
    bool confirming = false;
    // What the checkout took off the order for this payment (a coupon or
    // redeemed points); the charge's reply does not say.
    double discount = 0;
    // The launch's outcome, whose decided end the receipt shows; Done tells it.
    // The presenter hands over its launch's.
    std::shared_ptr<LaunchOutcome> outcome = LaunchOutcome::detached();

    // Asks the server whether the request-to-pay of that order has been paid.
    // The reply goes to `verifyR2P`, a failure to `error`. Neither is an
    // outcome of the payment for the host: the person may ask again.
    void verifyR2PPayment(std::optional<std::string> orderRefNum);
    // When the failure shown waits for the platform's word, asks for it
    // (`confirming` meanwhile); its word then becomes the outcome shown, and
    // `answered` runs.
    void confirmWithPlatform(std::function<void()> answered);
};

}  // namespace zidedova
