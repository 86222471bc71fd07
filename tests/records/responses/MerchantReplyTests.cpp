/*
 * Checks the Merchant reply: strict decoding of its nested records, reading only the exact keys
 * each record maps, and encoding that writes present fields in table order. fullMerchant is the
 * reference text for the decode cases, the field checks and the round trip. The lookalikes text
 * pairs keys that resemble the mapped ones with mapped keys, to show only exact spellings are
 * read.
 */
#include <gtest/gtest.h>

#include "tests/support/DecodeCases.h"
#include "zidedova/records/responses/Merchant.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {
// Every key of every record, in table order ("merchant" first).
const std::string fullMerchant = R"({
  "merchant":{"accountNumber":"4000","monthlyVoulume":1200,"royalPartner":true},
  "type":"MerchantInfo","shippingStatus":"No_Shippment",
  "paymentMethods":[
    {"code":"PayUsingCC","enable":true,"id":1,"name":"Card","selected":false,"fixedFees":2.0,"maxPercentageFees":50.0,
     "minPercentageFees":1.0,"percentageFees":2.5,"balance":0.0,
     "paymentMethodExtraFees":[{"id":11,"minTierAmount":0.0,"maxTierAmount":1000.0,"fixedFees":1.0,"percentageFees":1.5,
                                "minPercentageFees":0.5,"maxPercentageFees":20.0,"feesTypeLookup":"CAF"}]},
    {"code":"MWALLET","paymentMethodExtraFees":[]}],
  "merchantData":{"accountNumber":"4000",
                  "configParamsValueMap":[{"ALLOW_API_PAYMENT_WITHOUT_3DS":true,"MERCHANT_NOTIFICATION_VERSION":"v2"}],
                  "itemCategoryDataModels":[{},{}],"monthlyVoulume":1200,"nameArabic":"متجر","nameEnglish":"Shop",
                  "royalPartner":false,"shippingOptionNever":true},
  "accountType":[{"acctTypeCode":"CC","code":"VISA","default":true,"manageByRazuz":false,"pmtSchemeCode":"S1",
                  "primaryLangDescription":"Visa card","secondaryLangName":"فيزا","threeDSecuredEnabled":true,
                  "status":"ACTIVE"}],
  "cyberSourceEnabled":false,"statusCode":200,"statusDescription":"OK",
  "accountTypeInfo":{"BMISCARD":false,"MC":true,"MEEZACARD":false,"VC":true},
  "requestUID":"r-1","asyncReqUID":"a-1"})";
}  // namespace

TEST(MerchantReply, DecodesByTheStrictRules) {
    // Accepted texts show that unread keys are ignored whatever their value ("merchantInfo",
    // "primaryLangName", "isDefault"), that itemCategoryDataModels takes elements of any kind,
    // that a whole 3.0 passes as an id, and that an integer 5 passes as a fee. Rejected texts name
    // the key at fault: a root that is null or an array, an id of 3.5, a monthlyVoulume of 12.5, a
    // bool given as 0 or 1, or an object where a list is due.
    expectDecodeCases<Merchant>({
        {fullMerchant},
        {R"({})"},
        {R"({"merchantInfo":{"accountNumber":5},"statusCode":200,"unknown":[1,2]})"},
        {R"({"merchant":null,"paymentMethods":null,"merchantData":null,"accountTypeInfo":null})"},
        {R"({"merchantData":{"itemCategoryDataModels":[{"a":1},null,"text",7]}})"},
        {R"({"accountType":[{"primaryLangName":"x","isDefault":"not read either"}]})"},
        {R"({"paymentMethods":[{"fixedFees":5,"id":3.0}]})"},
        {R"(null)", ""},
        {R"([])", ""},
        {R"({"statusCode":"200"})", "statusCode"},
        {R"({"cyberSourceEnabled":1})", "cyberSourceEnabled"},
        {R"({"merchant":{"monthlyVoulume":"1200"}})", "merchant.monthlyVoulume"},
        {R"({"merchantData":[]})", "merchantData"},
        {R"({"merchantData":{"configParamsValueMap":{"ALLOW_API_PAYMENT_WITHOUT_3DS":true}}})",
         "merchantData.configParamsValueMap"},
        {R"({"merchantData":{"configParamsValueMap":[{"ALLOW_API_PAYMENT_WITHOUT_3DS":"true"}]}})",
         "merchantData.configParamsValueMap[0].ALLOW_API_PAYMENT_WITHOUT_3DS"},
        {R"({"merchantData":{"itemCategoryDataModels":{}}})", "merchantData.itemCategoryDataModels"},
        {R"({"merchantData":{"monthlyVoulume":12.5}})", "merchantData.monthlyVoulume"},
        {R"({"merchantData":{"shippingOptionNever":0}})", "merchantData.shippingOptionNever"},
        {R"({"paymentMethods":{}})", "paymentMethods"},
        {R"({"paymentMethods":[{"code":"A"},{"enable":"true"}]})", "paymentMethods[1].enable"},
        {R"({"paymentMethods":[null]})", "paymentMethods[0]"},
        {R"({"paymentMethods":[{"id":3.5}]})", "paymentMethods[0].id"},
        {R"({"paymentMethods":[{"fixedFees":"5"}]})", "paymentMethods[0].fixedFees"},
        {R"({"paymentMethods":[{"paymentMethodExtraFees":[{"feesTypeLookup":1}]}]})",
         "paymentMethods[0].paymentMethodExtraFees[0].feesTypeLookup"},
        {R"({"accountType":[{"default":"true"}]})", "accountType[0].default"},
        {R"({"accountType":{}})", "accountType"},
        {R"({"accountTypeInfo":{"BMISCARD":1}})", "accountTypeInfo.BMISCARD"},
    });
}

