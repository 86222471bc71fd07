// What the checkout screen does with each payment's outcome: the host's
// streams, the 3-D Secure page, then the receipt or the component's close.

#include <any>

#include "zidedova/checkout/payment-details/PaymentDetailsViewController.h"
#include "zidedova/checkout/receipt/PaymentReceiptViewController.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzSDKStatusCode.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

std::shared_ptr<RazuzError> controllerNotFound() {
    // The error carries the contollerNotFound status code and a fixed message, with no third
    // value.
    return std::make_shared<RazuzError>(rawValue(RazuzSDKStatusCode::contollerNotFound),
                                        std::string("Requested Controller Not Found"), std::nullopt);
}

void reportFailure(const std::shared_ptr<RazuzError>& error) {
    // A failure goes out twice: on the error stream and, wrapped in std::any, on paymentCompleted,
    // so listeners to either stream hear of it.
    auto& helper = FrameworkHelper::shared();
    helper.error.onNext(error);
    helper.paymentCompleted.onNext(std::any(error));
}

void closeComponent() {
    // The base controller is held weakly; if it is already gone, nothing is dismissed.
    if (auto base = FrameworkHelper::shared().baseController.lock()) base->dismiss(true);
}

}  // namespace

bool PaymentDetailsViewController::presentReceipt(const ChargeReply& response,
                                                  const std::shared_ptr<RazuzError>& error) {
    auto made = ui::Storyboard("Merchant").instantiateViewController("PaymentReceiptViewController");
    // If the storyboard scene is not a PaymentReceiptViewController, the cast gives null and false
    // is returned; callers then close the component.
    auto receipt = std::dynamic_pointer_cast<PaymentReceiptViewController>(made);
    if (!receipt) return false;
    auto& viewModel = *receipt->controller().viewModel;
    // Only one of the two fields is set: the error when there is one, otherwise the charge
    // response.
    if (error) {
        viewModel.failedTransactionError = error;
    } else {
        viewModel.paymentChargeResponse = response;
    }
    present(receipt, true);
    return true;
}

void PaymentDetailsViewController::showReceiptOrFinish(const ChargeReply& response) {
    if (SDKInitializeModel::shared().skipReceipt) {
        // With skipReceipt set, the host gets the response on the success stream, or an empty
        // std::any when the response is null, and the component closes without a receipt.
        FrameworkHelper::shared().success.onNext(response ? std::any(response) : std::any());
        closeComponent();
        return;
    }
    if (!presentReceipt(response, nullptr)) {
        // The payment is over but cannot be shown: the host hears why, and the
        // checkout closes rather than offering to pay again.
        FrameworkHelper::shared().error.onNext(controllerNotFound());
        closeComponent();
    }
}

void PaymentDetailsViewController::showReceiptOrFinish(const std::shared_ptr<RazuzError>& error) {
    if (SDKInitializeModel::shared().skipReceipt) {
        FrameworkHelper::shared().error.onNext(error);
        closeComponent();
        return;
    }
    if (!presentReceipt(nullptr, error)) {
        FrameworkHelper::shared().error.onNext(controllerNotFound());
        closeComponent();
    }
}

void PaymentDetailsViewController::handleError(const std::shared_ptr<RazuzError>& error) {
    // The toast shows the error's message, or nothing when the error is null; either way the
    // failure then goes on to the receipt or the close.
    showToast(error ? error->message : std::nullopt);
    showReceiptOrFinish(error);
}

void PaymentDetailsViewController::handleCardPaymentResponse(const ChargeReply& response) {
    // A reply with a next action needs 3-D Secure first. Any reply without one, a null reply
    // included, is sent as completed and ends the checkout.
    if (response && response->nextAction) {
        show3DSAuthentication(response);
        return;
    }
    FrameworkHelper::shared().paymentCompleted.onNext(std::any(response));
    showReceiptOrFinish(response);
}

void PaymentDetailsViewController::show3DSAuthentication(const ChargeReply& response) {
    // A missing reply, action or redirect URL leaves the URL empty, and the page is loaded with it
    // anyway.
    std::string url = response && response->nextAction ? response->nextAction->redirectUrl.value_or("") : "";
    auto page = loadThreeDSecureView(shared_from_this());
    if (!page) {
        // Without the page the payment can be neither finished nor reported otherwise.
        FrameworkHelper::shared().error.onNext(controllerNotFound());
        return;
    }
    auto frame = view()->frame();
    double y = frame.origin.y;
    double w = frame.width();
    double h = frame.height();
    // The page starts one view height below the view's origin, just off the bottom, and slides up
    // to 0 over 0.3 seconds. The animation holds the page weakly, so a page removed meanwhile is
    // not moved.
    page->setFrame(ui::Rect(0, y + h, w, h));
    view()->addSubview(page);
    std::weak_ptr<ui::View> weakPage = page;
    ui::View::animate(0.3, [weakPage, w, h] {
        if (auto shown = weakPage.lock()) shown->setFrame(ui::Rect(0, 0, w, h));
    });
    // The callbacks hold the screen weakly, so a success that arrives after the screen is gone is
    // dropped.
    auto weak = weakSelf();
    page->load(
        url,
        [weak](std::shared_ptr<RazuzError> error) {
            if (auto self = weak.lock()) {
                self->on3DSFailure(error);
            } else {
                // The host hears of the failure even when the checkout is gone.
                reportFailure(error);
            }
        },
        [weak](std::shared_ptr<PaymentChargeResponse> result) {
            if (auto self = weak.lock()) self->on3DSSuccess(result);
        },
        [] {});
}

void PaymentDetailsViewController::on3DSSuccess(const ChargeReply& response) {
    // Only a status code of 200 counts as paid. Any other reply shows its status description as a
    // toast and leaves the screen where it is.
    if (response && response->statusCode == 200) {
        FrameworkHelper::shared().paymentCompleted.onNext(std::any(response));
        showReceiptOrFinish(response);
        return;
    }
    showToast(response ? response->statusDescription : std::nullopt);
}

void PaymentDetailsViewController::on3DSFailure(const std::shared_ptr<RazuzError>& error) {
    reportFailure(error);
    // The host already has the error: skipping the receipt only closes the
    // component, so the error callback runs once.
    if (SDKInitializeModel::shared().skipReceipt) {
        closeComponent();
        return;
    }
    // When the receipt cannot be made, the component just closes; unlike showReceiptOrFinish, this
    // path sends no controllerNotFound error.
    if (!presentReceipt(nullptr, error)) closeComponent();
}

}  // namespace zidedova
