#pragma once
// The loyalty client and the loyalty state of the current checkout: the
// customer's cached loyalty information, the points chosen for redemption and
// the applied coupon. The charge builders read the state; the checkout and the
// loyalty screens write it. Main thread only; every call completes once, on
// the main queue, with exactly one of a record and an error.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/records/loyalty/CustomerPointsHistoryModel.h"
#include "zidedova/records/loyalty/CustomerVouchersHistoryModel.h"
#include "zidedova/records/loyalty/ProgramVouchersModel.h"
#include "zidedova/records/requests/PromoCodeParams.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"
#include "zidedova/records/responses/VoucherSubmitionResponse.h"

namespace zidedova {

class LoyaltyInfo {
public:
    template <class Record>
    using Completion = std::function<void(std::optional<Record> reply, std::shared_ptr<RazuzError> error)>;

    static LoyaltyInfo& shared();

    // Forgets everything kept for the current merchant and customer; a launch
    // for another merchant or customer calls it.
    void resetCustomerState();
    // Forgets what a checkout applied (redeemed points, a coupon): the next
    // checkout starts from nothing, whichever way this one was left.
    void forgetAppliedDiscounts();

    // GET "zidedova-api/api/customers/auth-data".
    void getCustomerAuthData(Completion<CustomerLoyaltyInfo> completion);
    // One page (from 0, ten entries) of the points history.
    void getCustomerPoints(int64_t page, Completion<CustomerPointsHistoryModel> completion);
    // One page (from 0, ten entries) of the voucher history.
    void getCustomerVouchers(int64_t page, Completion<CustomerVouchersHistoryModel> completion);
    // The programme's voucher offers.
    void getProgramVouchers(Completion<std::vector<ProgramVouchersModel>> completion);
    // Buys `offer` with the points of `walletAccount` (the customer's "LYA" account).
    void buyVoucher(const ProgramVouchersModel& offer, const WalletAccounts& walletAccount,
                    Completion<VoucherSubmitionResponse> completion);

    // The reply step of the customer-information call: the error as it came,
    // else the decoded record, else 102 "Response could not be parsed".
    static void handleAuthDataResponse(const std::optional<std::string>& data, std::shared_ptr<RazuzError> error,
                                       const Completion<CustomerLoyaltyInfo>& completion);

    // The server address + the auth-data path, every "+" escaped; the empty
    // text when that is not a URL.
    static std::string customerAuthDataURL();
    static std::string buyVoucherURL();

    std::optional<CustomerLoyaltyInfo> customerInfo;
    std::optional<double> loyaltyPoints;          // points to redeem; may be fractional
    std::optional<double> loyaltyPointsMonetary;  // the money entered for them
    std::shared_ptr<PromoCodeParams> voucher;     // the applied coupon
    std::optional<double> discountAmount;

private:
    LoyaltyInfo() = default;
};

}  // namespace zidedova
