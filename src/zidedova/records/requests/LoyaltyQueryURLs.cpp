/*
 * Builds GET URLs for the loyalty lists from the configured server address. Every list is keyed by
 * the launch merchant code and customer mobile, and the history lists add paging.
 */
#include "zidedova/records/requests/LoyaltyQueryURLs.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/requests/QueryURL.h"

namespace zidedova {

namespace {
// Absent merchant or customer data is sent as empty values rather than dropping the keys.
std::vector<EncodedQueryItem> merchantAndMobile() {
    const auto& state = SDKInitializeModel::shared();
    std::string code = state.merchant ? state.merchant->merchantCode.value_or("") : "";
    std::string mobile = state.customer ? state.customer->customerMobile.value_or("") : "";
    return {{"merchantAccNo", encodeQueryValue(code)}, {"mobileNo", encodeQueryValue(mobile)}};
}
}  // namespace

std::string makeCustomerPointsURL(int64_t page) {
    return makeLoyaltyHistoryURL(page, "zidedova-api/api/merchant/promo/customer-points");
}

std::string makeCustomerVouchersURL(int64_t page) {
    return makeLoyaltyHistoryURL(page, "zidedova-api/api/merchant/promo/customer-vouchers");
}

std::string makeLoyaltyHistoryURL(int64_t page, const std::string& path) {
    auto items = merchantAndMobile();
    // `to_string` gives only digits and an optional minus sign, so the page number is appended
    // without encoding.
    items.emplace_back("page", std::to_string(page));
    // A fixed page size of ten, so page 0, 1, 2 covers entries 0–9, 10–19, 20–29 if pages count
    // from zero.
    items.emplace_back("size", "10");
    return urlWithEncodedQuery(RazuzSDKConfigurationManager::shared().getServerAddress() + path, items);
}

// Takes no page or size; it sends only merchant and mobile.
std::string makeProgramVouchersURL() {
    return urlWithEncodedQuery(
        RazuzSDKConfigurationManager::shared().getServerAddress() + "zidedova-api/api/merchant/promo/program/vouchers",
        merchantAndMobile());
}

}  // namespace zidedova
