/*
 * Declares the JSON shape of one voucher-history page. CustomerVouchersHistoryModel holds the
 * page's entries as a list of Vouchers plus a total count, and both derive from
 * HistoryItemProtocol so the loyalty history list can hold either. Each struct lists its members
 * in a static keyTable that pairs a JSON key with a member pointer. The declare macro below each
 * struct, matched by the define macro in the source file, gives it JSON coding.
 * LoyaltyInfo::getCustomerVouchers decodes its reply into this type.
 */
#pragma once
// One page of the customer's voucher history. Times are milliseconds since 1970 UTC.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/loyalty/HistoryItemProtocol.h"

namespace zidedova {

struct Vouchers : HistoryItemProtocol {
    std::optional<double> discountAmount;
    std::optional<std::string> giftDescription;
    std::optional<int64_t> couponId;
    std::optional<std::string> maskedCode;
    std::optional<int64_t> couponExpiry;
    std::optional<double> balanceBefore;
    std::optional<double> balanceAfter;
    std::optional<double> point;
    std::optional<int64_t> creationDate;
    std::optional<std::string> status;  // as received; rows compare it ignoring case
    std::optional<std::string> discountType;

    // Each key text equals its member's name, so renaming a member needs no key change, but
    // renaming a key changes what is read from the reply.
    static auto keyTable() {
        return std::tuple{json::field("discountAmount", &Vouchers::discountAmount),
                          json::field("giftDescription", &Vouchers::giftDescription),
                          json::field("couponId", &Vouchers::couponId),
                          json::field("maskedCode", &Vouchers::maskedCode),
                          json::field("couponExpiry", &Vouchers::couponExpiry),
                          json::field("balanceBefore", &Vouchers::balanceBefore),
                          json::field("balanceAfter", &Vouchers::balanceAfter),
                          json::field("point", &Vouchers::point),
                          json::field("creationDate", &Vouchers::creationDate),
                          json::field("status", &Vouchers::status),
                          json::field("discountType", &Vouchers::discountType)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(Vouchers);

struct CustomerVouchersHistoryModel : HistoryItemProtocol {
    std::optional<int64_t> totalElements;  // over all pages
    std::optional<std::vector<Vouchers>> vouchers;

    static auto keyTable() {
        return std::tuple{json::field("totalElements", &CustomerVouchersHistoryModel::totalElements),
                          json::field("vouchers", &CustomerVouchersHistoryModel::vouchers)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CustomerVouchersHistoryModel);

}  // namespace zidedova