TEST(MerchantReply, ReadsEachRecordUnderItsOwnKeys) {
    auto m = json::decodeText<Merchant>(fullMerchant);
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->merchantInfo);
    // merchantInfo is read from the key "merchant", not from its own name.
    EXPECT_EQ(m->merchantInfo->monthlyVoulume, 1200);
    ASSERT_TRUE(m->merchantData && m->merchantData->configParamsValueMap);
    // Config entries use the upper-case keys of the text, such as ALLOW_API_PAYMENT_WITHOUT_3DS.
    EXPECT_EQ(m->merchantData->configParamsValueMap->at(0).allowAPIPaymentWithout3DS, true);
    EXPECT_EQ(m->merchantData->configParamsValueMap->at(0).merchantNotificationVersion, "v2");
    // isDefault comes from "default" and masterCard from "MC".
    EXPECT_EQ(m->accountType->at(0)->isDefault, true);
    EXPECT_EQ(m->accountTypeInfo->masterCard, true);
    ASSERT_EQ(m->paymentMethods->size(), 2u);
    EXPECT_EQ(m->paymentMethods->at(0)->fixedFees, 2.0);
    EXPECT_EQ(m->paymentMethods->at(0)->paymentMethodExtraFees->at(0).feesTypeLookup, "CAF");
    // An empty array decodes to a present, empty list; null at the end of the next block gives an
    // absent one.
    ASSERT_TRUE(m->paymentMethods->at(1)->paymentMethodExtraFees);
    EXPECT_TRUE(m->paymentMethods->at(1)->paymentMethodExtraFees->empty());

    // Keys that only resemble the table's are not read.
    auto lookalikes = json::decodeText<Merchant>(R"({
        "merchantInfo":{"accountNumber":"1"},
        "merchantData":{"monthlyVolume":1200,"itemCategoryDataModels":[{},null,"x"],
                        "configParamsValueMap":[{"allow_api_payment_without_3ds":true,
                                                 "merchant_notification_version":"v"}]},
        "accountType":[{"primaryLangName":"Visa","isDefault":true}],
        "accountTypeInfo":{"masterCard":true,"MC":true,"VC":false},
        "paymentMethods":[{"paymentMethodExtraFees":null}]})");
    // Each lookalike key is skipped: "monthlyVolume" is not "monthlyVoulume", snake-case config
    // keys are not the upper-case ones, and "masterCard" is ignored while "MC" sets it.
    ASSERT_TRUE(lookalikes);
    EXPECT_FALSE(lookalikes->merchantInfo);
    EXPECT_FALSE(lookalikes->merchantData->monthlyVoulume);
    // All three elements are kept, null and "x" included.
    EXPECT_EQ(lookalikes->merchantData->itemCategoryDataModels->size(), 3u);
    const auto& config = lookalikes->merchantData->configParamsValueMap->at(0);
    EXPECT_FALSE(config.allowAPIPaymentWithout3DS || config.merchantNotificationVersion);
    EXPECT_FALSE(lookalikes->accountType->at(0)->primaryLangName);
    EXPECT_FALSE(lookalikes->accountType->at(0)->isDefault);
    const auto& brands = *lookalikes->accountTypeInfo;
    EXPECT_EQ(brands.masterCard, true);
    EXPECT_EQ(brands.visaCard, false);
    // The keys BMISCARD and MEEZACARD were not given, so both fields stay absent rather than
    // false.
    EXPECT_FALSE(brands.bmisCard || brands.meezaCard);
    // Null decodes to an absent list, unlike [] at the end of the previous test.
    EXPECT_FALSE(lookalikes->paymentMethods->at(0)->paymentMethodExtraFees);
}

TEST(MerchantReply, EncodesPresentFieldsInTableOrder) {
    // The round trip equals the compacted text only if the encoder emits every key in the order
    // fullMerchant lists it.
    EXPECT_EQ(reencode<Merchant>(fullMerchant), compact(fullMerchant));

    Merchant empty;
    EXPECT_EQ(json::encode(empty).dump(), "{}");

    Merchant onlyInfo;
    // merchantInfo is a shared pointer; an empty record is still written, as {} under "merchant".
    onlyInfo.merchantInfo = std::make_shared<MerchantInformation>();
    onlyInfo.statusCode = 200;
    EXPECT_EQ(json::encode(onlyInfo).dump(), R"({"merchant":{},"statusCode":200})");

    // The elements' content is not kept: 1 and null are each written back as {}, so only the
    // element count survives.
    auto categories = json::decodeText<Merchant>(R"({"merchantData":{"itemCategoryDataModels":[1,null]}})");
    ASSERT_TRUE(categories);
    EXPECT_EQ(json::encode(*categories).dump(), R"({"merchantData":{"itemCategoryDataModels":[{},{}]}})");

    // primaryLangName is set but not written, because it has no key in the table; only "default"
    // comes out.
    auto type = std::make_shared<AccountType>();
    type->primaryLangName = "Visa";
    type->isDefault = false;
    EXPECT_EQ(json::encode(type).dump(), R"({"default":false})");

    PaymentMethods method;
    method.code = "PayUsingCC";
    EXPECT_EQ(json::encode(method).dump(), R"({"code":"PayUsingCC"})");
}
