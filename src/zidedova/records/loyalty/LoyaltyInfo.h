#pragma once
// The loyalty state of the current checkout: the customer's cached loyalty
// information, the points chosen for redemption and the applied coupon. The
// charge builders read it; the checkout and the loyalty screens write it.
// Main thread only.

#include <memory>
#include <optional>

#include "zidedova/records/requests/PromoCodeParams.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"

namespace zidedova {

class LoyaltyInfo {
public:
    static LoyaltyInfo& shared();

    // Forgets everything kept for the current merchant and customer; a launch
    // for another merchant or customer calls it.
    void resetCustomerState();

    std::optional<CustomerLoyaltyInfo> customerInfo;
    std::optional<double> loyaltyPoints;          // points to redeem; may be fractional
    std::optional<double> loyaltyPointsMonetary;  // the money entered for them
    std::shared_ptr<PromoCodeParams> voucher;     // the applied coupon
    std::optional<double> discountAmount;

private:
    LoyaltyInfo() = default;
};

}  // namespace zidedova
