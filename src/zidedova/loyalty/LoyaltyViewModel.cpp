/*
 * Holds the loyalty screens' state and fills it from the shared LoyaltyInfo, whose replies are
 * folded into observables. Each history pages forward: a fetch asks for the current page, and its
 * completion appends the rows, records the server's total and advances the page, while an
 * in-progress flag drops overlapping fetches. Every request holds only a weak pointer, so a reply
 * arriving after this model is gone is dropped, and failures are published on `error`.
 */
#include "zidedova/loyalty/LoyaltyViewModel.h"

#include <utility>

#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/ViewModelReply.h"

namespace zidedova {

namespace {

// A history has stopped once a page has arrived and the server's total is
// below what is loaded; with no total yet, once anything is loaded. A total
// equal to what is loaded still asks for the next page.
bool historyComplete(int64_t page, size_t loaded, std::optional<int64_t> total) {
    if (page < 1) return false;
    if (!total) return loaded != 0;
    // E.g. page 1 with 10 loaded and a total of 25 goes on; a total of 9 stops it.
    return *total < static_cast<int64_t>(loaded);
}

}  // namespace

LoyaltyViewModel::~LoyaltyViewModel() {
    // The notification outlives this object and reaches the listener that
    // hides the progress overlay.
    if (isLoading.value()) isLoading.setValue(false);
}

void LoyaltyViewModel::fetchPointsHistory() {
    if (historyComplete(pointsPage, customerPointsHistory.value().size(), pointsHistoryElementsCount)) return;
    // The loader is raised before the in-progress check, so a repeated call for page 0 while that
    // page is pending raises it again without sending a second request.
    if (pointsPage == 0) isLoading.setValue(true);
    if (isPointsFetchInProgress) return;
    isPointsFetchInProgress = true;
    std::weak_ptr<LoyaltyViewModel> weak = weak_from_this();
    // pointsPage advances only in the completion, so a failed page is asked for again on the next
    // call.
    LoyaltyInfo::shared().getCustomerPoints(pointsPage, [weak](auto page, auto error) {
        if (auto self = weak.lock()) self->didLoadPointsPage(std::move(page), std::move(error));
    });
}

void LoyaltyViewModel::didLoadPointsPage(std::optional<CustomerPointsHistoryModel> page,
                                         std::shared_ptr<RazuzError> failure) {
    // Both flags are cleared before the failure check, so a failed page frees the next fetch as a
    // loaded one does.
    isLoading.setValue(false);
    isPointsFetchInProgress = false;
    if (failure) {
        // The pages already loaded stay; the same page is asked for again.
        error.onNext(failure);
        return;
    }
    if (page && page->loyaltyTransactionModels) {
        const auto& elements = *page->loyaltyTransactionModels;
        customerPointsHistory.modify([&](auto& list) { list.insert(list.end(), elements.begin(), elements.end()); });
    }
    // No page or no count sets the total to 0, which historyComplete treats as finished once any
    // row is loaded.
    pointsHistoryElementsCount = page ? page->resultCount.value_or(0) : 0;
    ++pointsPage;
}

void LoyaltyViewModel::fetchVouchersHistory() {
    if (historyComplete(voucherPage, customerVouchersHistory.value().size(), vouchersHistoryElementsCount)) return;
    if (voucherPage == 0) isLoading.setValue(true);
    if (isVouchersFetchInProgress) return;
    isVouchersFetchInProgress = true;
    std::weak_ptr<LoyaltyViewModel> weak = weak_from_this();
    LoyaltyInfo::shared().getCustomerVouchers(voucherPage, [weak](auto page, auto error) {
        if (auto self = weak.lock()) self->didLoadVouchersPage(std::move(page), std::move(error));
    });
}

void LoyaltyViewModel::didLoadVouchersPage(std::optional<CustomerVouchersHistoryModel> page,
                                           std::shared_ptr<RazuzError> failure) {
    isLoading.setValue(false);
    isVouchersFetchInProgress = false;
    if (failure) {
        error.onNext(failure);
        return;
    }
    if (page && page->vouchers) {
        const auto& elements = *page->vouchers;
        customerVouchersHistory.modify([&](auto& list) { list.insert(list.end(), elements.begin(), elements.end()); });
    }
    // The voucher total comes from totalElements where the points total comes from resultCount,
    // with the same zero fallback.
    vouchersHistoryElementsCount = page ? page->totalElements.value_or(0) : 0;
    ++voucherPage;
}

void LoyaltyViewModel::fetchCustomerInfo() {
    // A cached value is shown with no request and no loader.
    if (const auto& cached = LoyaltyInfo::shared().customerInfo) {
        customerInfo.setValue(*cached);
        return;
    }
    requestCustomerInfo(true);
}

void LoyaltyViewModel::refreshCustomerInfo() { requestCustomerInfo(false); }

void LoyaltyViewModel::requestCustomerInfo(bool showsLoader) {
    auto keep = [](LoyaltyViewModel& model, std::optional<CustomerLoyaltyInfo> info) {
        // A reply without information stores an empty CustomerLoyaltyInfo, and the cache takes
        // whatever is shown, empty included.
        model.customerInfo.setValue(info ? std::move(*info) : CustomerLoyaltyInfo{});
        LoyaltyInfo::shared().customerInfo = model.customerInfo.value();
    };
    if (showsLoader) {
        isLoading.setValue(true);
        LoyaltyInfo::shared().getCustomerAuthData(replyTo(weak_from_this(), keep));
        return;
    }
    // Quietly: whatever the loader shows is left as it is.
    std::weak_ptr<LoyaltyViewModel> weak = weak_from_this();
    LoyaltyInfo::shared().getCustomerAuthData([weak, keep](auto info, std::shared_ptr<RazuzError> failure) {
        auto self = weak.lock();
        if (!self) return;
        // A failure leaves both the shown information and the cache unchanged.
        if (failure) {
            self->error.onNext(failure);
            return;
        }
        keep(*self, std::move(info));
    });
}

void LoyaltyViewModel::fetchProgramVouchers() {
    isLoading.setValue(true);
    std::weak_ptr<LoyaltyViewModel> weak = weak_from_this();
    LoyaltyInfo::shared().getProgramVouchers([weak](auto offers, auto failure) {
        if (auto self = weak.lock()) self->didLoadProgramVouchers(std::move(offers), std::move(failure));
    });
}

void LoyaltyViewModel::didLoadProgramVouchers(std::optional<std::vector<ProgramVouchersModel>> offers,
                                              std::shared_ptr<RazuzError> failure) {
    isLoading.setValue(false);
    if (failure) {
        error.onNext(failure);
        // On failure the offers shown before are also cleared.
        programVouchers.setValue({});
        return;
    }
    programVouchers.setValue(offers ? std::move(*offers) : std::vector<ProgramVouchersModel>{});
}

bool LoyaltyViewModel::buyVoucher(const ProgramVouchersModel& offer, const WalletAccounts& walletAccount) {
    // Checked and set at once on the main thread, so a second call before the reply returns false
    // without a request.
    if (isPurchaseInProgress_) return false;
    isPurchaseInProgress_ = true;
    isLoading.setValue(true);
    std::weak_ptr<LoyaltyViewModel> weak = weak_from_this();
    LoyaltyInfo::shared().buyVoucher(offer, walletAccount, [weak](auto reply, auto failure) {
        if (auto self = weak.lock()) self->didBuyVoucher(std::move(reply), std::move(failure));
    });
    return true;
}

void LoyaltyViewModel::didBuyVoucher(std::optional<VoucherSubmitionResponse> reply,
                                     std::shared_ptr<RazuzError> failure) {
    // The flag is cleared before the failure check, so a failed purchase can be tried again.
    isPurchaseInProgress_ = false;
    isLoading.setValue(false);
    if (failure) {
        error.onNext(failure);
        return;
    }
    // A success without a reply ends the loading but publishes nothing.
    if (reply) voucherSubmitionResponse.onNext(*reply);
}

}  // namespace zidedova
