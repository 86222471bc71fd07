/*
 * Declares two reply records: WalletAccounts for one account, and CustomerLoyaltyInfo for the
 * profile that holds a list of them along with addresses and identity fields. Every member is
 * optional, and each keyTable maps members to JSON keys spelled exactly like them. The profile's
 * two account lookups scan walletAccounts by type code.
 */
#pragma once
// The customer's profile from the authentication-data reply, with the wallet
// accounts the checkout pays from.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/addresses/AddressList.h"

namespace zidedova {

// A single account; its accountTypeCode decides which profile lookup can return it.
struct WalletAccounts {
    std::optional<std::string> accountTypeCode;
    std::optional<std::string> accountId;
    std::optional<std::string> accountNumber;
    std::optional<std::string> accountNumberEncrypted;
    std::optional<std::string> accountAlias;
    std::optional<std::string> currencyCode;
    // Sent under "enabled", while the separate member enable comes from "enable". The two are
    // decoded independently and nothing here merges them.
    std::optional<bool> enabled;
    // A number, unlike monetaryValue and minRedemptionPoints, which arrive as text and need
    // parsing before any comparison.
    std::optional<double> balance;
    std::optional<std::string> accountStatusCode;
    // A numeric id kept apart from the text accountId; the two are independent keys.
    std::optional<int64_t> id;
    std::optional<std::string> name;
    std::optional<bool> selected;
    std::optional<bool> enable;
    std::optional<std::string> monetaryValue;        // a number carried as text
    std::optional<std::string> minRedemptionPoints;  // a number carried as text

    static auto keyTable() {
        using R = WalletAccounts;
        return std::tuple{json::field("accountTypeCode", &R::accountTypeCode),
                          json::field("accountId", &R::accountId),
                          json::field("accountNumber", &R::accountNumber),
                          json::field("accountNumberEncrypted", &R::accountNumberEncrypted),
                          json::field("accountAlias", &R::accountAlias),
                          json::field("currencyCode", &R::currencyCode),
                          json::field("enabled", &R::enabled),
                          json::field("balance", &R::balance),
                          json::field("accountStatusCode", &R::accountStatusCode),
                          json::field("id", &R::id),
                          json::field("name", &R::name),
                          json::field("selected", &R::selected),
                          json::field("enable", &R::enable),
                          json::field("monetaryValue", &R::monetaryValue),
                          json::field("minRedemptionPoints", &R::minRedemptionPoints)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(WalletAccounts);

struct CustomerLoyaltyInfo {
    std::optional<int64_t> id;
    std::optional<std::string> customerName;
    std::optional<int64_t> totalOrdersCount;
    std::optional<double> totalOrdersAmt;
    std::optional<bool> creditCardEnabled;
    // Kept as the text the reply sends; nothing here parses it as a date.
    std::optional<std::string> birthDate;
    // Searched front to back by loyaltyAccount and cashBalanceAccount. When two accounts share a
    // code, those lookups never return the later one.
    std::optional<std::vector<WalletAccounts>> walletAccounts;
    std::optional<std::string> customerTypeCode;
    std::optional<std::string> gender;
    std::optional<std::string> notificationsPreferredLang;
    std::optional<std::string> token;
    // Text here, whereas statusCode in the merchant and charge replies is an integer.
    std::optional<std::string> statusCode;
    std::optional<std::string> statusLabel;
    std::optional<std::string> generatedInvitationCode;
    // Held through shared_ptr, so copies of this record share the same AddressList objects instead
    // of duplicating them.
    std::optional<std::vector<std::shared_ptr<AddressList>>> customerAddresses;
    std::optional<std::string> cif;
    std::optional<std::string> userName;
    std::optional<std::string> mobileNumber;
    std::optional<std::string> email;
    std::optional<std::string> merchantAccountNumber;
    std::optional<std::string> userType;

    // The points account: the first account coded "LYA" exactly.
    std::optional<WalletAccounts> loyaltyAccount() const;
    // The cash account: the first account coded "SDA" exactly.
    std::optional<WalletAccounts> cashBalanceAccount() const;

    // Has one entry for every member. A member left out of this table would never be read from or
    // written to JSON, like primaryLangName in AccountType.
    static auto keyTable() {
        using R = CustomerLoyaltyInfo;
        return std::tuple{json::field("id", &R::id),
                          json::field("customerName", &R::customerName),
                          json::field("totalOrdersCount", &R::totalOrdersCount),
                          json::field("totalOrdersAmt", &R::totalOrdersAmt),
                          json::field("creditCardEnabled", &R::creditCardEnabled),
                          json::field("birthDate", &R::birthDate),
                          json::field("walletAccounts", &R::walletAccounts),
                          json::field("customerTypeCode", &R::customerTypeCode),
                          json::field("gender", &R::gender),
                          json::field("notificationsPreferredLang", &R::notificationsPreferredLang),
                          json::field("token", &R::token),
                          json::field("statusCode", &R::statusCode),
                          json::field("statusLabel", &R::statusLabel),
                          json::field("generatedInvitationCode", &R::generatedInvitationCode),
                          json::field("customerAddresses", &R::customerAddresses),
                          json::field("cif", &R::cif),
                          json::field("userName", &R::userName),
                          json::field("mobileNumber", &R::mobileNumber),
                          json::field("email", &R::email),
                          json::field("merchantAccountNumber", &R::merchantAccountNumber),
                          json::field("userType", &R::userType)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CustomerLoyaltyInfo);

}  // namespace zidedova
