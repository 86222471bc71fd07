#include "zidedova/checkout/payment-details/PendingChargeOutcome.h"

#include <algorithm>
#include <any>
#include <vector>

#include "zidedova/checkout/payment-details/PaymentDetailsViewModel.h"
#include "zidedova/core/ErrorCode.h"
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

}  // namespace

void PendingChargeOutcome::keep(std::shared_ptr<PaymentDetailsViewModel> viewModel) {
    if (!viewModel) return;
    auto entry = std::make_shared<Entry>();
    entry->viewModel = viewModel;
    std::weak_ptr<Entry> weak = entry;
    auto succeeded = [weak](const PaymentDetailsViewModel::ChargeReply& reply) {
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
    };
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
    entries().push_back(std::move(entry));
}

size_t PendingChargeOutcome::count() { return entries().size(); }

}  // namespace zidedova
