#pragma once
// The state of the points and voucher-creation screens (one instance per
// screen): the customer's loyalty information, both histories page by page,
// the programme's voucher offers and the result of a purchase. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/ControllerType.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/platform/ui/IndexPath.h"
#include "zidedova/records/loyalty/CustomerPointsHistoryModel.h"
#include "zidedova/records/loyalty/CustomerVouchersHistoryModel.h"
#include "zidedova/records/loyalty/HistoryItemProtocol.h"
#include "zidedova/records/loyalty/ProgramVouchersModel.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"
#include "zidedova/records/responses/VoucherSubmitionResponse.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/SectionViewModel.h"

namespace zidedova {

class LoyaltyViewModel : public std::enable_shared_from_this<LoyaltyViewModel> {
public:
    LoyaltyViewModel() = default;
    // A reply that can no longer arrive here cannot end the loading: end it now.
    virtual ~LoyaltyViewModel();
    LoyaltyViewModel(const LoyaltyViewModel&) = delete;
    LoyaltyViewModel& operator=(const LoyaltyViewModel&) = delete;

    Observable<bool> isLoading{false};
    Observable<std::vector<std::shared_ptr<SectionViewModel>>> sectionViewModels;
    Observable<HistoryMode> historyMode{HistoryMode::pointsHistory};
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    Observable<std::vector<LoyaltyTransactionModels>> customerPointsHistory;
    Observable<std::vector<Vouchers>> customerVouchersHistory;
    Observable<std::vector<ProgramVouchersModel>> programVouchers;
    std::optional<int64_t> vouchersHistoryElementsCount;
    std::optional<int64_t> pointsHistoryElementsCount;
    Observable<CustomerLoyaltyInfo> customerInfo{CustomerLoyaltyInfo{}};
    rx::PublishSubject<VoucherSubmitionResponse> voucherSubmitionResponse;
    int64_t pointsPage = 0;
    int64_t voucherPage = 0;
    std::vector<std::shared_ptr<HistoryItemProtocol>> historyItems;
    Observable<int64_t> selectedTabTag{1};
    bool isVouchersFetchInProgress = false;
    bool isPointsFetchInProgress = false;
    std::optional<std::vector<ui::IndexPath>> indexPathToReload;

    // The next page of a history, unless its total is reached or a page is on its way.
    virtual void fetchPointsHistory();
    virtual void fetchVouchersHistory();
    // From the loyalty cache when it holds the information, else from the server.
    virtual void fetchCustomerInfo();
    // From the server whatever the cache holds (the points were spent), without
    // the loader; the cache takes the new figures.
    void refreshCustomerInfo();

    // The programme's voucher offers, replacing the list held.
    virtual void fetchProgramVouchers();
    // Buys `offer` with the points of `walletAccount`. While a purchase is on
    // its way a further one is ignored, so points are spent once; false then.
    virtual bool buyVoucher(const ProgramVouchersModel& offer, const WalletAccounts& walletAccount);
    bool isPurchaseInProgress() const { return isPurchaseInProgress_; }

    // The completions of the offers and purchase calls.
    void didLoadProgramVouchers(std::optional<std::vector<ProgramVouchersModel>> offers,
                                std::shared_ptr<RazuzError> error);
    void didBuyVoucher(std::optional<VoucherSubmitionResponse> reply, std::shared_ptr<RazuzError> error);

private:
    void requestCustomerInfo(bool showsLoader);
    void didLoadPointsPage(std::optional<CustomerPointsHistoryModel> page, std::shared_ptr<RazuzError> error);
    void didLoadVouchersPage(std::optional<CustomerVouchersHistoryModel> page, std::shared_ptr<RazuzError> error);

    bool isPurchaseInProgress_ = false;
};

}  // namespace zidedova
