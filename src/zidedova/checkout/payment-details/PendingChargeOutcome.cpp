#include "zidedova/checkout/payment-details/PendingChargeOutcome.h"

#include <algorithm>
#include <any>
#include <vector>

#include "zidedova/checkout/payment-details/PaymentDetailsViewModel.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/SharedState.h"

namespace zidedova {

namespace {

struct Entry {
    std::shared_ptr<PaymentDetailsViewModel> viewModel;
    rx::DisposeBag bag;
    bool settled = false;
};

std::vector<std::shared_ptr<Entry>>& entries() {
    static std::vector<std::shared_ptr<Entry>> kept;
    static const bool registered = SharedStateRegistry::add("PendingChargeOutcome", [] { kept.clear(); });
    (void)registered;
    return kept;
}

// Lets go of the entry after the delivery that settled it has returned.
void release(const std::shared_ptr<Entry>& entry) {
    entry->settled = true;
    std::weak_ptr<Entry> weak = entry;
    runOnMainQueue([weak] {
        auto& kept = entries();
        kept.erase(
            std::remove_if(kept.begin(), kept.end(), [&](const std::shared_ptr<Entry>& e) { return e == weak.lock(); }),
            kept.end());
    });
}

std::shared_ptr<RazuzError> unfinishedPayment() {
    return std::make_shared<RazuzError>(rawValue(ErrorCode::failed),
                                        std::string("The payment was not completed: the checkout was closed "
                                                    "before its authentication"),
                                        std::nullopt);
}

// A kept checkout's view model, counted until its outcome is told.
std::shared_ptr<Entry> keepEntry(std::shared_ptr<PaymentDetailsViewModel> viewModel) {
    auto entry = std::make_shared<Entry>();
    entry->viewModel = std::move(viewModel);
    entries().push_back(entry);
    return entry;
}

// The charge's result, or the platform's record of the paid order: told once.
void tellResult(const std::weak_ptr<Entry>& weak, const PaymentDetailsViewModel::ChargeReply& reply) {
    auto held = weak.lock();
    if (!held || held->settled) return;
    release(held);
    auto& report = *held->viewModel->attemptReport;
    if (reply && reply->nextAction) {
        report.fail(unfinishedPayment());
        return;
    }
    report.paymentCompleted(std::any(reply));
    report.success(std::any(reply));
}

// Between two questions about a closed checkout's order.
constexpr double kPauseBetweenChecks = 3;

// Asks about the entry's order until the platform says it is paid or `deadline` (on the queue's clock) has passed.
void askUntilKnown(const std::weak_ptr<Entry>& weak, double deadline) {
    auto held = weak.lock();
    if (!held || held->settled) return;
    held->viewModel->checkOrderPaid(
        [weak](const PaymentDetailsViewModel::ChargeReply& reply) { tellResult(weak, reply); },
        [weak, deadline](PaymentDetailsViewModel::OrderStatus, const std::shared_ptr<RazuzError>& unknown) {
            auto entry = weak.lock();
            if (!entry || entry->settled) return;
            // Not found paid yet: the issuer's page or the charge may still be going through.
            auto& queue = dispatch::MainQueue::main();
            if (queue.clock().now() + kPauseBetweenChecks < deadline) {
                queue.asyncAfter(kPauseBetweenChecks, [weak, deadline] { askUntilKnown(weak, deadline); });
                return;
            }
            release(entry);
            entry->viewModel->attemptReport->fail(unknown ? unknown
                                                          : PaymentDetailsViewModel::paymentOutcomeUnknownError());
        });
}

}  // namespace

void PendingChargeOutcome::resolve(std::shared_ptr<PaymentDetailsViewModel> viewModel) {
    if (!viewModel) return;
    std::weak_ptr<Entry> weak = keepEntry(std::move(viewModel));
    auto& queue = dispatch::MainQueue::main();
    const double deadline = queue.clock().now() + RazuzSDKConfigurationManager::shared().statusCheckBound();
    // From the queue's next turn, as every outcome reaches the host.
    queue.async([weak, deadline] { askUntilKnown(weak, deadline); });
}

void PendingChargeOutcome::keep(std::shared_ptr<PaymentDetailsViewModel> viewModel) {
    if (!viewModel) return;
    auto entry = keepEntry(viewModel);
    std::weak_ptr<Entry> weak = entry;
    auto succeeded = [weak](const PaymentDetailsViewModel::ChargeReply& reply) { tellResult(weak, reply); };
    for (auto* stream :
         {&viewModel->payByRefNumberResponse, &viewModel->payBySelectedCardResponse, &viewModel->payByR2PResponse,
          &viewModel->payUsingQRCodeResponse, &viewModel->payByValUResponse}) {
        entry->bag.insert(stream->subscribe(succeeded));
    }
    entry->bag.insert(viewModel->error.subscribe([weak](const std::shared_ptr<RazuzError>& failure) {
        auto held = weak.lock();
        // Only the charge's own failure ends the wait, not one of another request.
        if (!held || held->settled || held->viewModel->isChargeInFlight()) return;
        release(held);
        held->viewModel->attemptReport->error(failure);
    }));
}

size_t PendingChargeOutcome::count() { return entries().size(); }

}  // namespace zidedova
