/*
 * Three records nest by value: InstallmentPlansData wraps one InstallmentPlans, which in turn
 * carries an InstallmentStatus. Each lists its JSON keys in keyTable, and the declarations pair
 * with the definitions in InstallmentPlansData.cpp. Because every member is optional, a value the
 * server leaves out can be told apart from zero.
 */
#pragma once
// The bank installment plans a merchant offers, one entry per plan.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

struct InstallmentStatus {
    std::optional<int64_t> id;
    std::optional<std::string> code;
    std::optional<std::string> nameAr;
    std::optional<std::string> nameEn;

    // The status has the same four keys as the address lookups but no nameToDisplay, so a caller
    // that shows it picks between nameAr and nameEn itself.
    static auto keyTable() {
        return std::tuple{json::field("id", &InstallmentStatus::id), json::field("code", &InstallmentStatus::code),
                          json::field("nameAr", &InstallmentStatus::nameAr),
                          json::field("nameEn", &InstallmentStatus::nameEn)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(InstallmentStatus);

// A plan whose id is 0 and every other field absent stands for paying the
// full amount at once; the server never sends it.
struct InstallmentPlans {
    std::optional<int64_t> id;
    std::optional<std::string> nameAr;
    std::optional<std::string> nameEn;
    std::optional<double> rate;  // yearly, in percent
    std::optional<int64_t> noOfMonths;
    // minAmount and maxAmount are separate optionals, and nothing in this record checks that one
    // is below the other.
    std::optional<double> minAmount;
    std::optional<double> maxAmount;
    std::optional<int64_t> startDate;  // milliseconds since 1970
    std::optional<int64_t> endDate;    // milliseconds since 1970
    // Held by value, so decoding a plan also decodes its status.
    std::optional<InstallmentStatus> status;
    std::optional<std::string> type;

    static auto keyTable() {
        using R = InstallmentPlans;
        return std::tuple{json::field("id", &R::id),
                          json::field("nameAr", &R::nameAr),
                          json::field("nameEn", &R::nameEn),
                          json::field("rate", &R::rate),
                          json::field("noOfMonths", &R::noOfMonths),
                          json::field("minAmount", &R::minAmount),
                          json::field("maxAmount", &R::maxAmount),
                          json::field("startDate", &R::startDate),
                          json::field("endDate", &R::endDate),
                          json::field("status", &R::status),
                          json::field("type", &R::type)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(InstallmentPlans);

class InstallmentPlansData {
public:
    std::optional<int64_t> id;
    std::optional<InstallmentPlans> installmentPlan;
    std::optional<std::string> applyTo;
    // Absent and false are separate states here, and a reader has to decide how to treat absent.
    std::optional<bool> requiredItemsValidation;

    static auto keyTable() {
        // The plan nests under the key installmentPlan, so one InstallmentPlansData decodes one
        // plan, not a list.
        return std::tuple{json::field("id", &InstallmentPlansData::id),
                          json::field("installmentPlan", &InstallmentPlansData::installmentPlan),
                          json::field("applyTo", &InstallmentPlansData::applyTo),
                          json::field("requiredItemsValidation", &InstallmentPlansData::requiredItemsValidation)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(InstallmentPlansData);

}  // namespace zidedova
