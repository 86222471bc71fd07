/*
 * Checks two replies. VoucherSubmitionResponse needs every key at every level, while
 * PromoCodeResponseModel treats all of its keys as optional. payment and purchase build the full
 * valid purchase text; their parameters swap in a different customerProperties or discountInfo
 * object. purchaseWith changes or removes one top-level key of that text.
 */
#include <gtest/gtest.h>

#include "tests/support/DecodeCases.h"
#include "zidedova/records/responses/PromoCodeResponseModel.h"
#include "zidedova/records/responses/VoucherSubmitionResponse.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {
// ignoreBillExpirationCheck is text here; a JSON true in its place is rejected in
// EveryKeyIsRequired.
const std::string customerProperties =
    R"({"CUSTOMER_MOBILE":"01000000000","CustRefNum":"C-9","ignoreBillExpirationCheck":"true","TrxDate":"2024-01-02"})";
const std::string discountInfo = R"({"promoCode":"SAVE10","discountAmount":10})";

// With the defaults, both nested objects are valid. Callers pass raw object text to make one
// nested key fail.
std::string payment(const std::string& properties = customerProperties, const std::string& discount = discountInfo) {
    return R"({"amount":500,"status":"PAID","transactionCreationDate":1700000000123,"fcrn":"F-1",)"
           R"("zidedOvamentId":"Z-1","bankPaymentId":"B-1","gatewayPaymentId":"G-1","customerProperties":)" +
           properties + R"(,"gatewayPaymentDate":1700000000999,"extraBillInfo":"none","discountInfo":)" + discount +
           "}";
}

std::string purchase(const std::string& pmtInfo = payment()) {
    return R"({"type":"VoucherResponse","billTypeCode":7,"shippingFees":0,"cashOnDeliveryExtraFees":0,)"
           R"("pmtInfoValDataModel":)" +
           pmtInfo +
           R"(,"orderFees":3,"statusCode":200,"statusDescription":"OK","basketPayment":false,)"
           R"("messagCode":"M1","requestUID":"r-1","asyncReqUID":"a-1"})";
}

// The full purchase with one key of the top level replaced or removed.
std::string purchaseWith(const std::string& key, const char* value) {
    // The text is parsed and dumped again, so the result is valid JSON whatever is replaced.
    auto j = json::Json::parse(purchase());
    // A null value removes the key; any other value is parsed as JSON and replaces or adds it.
    if (value) {
        j[key] = json::Json::parse(value);
    } else {
        j.erase(key);
    }
    return j.dump();
}
}  // namespace

TEST(VoucherPurchaseReply, EveryKeyIsRequired) {
    // An empty object fails first at "type". Null and 0 fail for a bool, 2.5 fails for an integer
    // fee, and both 10.5 and "10" fail for discountAmount. Renamed keys count as missing: in the
    // camel-cased customerProperties, the failure is reported at CUSTOMER_MOBILE.
    expectDecodeCases<VoucherSubmitionResponse>({
        {purchase()},
        {purchaseWith("unknown", R"({"deep":[1]})")},
        {R"({})", "type"},
        {R"(null)", ""},
        {purchaseWith("asyncReqUID", nullptr), "asyncReqUID"},
        {purchaseWith("basketPayment", "null"), "basketPayment"},
        {purchaseWith("basketPayment", "0"), "basketPayment"},
        {purchaseWith("shippingFees", "2.5"), "shippingFees"},
        {purchaseWith("statusCode", R"("200")"), "statusCode"},
        {purchaseWith("pmtInfoValDataModel", "null"), "pmtInfoValDataModel"},
        {purchase(payment(customerProperties, R"({"promoCode":"P","discountAmount":10.5})")),
         "pmtInfoValDataModel.discountInfo.discountAmount"},
        {purchase(payment(customerProperties, R"({"promoCode":"P","discountAmount":"10"})")),
         "pmtInfoValDataModel.discountInfo.discountAmount"},
        {purchase(
             payment(R"({"customerMobile":"010","CustRefNum":"C","ignoreBillExpirationCheck":"x","trxDate":"d"})")),
         "pmtInfoValDataModel.customerProperties.CUSTOMER_MOBILE"},
        {purchase(
             payment(R"({"CUSTOMER_MOBILE":"010","CustRefNum":"C","ignoreBillExpirationCheck":true,"TrxDate":"d"})")),
         "pmtInfoValDataModel.customerProperties.ignoreBillExpirationCheck"},
        {purchase([] {
             // Only the capital D differs, and that is enough to make zidedOvamentId count as
             // missing.
             auto p = json::Json::parse(payment());
             p.erase("zidedOvamentId");
             p["zidedOvamentID"] = "Z-1";
             return p.dump();
         }()),
         "pmtInfoValDataModel.zidedOvamentId"},
    });
}

