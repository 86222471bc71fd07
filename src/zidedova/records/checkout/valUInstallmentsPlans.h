/*
 * Three nested records mirror the lender's plan reply: valUInstallmentsPlans holds a ValUCustomer,
 * which holds a list of TenureList entries. Every field is a std::optional, so each one can be
 * absent on its own. Each type's keyTable pairs a JSON key with a member, and the declare and
 * define macros build the coding from that table.
 */
#pragma once
// The installment lender's answer to a plan inquiry: its reference, the
// customer's verification block and one tenure per plan it offers.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

struct TenureList {
    std::optional<int64_t> tenureMonth;
    std::optional<double> emi;  // the monthly instalment

    // Compares both fields member by member; an empty optional equals only another empty one.
    bool operator==(const TenureList&) const = default;

    static auto keyTable() {
        // The lender's keys are upper snake case, unlike the member names they fill.
        return std::tuple{json::field("TENURE_MONTH", &TenureList::tenureMonth), json::field("EMI", &TenureList::emi)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(TenureList);

struct ValUCustomer {
    std::optional<std::string> transactionID;
    std::optional<double> totalFinancedAmount;
    // The vector is optional too, so a missing list and an empty list stay distinct.
    std::optional<std::vector<TenureList>> tenureList;

    static auto keyTable() {
        return std::tuple{json::field("TRANSACTION_ID", &ValUCustomer::transactionID),
                          json::field("TOTAL_FINANCED_AMOUNT", &ValUCustomer::totalFinancedAmount),
                          json::field("TENURE_LIST", &ValUCustomer::tenureList)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(ValUCustomer);

// Shared by the checkout state and the lender strip.
class valUInstallmentsPlans {
public:
    std::optional<std::string> type;
    std::optional<std::string> referenceNumber;
    std::optional<std::string> merchantRefNumber;
    std::optional<ValUCustomer> valUCustomer;
    std::optional<int64_t> statusCode;
    std::optional<std::string> statusDescription;

    static auto keyTable() {
        // Every key matches its member's name except valUCustomerVerificationResponse, which fills
        // valUCustomer.
        return std::tuple{json::field("type", &valUInstallmentsPlans::type),
                          json::field("referenceNumber", &valUInstallmentsPlans::referenceNumber),
                          json::field("merchantRefNumber", &valUInstallmentsPlans::merchantRefNumber),
                          json::field("valUCustomerVerificationResponse", &valUInstallmentsPlans::valUCustomer),
                          json::field("statusCode", &valUInstallmentsPlans::statusCode),
                          json::field("statusDescription", &valUInstallmentsPlans::statusDescription)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(valUInstallmentsPlans);

}  // namespace zidedova
