#pragma once
// The builder steps that the three cash charge bodies share (cash on
// delivery, reference number, cash account). Each body then adds what is its
// own. Included by their sources only.

#include <optional>

#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/records/requests/ChargeBodyTypes.h"
#include "zidedova/records/requests/ChargeRequestFields.h"

namespace zidedova {

template <class Record>
void fillCashChargeBody(Record& record, const ChargeRequestFields& fields, const char* paymentMethod,
                        std::optional<double> amount, const DeliveryAddress& address) {
    record.merchantCode = fields.merchantCode;
    record.merchantRefNum = fields.merchantRefNum;
    record.customerProfileId = fields.customerProfileId;
    record.customerMobile = fields.customerMobile;
    record.customerEmail = fields.customerEmail;
    record.customerCif = fields.customerCif;
    record.paymentMethod = paymentMethod;
    record.amount = amount.value_or(0);
    record.currencyCode = fields.currencyCode;
    record.payment_description = fields.description;
    record.chargeItems = fields.chargeItems;
    // Covers the amount above; nothing set below enters it.
    record.signature = record.generateSignature();
    // Absent when the customer has no name (the cash-account body overrides this).
    if (const auto& customer = SDKInitializeModel::shared().customer) record.customerName = customer->customerName;
    record.language = "en-gb";
    record.scheduledTime = fields.scheduledTime;
    record.serviceTypeCode = fields.serviceTypeCode;
    record.branchCode = fields.branchCode;
    if (address) record.address = PayWithAddress(address);
    record.deliveryType = fields.deliveryType;
    record.voucher = LoyaltyInfo::shared().voucher;
}

}  // namespace zidedova
