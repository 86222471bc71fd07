// Records that the component declares with their JSON form but never builds:
// their key order, omission of absent fields and the mirror decoding.

#include <gtest/gtest.h>

#include "tests/support/DecodeCases.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/BillUploadRequestParams.h"
#include "zidedova/records/requests/ChargeWithCouponParams.h"
#include "zidedova/records/requests/CustomerLogin.h"
#include "zidedova/records/requests/GetInstallmentParams.h"
#include "zidedova/records/requests/PayWithClearCardParams.h"
#include "zidedova/records/requests/RequestParamsBase.h"

using namespace zidedova;
using json::Json;

namespace {
using test::keysOf;

// Every key of a record whose fields are all set, in encoding order, survives
// a decode and re-encode unchanged.
template <class R>
void expectRoundTrip(const Json& body, const std::vector<std::string>& keyOrder) {
    // Decodes from a parsed Json tree rather than text, so the comparison below works on the same
    // tree.
    auto record = json::decode<R>(body);
    // The dumped body in the failure message shows which record failed to decode.
    ASSERT_TRUE(record.has_value()) << body.dump();
    Json encoded = json::encode(*record);
    // Key order is checked separately because it is not what the value comparison on the next line
    // is testing.
    EXPECT_EQ(keysOf(encoded), keyOrder);
    // Every value, nested ones included, must come back unchanged, so a key that either direction
    // drops or spells differently fails here.
    EXPECT_EQ(encoded, body);
}
}  // namespace

// Each body sets every top-level field, so the expected key list is the record's full encoding
// order.
TEST(DeclaredRecords, EncodeEveryKeyInOrderAndReadThemBack) {
    expectRoundTrip<CustomerLogin>(
        Json::parse(R"({"mobileNumber":"0100","password":"pw","merchantAccountNumber":"M1"})"),
        {"mobileNumber", "password", "merchantAccountNumber"});
    // Keys are compared character for character, so "messagCode" must stay spelled exactly as in
    // this list.
    expectRoundTrip<RequestParamsBase>(
        Json::parse(
            R"({"type":"T","messagCode":"C","accountNumber":"A","language":"en-gb","merchant":{"accountNumber":"M"}})"),
        {"type", "messagCode", "accountNumber", "language", "merchant"});
    // Only the top-level keys are listed; the nested billData, customerData and merchant are
    // covered by the value comparison.
    expectRoundTrip<BillUploadRequestParams>(
        Json::parse(
            R"({"billData":{"billItems":[{"itemId":"i","description":"d"}],"currencyCode":"EGP","merchantRefNum":"R","totalAmount":12.5},
                        "customerData":{"email":"e","mobileNumber":"m"},"language":"en-gb","merchant":{"accountNumber":"M"},
                        "messagCode":"BillUploadRq","recieverCode":"RAZUZ","senderCode":"M","type":"T"})"),
        {"billData", "customerData", "language", "merchant", "messagCode", "recieverCode", "senderCode", "type"});
    // A record with a single field still encodes as an object holding just that key.
    expectRoundTrip<GetInstallmentParams>(Json::parse(R"({"accountNumber":"A"})"), {"accountNumber"});
    // Numbers such as 1.0 and 3.0 must re-encode equal, the empty purchaseItems array stays an
    // empty array, and scheduledTime is carried here as a plain string.
    expectRoundTrip<ChargeWithCouponParams>(
        Json::parse(R"({"merchantCode":"M","merchantRefNum":"R","customerProfileId":"P","customerMobile":"0100",
                        "customerEmail":"e","customerName":"n","paymentMethod":"CARD","amount":1.5,"currencyCode":"EGP",
                        "description":"d","chargeItems":[{"itemId":"i","price":1.0,"quantity":1}],"signature":"S",
                        "couponValidationRequest":{"language":"EN","coupon":"SAVE","partnerId":"105223","purchaseItems":[],"purchaseAmount":3.0},
                        "selectedShippingAddress":{"address":"a","governorate":"g","city":"c","area":"r","receiverName":"n"},
                        "selectedDeliveryType":{"name":"x","shippingFees":5.0},"customerCif":"C","branchCode":"B",
                        "scheduledTime":"2024-03-03T14:05:09.120Z","orderPlacementChannel":"app"})"),
        {"merchantCode", "merchantRefNum", "customerProfileId", "customerMobile", "customerEmail", "customerName",
         "paymentMethod", "amount", "currencyCode", "description", "chargeItems", "signature",
         "couponValidationRequest", "selectedShippingAddress", "selectedDeliveryType", "customerCif", "branchCode",
         "scheduledTime", "orderPlacementChannel"});
    // The nested address, delivery type, loyalty account and coupon each set only one key, and
    // they still round-trip because their unset fields are left out.
    expectRoundTrip<PayWithClearCardParams>(
        Json::parse(R"({"merchantCode":"M","merchantRefNum":"R","customerProfileId":"P","cardNumber":"4111",
                        "cardExpiryYear":"29","cardExpiryMonth":"01","cvv":"123","customerMobile":"0100","customerEmail":"e",
                        "paymentMethod":"CARD","amount":2.0,"currencyCode":"EGP","description":"d","chargeItems":[],
                        "signature":"S","selectedShippingAddress":{"address":"a"},"selectedDeliveryType":{"code":"c"},
                        "customerCif":"C","branchCode":"B","scheduledTime":"t","loyaltyPoints":13.0,
                        "loyaltyPointsMonetary":4.5,"loyaltyAccount":{"accountTypeCode":"LYA"},
                        "couponValidationRequest":{"coupon":"SAVE"}})"),
        {"merchantCode",
         "merchantRefNum",
         "customerProfileId",
         "cardNumber",
         "cardExpiryYear",
         "cardExpiryMonth",
         "cvv",
         "customerMobile",
         "customerEmail",
         "paymentMethod",
         "amount",
         "currencyCode",
         "description",
         "chargeItems",
         "signature",
         "selectedShippingAddress",
         "selectedDeliveryType",
         "customerCif",
         "branchCode",
         "scheduledTime",
         "loyaltyPoints",
         "loyaltyPointsMonetary",
         "loyaltyAccount",
         "couponValidationRequest"});
}

