/*
 * Two reply records, each a set of optional fields with a keyTable naming their JSON keys.
 * AccountType describes one account type with its codes, names and flags. AccountTypeInfo holds
 * one flag per card brand, keyed by short upper-case codes.
 */
#pragma once
// The merchant's account types and the card brands it accepts.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

class AccountType {
public:
    std::optional<std::string> acctTypeCode;
    std::optional<std::string> code;
    // Read and written under the key "default", which is a C++ keyword and so cannot be the member
    // name.
    std::optional<bool> isDefault;
    std::optional<bool> manageByRazuz;
    std::optional<std::string> pmtSchemeCode;
    std::optional<std::string> primaryLangDescription;
    std::optional<std::string> secondaryLangName;
    std::optional<bool> threeDSecuredEnabled;
    // Set by the component only: never read from a reply nor written.
    std::optional<std::string> primaryLangName;
    std::optional<std::string> status;

    static auto keyTable() {
        return std::tuple{json::field("acctTypeCode", &AccountType::acctTypeCode),
                          json::field("code", &AccountType::code),
                          json::field("default", &AccountType::isDefault),
                          json::field("manageByRazuz", &AccountType::manageByRazuz),
                          json::field("pmtSchemeCode", &AccountType::pmtSchemeCode),
                          json::field("primaryLangDescription", &AccountType::primaryLangDescription),
                          json::field("secondaryLangName", &AccountType::secondaryLangName),
                          json::field("threeDSecuredEnabled", &AccountType::threeDSecuredEnabled),
                          json::field("status", &AccountType::status)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(AccountType);

class AccountTypeInfo {
public:
    std::optional<bool> bmisCard;
    std::optional<bool> masterCard;
    std::optional<bool> meezaCard;
    std::optional<bool> visaCard;

    static auto keyTable() {
        // "MC" maps to masterCard and "VC" to visaCard. A brand the decoder does not set stays
        // nullopt, which is not the same as false.
        return std::tuple{
            json::field("BMISCARD", &AccountTypeInfo::bmisCard), json::field("MC", &AccountTypeInfo::masterCard),
            json::field("MEEZACARD", &AccountTypeInfo::meezaCard), json::field("VC", &AccountTypeInfo::visaCard)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(AccountTypeInfo);

}  // namespace zidedova