TEST(VoucherPurchaseReply, ReadsAndWritesEveryField) {
    auto reply = json::decodeText<VoucherSubmitionResponse>(purchase());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->billTypeCode, 7);
    // The value is past the 32-bit range, so the check fails unless the whole number is kept.
    EXPECT_EQ(reply->pmtInfoValDataModel.transactionCreationDate, 1700000000123);
    // The field zidedOvamentID is read from the key zidedOvamentId.
    EXPECT_EQ(reply->pmtInfoValDataModel.zidedOvamentID, "Z-1");
    EXPECT_EQ(reply->pmtInfoValDataModel.customerProperties.trxDate, "2024-01-02");
    EXPECT_EQ(reply->pmtInfoValDataModel.discountInfo.promoCode, "SAVE10");
    EXPECT_EQ(reply->pmtInfoValDataModel.discountInfo.discountAmount, 10);
    // Encoding reproduces the compacted input exactly, with the same keys, order and values.
    EXPECT_EQ(json::encode(*reply).dump(), compact(purchase()));
}

TEST(PromoCodeReply, DecodesByTheStrictRules) {
    const std::string full =
        R"({"giftDescription":"Free bag","matchedItems":[{"itemSKU":"SKU-1","originalPrice":100.0,"discountValue":15.0,)"
        R"("priceAfterDiscount":85.0},{"itemSKU":"SKU-2"}],"discountAmount":15.5})";
    // Every key is optional and unknown keys are ignored. Type errors are reported with their
    // path, including the index of the list element at fault.
    expectDecodeCases<PromoCodeResponseModel>({
        {full},
        {R"({})"},
        {R"({"discountAmount":15,"matchedItems":[],"other":"x"})"},
        {R"(null)", ""},
        {R"({"discountAmount":"15"})", "discountAmount"},
        {R"({"matchedItems":{}})", "matchedItems"},
        {R"({"matchedItems":[{"itemSKU":"a"},{"itemSKU":12}]})", "matchedItems[1].itemSKU"},
        {R"({"matchedItems":[null]})", "matchedItems[0]"},
    });
    EXPECT_EQ(reencode<PromoCodeResponseModel>(full), compact(full));

    // The integer 15 is accepted for discountAmount and reads as 15.0.
    auto reply = json::decodeText<PromoCodeResponseModel>(R"({"discountAmount":15,"matchedItems":[{"itemSKU":"a"}]})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->discountAmount, 15.0);
    EXPECT_FALSE(reply->giftDescription);
    EXPECT_FALSE(reply->matchedItems->at(0).priceAfterDiscount);
    // Absent fields are left out. matchedItems is written before discountAmount, the reverse of
    // the input, so the order comes from the model. The integer 15 comes back as 15.0.
    EXPECT_EQ(json::encode(*reply).dump(), R"({"matchedItems":[{"itemSKU":"a"}],"discountAmount":15.0})");

    // An empty list stays present and empty; it is not turned into an absent field.
    auto emptyList = json::decodeText<PromoCodeResponseModel>(R"({"matchedItems":[]})");
    ASSERT_TRUE(emptyList && emptyList->matchedItems);
    EXPECT_TRUE(emptyList->matchedItems->empty());
}
