#pragma once
// The builder steps that every charge body shares. A body calls one of them,
// then signs and adds what is its own; which shared fields it sends follows
// from the fields it declares, and its key table alone decides the order on
// the wire. Included by the bodies' sources only.

#include <optional>
#include <string>

#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/records/requests/ChargeBodyTypes.h"
#include "zidedova/records/requests/ChargeRequestFields.h"

namespace zidedova {

struct ChargeBodyStep {
    const char* paymentMethod;
    std::optional<double> amount;  // 0 when absent
    std::string language;
    // The cash bodies leave "customerName" out when the launch customer has
    // none; the others send the empty text.
    bool customerNameAbsentWhenMissing = false;
};

// What the beneficiary-wallet charge shares with the others: merchant,
// customer contact, method, amount, currency, description, items, language.
template <class Record>
void fillChargeIdentity(Record& record, const ChargeRequestFields& fields, const ChargeBodyStep& step) {
    record.merchantCode = fields.merchantCode;
    record.merchantRefNum = fields.merchantRefNum;
    if constexpr (requires { record.customerProfileID; }) {
        record.customerProfileID = fields.customerProfileId;
    } else {
        record.customerProfileId = fields.customerProfileId;
    }
    record.customerMobile = fields.customerMobile;
    record.customerEmail = fields.customerEmail;
    record.paymentMethod = step.paymentMethod;
    record.amount = step.amount.value_or(0);
    record.currencyCode = fields.currencyCode;
    if constexpr (requires { record.valUPaymentParamsDescription; }) {
        record.valUPaymentParamsDescription = fields.description;
    } else {
        record.payment_description = fields.description;
    }
    record.chargeItems = fields.chargeItems;
    record.language = step.language;
}

// The identity, the customer's name and CIF, the branch and the scheduled
// time; then, for the bodies that declare them, the service type, the
// delivery address and option, the points to redeem and the applied coupon.
template <class Record>
void fillChargeBody(Record& record, const ChargeRequestFields& fields, const ChargeBodyStep& step,
                    const DeliveryAddress& address = nullptr) {
    fillChargeIdentity(record, fields, step);
    if (step.customerNameAbsentWhenMissing) {
        record.customerName = fields.launchCustomerName;
    } else {
        record.customerName = fields.customerName;
    }
    record.customerCif = fields.customerCif;
    record.branchCode = fields.branchCode;
    record.scheduledTime = fields.scheduledTime;
    if constexpr (requires { record.serviceTypeCode; }) record.serviceTypeCode = fields.serviceTypeCode;
    if constexpr (requires { record.deliveryType; }) {
        if (address) record.address = PayWithAddress(address);
        record.deliveryType = fields.deliveryType;
    }
    if constexpr (requires { record.loyaltyPoints; }) {
        record.loyaltyPoints = fields.loyaltyPoints;
        record.loyaltyAccount = fields.loyaltyAccount;
        record.loyaltyPointsMonetary = fields.loyaltyPointsMonetary;
    }
    if constexpr (requires { record.voucher; }) record.voucher = LoyaltyInfo::shared().voucher;
}

}  // namespace zidedova
