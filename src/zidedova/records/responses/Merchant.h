/*
 * Declares the merchant reply records: config flags, an empty category marker, the merchant data
 * model, a short information block, and the Merchant envelope that holds them. Most records map
 * their fields through keyTable. MerchantDataModel and ItemCategoryDataModel instead declare
 * fromJson and toJson, which are written by hand in the source. Merchant keeps its nested records
 * behind shared_ptr, so copies of a Merchant share them.
 */
#pragma once
// The merchant's information: payment methods and fees, account types, card
// brands, configuration flags, names and status.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/responses/AccountType.h"
#include "zidedova/records/responses/PaymentMethods.h"

namespace zidedova {

struct ConfigParams {
    std::optional<bool> allowAPIPaymentWithout3DS;
    std::optional<std::string> merchantNotificationVersion;

    static auto keyTable() {
        // The keys are the upper-case names the reply uses, not the member names.
        return std::tuple{json::field("ALLOW_API_PAYMENT_WITHOUT_3DS", &ConfigParams::allowAPIPaymentWithout3DS),
                          json::field("MERCHANT_NOTIFICATION_VERSION", &ConfigParams::merchantNotificationVersion)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(ConfigParams);

// An item category carries nothing: whatever value stands in the list, a
// category counts once.
struct ItemCategoryDataModel {
    static std::optional<ItemCategoryDataModel> fromJson(const json::Json&, json::DecodeContext&);
    json::Json toJson() const;
};

class MerchantDataModel {
public:
    std::optional<std::string> accountNumber;
    std::optional<std::vector<ConfigParams>> configParamsValueMap;
    // Only the element count carries meaning, because fromJson keeps just the length of the JSON
    // array.
    std::optional<std::vector<ItemCategoryDataModel>> itemCategoryDataModels;
    std::optional<int64_t> monthlyVoulume;
    std::optional<std::string> nameArabic;
    std::optional<std::string> nameEnglish;
    std::optional<bool> royalPartner;
    std::optional<bool> shippingOptionNever;

    // Decoded by hand because a null element of the category list still counts.
    static std::optional<MerchantDataModel> fromJson(const json::Json&, json::DecodeContext&);
    // Writes the same eight keys that fromJson reads.
    json::Json toJson() const;
};

class MerchantInformation {
public:
    std::optional<std::string> accountNumber;
    // Three fields that MerchantDataModel also carries, read here under the same key names.
    std::optional<int64_t> monthlyVoulume;
    std::optional<bool> royalPartner;

    static auto keyTable() {
        return std::tuple{json::field("accountNumber", &MerchantInformation::accountNumber),
                          json::field("monthlyVoulume", &MerchantInformation::monthlyVoulume),
                          json::field("royalPartner", &MerchantInformation::royalPartner)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(MerchantInformation);

class Merchant {
public:
    std::optional<std::string> type;
    std::optional<std::string> shippingStatus;
    // Each method sits behind its own shared_ptr, so copying the list shares the method objects
    // rather than duplicating them.
    std::optional<std::vector<std::shared_ptr<PaymentMethods>>> paymentMethods;
    // Unlike the optional members, an absent value here is a null pointer, so it must be checked
    // before dereferencing.
    std::shared_ptr<MerchantDataModel> merchantData;
    std::optional<std::vector<std::shared_ptr<AccountType>>> accountType;
    std::optional<bool> cyberSourceEnabled;
    std::optional<int64_t> statusCode;
    std::optional<std::string> statusDescription;
    std::shared_ptr<AccountTypeInfo> accountTypeInfo;
    std::optional<std::string> requestUID;
    std::optional<std::string> asyncReqUID;
    std::shared_ptr<MerchantInformation> merchantInfo;

    // "merchant" is read and written first.
    static auto keyTable() {
        // The JSON key "merchant" fills merchantInfo; every other key matches its member name.
        return std::tuple{json::field("merchant", &Merchant::merchantInfo),
                          json::field("type", &Merchant::type),
                          json::field("shippingStatus", &Merchant::shippingStatus),
                          json::field("paymentMethods", &Merchant::paymentMethods),
                          json::field("merchantData", &Merchant::merchantData),
                          json::field("accountType", &Merchant::accountType),
                          json::field("cyberSourceEnabled", &Merchant::cyberSourceEnabled),
                          json::field("statusCode", &Merchant::statusCode),
                          json::field("statusDescription", &Merchant::statusDescription),
                          json::field("accountTypeInfo", &Merchant::accountTypeInfo),
                          json::field("requestUID", &Merchant::requestUID),
                          json::field("asyncReqUID", &Merchant::asyncReqUID)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(Merchant);

}  // namespace zidedova
