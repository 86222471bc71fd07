/*
 * Decodes the reply to a voucher purchase into a top-level record that holds payment details. The
 * payment details in turn hold customer properties and discount info. Members are plain values
 * rather than optionals. Numbers default to zero and the flag to false until decoding fills them.
 * Several JSON keys differ from their member names in case or spelling, so the keyTable strings,
 * not the members, set the expected keys.
 */
#pragma once
// The reply to a voucher purchase. Every key is required: a reply missing
// one, or holding a null, does not decode.

#include <cstdint>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

// Its keys mix styles ("CUSTOMER_MOBILE", "CustRefNum", "TrxDate"), so each string must be kept
// exactly as written. All four members, including ignoreBillExpirationCheck and trxDate, are held
// as text rather than as a flag or a number.
class CustomerProperties {
public:
    std::string customerMobile;
    std::string custRefNum;
    std::string ignoreBillExpirationCheck;
    std::string trxDate;

    static auto keyTable() {
        return std::tuple{json::field("CUSTOMER_MOBILE", &CustomerProperties::customerMobile),
                          json::field("CustRefNum", &CustomerProperties::custRefNum),
                          json::field("ignoreBillExpirationCheck", &CustomerProperties::ignoreBillExpirationCheck),
                          json::field("TrxDate", &CustomerProperties::trxDate)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CustomerProperties);

class DiscountInfo {
public:
    std::string promoCode;
    // A whole number here, while PromoCodeResponseModel holds its discountAmount as a double.
    int64_t discountAmount = 0;

    static auto keyTable() {
        return std::tuple{json::field("promoCode", &DiscountInfo::promoCode),
                          json::field("discountAmount", &DiscountInfo::discountAmount)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(DiscountInfo);

// Nested records are held by value: they are required, so always present,
// and never change after decoding.
class PmtInfoValDataModel {
public:
    int64_t amount = 0;
    std::string status;
    // Both dates in this record are int64_t values rather than text, unlike trxDate in
    // CustomerProperties.
    int64_t transactionCreationDate = 0;
    std::string fcrn;
    std::string zidedOvamentID;
    std::string bankPaymentID;
    std::string gatewayPaymentID;
    CustomerProperties customerProperties;
    int64_t gatewayPaymentDate = 0;
    std::string extraBillInfo;
    DiscountInfo discountInfo;

    static auto keyTable() {
        using R = PmtInfoValDataModel;
        return std::tuple{json::field("amount", &R::amount),
                          json::field("status", &R::status),
                          json::field("transactionCreationDate", &R::transactionCreationDate),
                          json::field("fcrn", &R::fcrn),
                          json::field("zidedOvamentId", &R::zidedOvamentID),
                          json::field("bankPaymentId", &R::bankPaymentID),
                          json::field("gatewayPaymentId", &R::gatewayPaymentID),
                          json::field("customerProperties", &R::customerProperties),
                          json::field("gatewayPaymentDate", &R::gatewayPaymentDate),
                          json::field("extraBillInfo", &R::extraBillInfo),
                          json::field("discountInfo", &R::discountInfo)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PmtInfoValDataModel);

class VoucherSubmitionResponse {
public:
    std::string type;
    // Every amount and code in this reply is an int64_t, unlike the double fees in PaymentMethods.
    int64_t billTypeCode = 0;
    int64_t shippingFees = 0;
    int64_t cashOnDeliveryExtraFees = 0;
    PmtInfoValDataModel pmtInfoValDataModel;
    int64_t orderFees = 0;
    int64_t statusCode = 0;
    std::string statusDescription;
    bool basketPayment = false;
    // The member is spelled the same as its key. The member may be renamed, but the key string
    // must stay "messagCode" to match the reply.
    std::string messagCode;
    std::string requestUID;
    std::string asyncReqUID;

    static auto keyTable() {
        using R = VoucherSubmitionResponse;
        return std::tuple{json::field("type", &R::type),
                          json::field("billTypeCode", &R::billTypeCode),
                          json::field("shippingFees", &R::shippingFees),
                          json::field("cashOnDeliveryExtraFees", &R::cashOnDeliveryExtraFees),
                          json::field("pmtInfoValDataModel", &R::pmtInfoValDataModel),
                          json::field("orderFees", &R::orderFees),
                          json::field("statusCode", &R::statusCode),
                          json::field("statusDescription", &R::statusDescription),
                          json::field("basketPayment", &R::basketPayment),
                          json::field("messagCode", &R::messagCode),
                          json::field("requestUID", &R::requestUID),
                          json::field("asyncReqUID", &R::asyncReqUID)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(VoucherSubmitionResponse);

}  // namespace zidedova