TEST(DeclaredRecords, AbsentFieldsAreLeftOutAndWrongKindsFail) {
    // A default-built record has every field absent and encodes as an empty object.
    EXPECT_EQ(json::encode(CustomerLogin{}).dump(), "{}");
    CustomerLogin login;
    login.mobileNumber = "0100";
    EXPECT_EQ(json::encode(login).dump(), R"({"mobileNumber":"0100"})");

    EXPECT_EQ(json::encode(RequestParamsBase{}).dump(), "{}");
    RequestParamsBase base;
    base.merchant = PaymentOptionsMerchant{};
    // A present but empty nested merchant is kept as "{}".
    EXPECT_EQ(json::encode(base).dump(), R"({"merchant":{}})");
    auto decoded = json::decodeText<RequestParamsBase>(R"({"merchant":{"accountNumber":"A1"}})");
    ASSERT_TRUE(decoded);
    // Decoding a body with only the merchant leaves the other four fields absent.
    EXPECT_FALSE(decoded->type || decoded->messagCode || decoded->accountNumber || decoded->language);
    EXPECT_EQ(decoded->merchant->accountNumber, "A1");

    BillUploadRequestParams upload;
    // A value assigned to a single field produces an object with only that key.
    upload.type = "BillRequestDataModel";
    EXPECT_EQ(json::encode(upload).dump(), R"({"type":"BillRequestDataModel"})");

    // A value of another kind fails the whole record.
    EXPECT_FALSE(json::decodeText<CustomerLogin>(R"({"mobileNumber":100})"));
    // A wrong kind inside a nested object also fails the outer record.
    EXPECT_FALSE(json::decodeText<RequestParamsBase>(R"({"merchant":{"accountNumber":7}})"));
    // An array where billData's object belongs is rejected.
    EXPECT_FALSE(json::decodeText<BillUploadRequestParams>(R"({"billData":[]})"));
    // A numeric string is not converted to a number.
    EXPECT_FALSE(json::decodeText<ChargeWithCouponParams>(R"({"amount":"1.5"})"));
}
