/*
 * Gathers the charge fields from the launch, configuration, shipping and loyalty state at the
 * moment it is called, and formats times for the server. Missing launch values fall back either to
 * the empty text or to absent, as each field declares. Delivery and loyalty fields are filled only
 * when their conditions hold.
 */
#include "zidedova/records/requests/ChargeRequestFields.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "zidedova/core/PaymentConstants.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"

namespace zidedova {

std::string formatServerTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    auto millis = floor<milliseconds>(time).time_since_epoch().count();
    // Dividing with floor keeps the fraction in 0 to 999 before the epoch: -1 ms gives seconds (-1
    // - 999) / 1000 = -1 and fraction -1 + 1000 = 999; 1500 ms gives 1 and 500.
    auto seconds = static_cast<std::time_t>(millis >= 0 ? millis / 1000 : (millis - 999) / 1000);
    auto fraction = static_cast<int>(millis - static_cast<int64_t>(seconds) * 1000);
    std::tm utc{};
    // Converts to UTC calendar fields, so the local time zone never enters the text.
    gmtime_r(&seconds, &utc);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);
    return text;
}

ChargeRequestFields ChargeRequestFields::fromSharedState() {
    const auto& state = SDKInitializeModel::shared();
    ChargeRequestFields fields;
    // Without a merchant, the code and reference stay the empty text, and the branch and service
    // type stay absent.
    if (const auto& merchant = state.merchant) {
        fields.merchantCode = merchant->merchantCode.value_or("");
        fields.merchantRefNum = merchant->merchantRefNum.value_or("");
        fields.branchCode = merchant->branchCode;
        fields.serviceTypeCode = merchant->serviceType;
    }
    if (const auto& customer = state.customer) {
        fields.customerName = customer->customerName.value_or("");
        // Both forms are kept so that a body can choose between the empty text and leaving the key
        // out.
        fields.launchCustomerName = customer->customerName;
        fields.customerMobile = customer->customerMobile.value_or("");
        fields.customerEmail = customer->customerEmail.value_or("");
        fields.customerProfileId = customer->customerProfileId;
        fields.customerCif = customer->customerCif;
    }
    fields.chargeItems = state.chargeItems;
    fields.description = chargeDescription(state.chargeItems);
    fields.currencyCode = RazuzSDKConfigurationManager::shared().currency;
    if (state.scheduledTime) fields.scheduledTime = formatServerTime(*state.scheduledTime);

    const auto& courier = ShippingInfo::shared().selectedCourier;
    // An absent service type compares unequal, so it gets no delivery option; only an exact match
    // counts.
    if (fields.serviceTypeCode == rawValue(ServiceTypeCode::delivery) && courier && courier->deliveryDataModelObjects &&
        !courier->deliveryDataModelObjects->empty()) {
        // Only the first option is taken, even when the courier offers several.
        fields.deliveryType = courier->deliveryDataModelObjects->front();
    }

    const auto& loyalty = LoyaltyInfo::shared();
    if (loyalty.loyaltyPoints && *loyalty.loyaltyPoints > 0) {
        // For example, 12.2 points become 13; zero or negative points leave both the points and
        // the account absent, and the account also needs customer info.
        fields.loyaltyPoints = std::ceil(*loyalty.loyaltyPoints);
        if (loyalty.customerInfo) fields.loyaltyAccount = loyalty.customerInfo->loyaltyAccount();
    }
    if (loyalty.loyaltyPointsMonetary && *loyalty.loyaltyPointsMonetary > 0) {
        // Checked apart from the points, so it can be sent without them.
        fields.loyaltyPointsMonetary = loyalty.loyaltyPointsMonetary;
    }
    return fields;
}

}  // namespace zidedova
