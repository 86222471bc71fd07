#pragma once
// The URLs of the loyalty lists, whose whole input is the query.

#include <cstdint>
#include <string>

namespace zidedova {

// A page of the customer's points history.
std::string makeCustomerPointsURL(int64_t page);
// A page of the customer's vouchers history.
std::string makeCustomerVouchersURL(int64_t page);
// The paged history at `path`, ten entries a page.
std::string makeLoyaltyHistoryURL(int64_t page, const std::string& path);
// The vouchers that the merchant's loyalty program offers.
std::string makeProgramVouchersURL();

}  // namespace zidedova
