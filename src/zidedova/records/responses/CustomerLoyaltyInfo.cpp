/*
 * Picks wallet accounts out of the customer profile by account-type code, through one shared
 * linear search.
 */
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"

#include <string_view>

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

namespace {
std::optional<WalletAccounts> firstAccount(const std::optional<std::vector<WalletAccounts>>& accounts,
                                           std::string_view code) {
    // An absent list and an empty list both give nullopt.
    if (!accounts) return std::nullopt;
    for (const auto& account : *accounts) {
        // The comparison is exact and case-sensitive, so "lya" does not match. The first match is
        // returned as a copy, and an account without a code never matches.
        if (account.accountTypeCode && *account.accountTypeCode == code) return account;
    }
    return std::nullopt;
}
}  // namespace

std::optional<WalletAccounts> CustomerLoyaltyInfo::loyaltyAccount() const {
    return firstAccount(walletAccounts, "LYA");
}

std::optional<WalletAccounts> CustomerLoyaltyInfo::cashBalanceAccount() const {
    return firstAccount(walletAccounts, "SDA");
}

ZIDEDOVA_JSON_DEFINE_RECORD(WalletAccounts)
ZIDEDOVA_JSON_DEFINE_RECORD(CustomerLoyaltyInfo)

}  // namespace zidedova
