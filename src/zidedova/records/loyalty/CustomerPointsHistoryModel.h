/*
 * Four nested records mirror one page of points history: CustomerPointsHistoryModel holds a list
 * of LoyaltyTransactionModels, each with a TransactionStatus and a Branch. Every key matches its
 * member's name, and every field is optional, so any part can be absent independently.
 */
#pragma once
// One page of the customer's points history. Times are milliseconds since 1970 UTC.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

struct Branch {
    std::optional<std::string> code;
    std::optional<std::string> nameAr;
    std::optional<std::string> nameEn;

    static auto keyTable() {
        return std::tuple{json::field("code", &Branch::code), json::field("nameAr", &Branch::nameAr),
                          json::field("nameEn", &Branch::nameEn)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(Branch);

struct TransactionStatus {
    // A numeric id and a text code both identify the status.
    std::optional<int64_t> id;
    std::optional<std::string> code;
    std::optional<std::string> nameAr;
    std::optional<std::string> nameEn;

    static auto keyTable() {
        return std::tuple{json::field("id", &TransactionStatus::id), json::field("code", &TransactionStatus::code),
                          json::field("nameAr", &TransactionStatus::nameAr),
                          json::field("nameEn", &TransactionStatus::nameEn)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(TransactionStatus);

struct LoyaltyTransactionModels {
    std::optional<int64_t> id;
    std::optional<TransactionStatus> transactionStatus;
    // Milliseconds in an int64_t; divide by 1000 for seconds, so 90000 is 90 seconds after the
    // epoch.
    std::optional<int64_t> transactionDate;
    std::optional<double> amount;
    // A double, so fractional points survive decoding.
    std::optional<double> points;
    // Each of the three dates below is optional on its own; one being present says nothing of the
    // others.
    std::optional<int64_t> expiryDate;
    std::optional<int64_t> readyToUseDate;
    std::optional<int64_t> redemptionDate;
    std::optional<Branch> branch;

    static auto keyTable() {
        return std::tuple{json::field("id", &LoyaltyTransactionModels::id),
                          json::field("transactionStatus", &LoyaltyTransactionModels::transactionStatus),
                          json::field("transactionDate", &LoyaltyTransactionModels::transactionDate),
                          json::field("amount", &LoyaltyTransactionModels::amount),
                          json::field("points", &LoyaltyTransactionModels::points),
                          json::field("expiryDate", &LoyaltyTransactionModels::expiryDate),
                          json::field("readyToUseDate", &LoyaltyTransactionModels::readyToUseDate),
                          json::field("redemptionDate", &LoyaltyTransactionModels::redemptionDate),
                          json::field("branch", &LoyaltyTransactionModels::branch)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(LoyaltyTransactionModels);

struct CustomerPointsHistoryModel {
    // Holds only this page's transactions, so resultCount can exceed its size, for example 45
    // results with 20 on this page.
    std::optional<std::vector<LoyaltyTransactionModels>> loyaltyTransactionModels;
    std::optional<int64_t> resultCount;  // over all pages

    static auto keyTable() {
        return std::tuple{
            json::field("loyaltyTransactionModels", &CustomerPointsHistoryModel::loyaltyTransactionModels),
            json::field("resultCount", &CustomerPointsHistoryModel::resultCount)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CustomerPointsHistoryModel);

}  // namespace zidedova
