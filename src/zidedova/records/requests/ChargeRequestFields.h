#pragma once
// What the charge bodies take from the launch, configuration, shipping and
// loyalty state, with their common fall-backs. Read at the moment a body is
// built; nothing here changes the shared state.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/records/addresses/Courier.h"
#include "zidedova/records/requests/ChargeItemsParamsModel.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"

namespace zidedova {

// Times sent to the server: UTC, "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", Gregorian.
std::string formatServerTime(std::chrono::system_clock::time_point time);

struct ChargeRequestFields {
    std::string merchantCode;                       // the empty text when missing
    std::string merchantRefNum;                     // the empty text when missing
    std::optional<std::string> branchCode;          // absent when missing
    std::optional<std::string> serviceTypeCode;     // the merchant's service type
    std::string customerName;                       // the empty text when missing
    std::optional<std::string> launchCustomerName;  // absent when missing
    std::string customerMobile;                     // the empty text when missing
    std::string customerEmail;                      // the empty text when missing
    std::optional<std::string> customerProfileId;   // absent when missing
    std::optional<std::string> customerCif;         // absent when missing
    std::optional<ChargeItemList> chargeItems;      // the launch list, unchanged
    std::string description;                        // the first item's description, else empty
    std::optional<std::string> currencyCode;        // the configured currency
    std::optional<std::string> scheduledTime;       // formatted launch scheduled time
    // The first delivery option of the chosen courier, for service type
    // "DELIVERY" (exactly) only.
    std::shared_ptr<DeliveryDataModel> deliveryType;
    // Points chosen for redemption, rounded up, when above 0; with them the
    // customer's points account, when there is one.
    std::optional<double> loyaltyPoints;
    std::optional<WalletAccounts> loyaltyAccount;
    std::optional<double> loyaltyPointsMonetary;  // when above 0

    static ChargeRequestFields fromSharedState();
};

}  // namespace zidedova
