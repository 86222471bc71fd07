/*
 * Checks the loyalty history and offer records against their JSON. runDecodeChecks takes each body
 * together with whether it should decode and, for some bodies, a callback that inspects the
 * decoded value. Decoding accepts missing and unknown keys but rejects any value of the wrong JSON
 * kind, and one bad element fails the whole page or list. Encoding writes only the fields that are
 * set, in a fixed key order. The voucher page and its element share the HistoryItemProtocol base,
 * while the points transaction does not.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/DecodeCases.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/loyalty/CustomerPointsHistoryModel.h"
#include "zidedova/records/loyalty/CustomerVouchersHistoryModel.h"
#include "zidedova/records/loyalty/ProgramVouchersModel.h"

using namespace zidedova;

TEST(PointsHistory, DecodesAPage) {
    // The passing cases cover a full page, an empty object, an empty list and null versus empty
    // branches. The failing ones cover a string count, a fractional date, a numeric branch code,
    // an object where a list belongs, a null element and a null body.
    test::runDecodeChecks<CustomerPointsHistoryModel>({
        {R"({"resultCount":31,"loyaltyTransactionModels":[{"id":1,"transactionStatus":{"id":2,"code":"EARN",
             "nameAr":"اكتساب","nameEn":"Earned"},"transactionDate":1700000000000,"amount":250.75,"points":12,
             "expiryDate":1800000000000,"readyToUseDate":1700000001000,"redemptionDate":null,
             "branch":{"code":"B1","nameAr":"فرع","nameEn":"Branch"}}],"page":0})",
         true,
         [](const CustomerPointsHistoryModel& page) {
             // resultCount is optional, so it is compared with a plain 31 through optional
             // equality and is absent for "{}".
             EXPECT_EQ(page.resultCount, 31);
             const auto& t = page.loyaltyTransactionModels->at(0);
             EXPECT_EQ(t.transactionStatus->nameEn, "Earned");
             // Dates are kept as whole numbers; the case with 1.5 shows that a fractional date is
             // rejected.
             EXPECT_EQ(t.transactionDate, 1700000000000);
             // The JSON holds the integer 12, but the field is compared as 12.0, so integral JSON
             // is read into a floating-point field.
             EXPECT_EQ(t.points, 12.0);
             // An explicit null leaves the optional empty, just as a missing key would.
             EXPECT_FALSE(t.redemptionDate);
             EXPECT_EQ(t.branch->code, "B1");
         }},
        {R"({})", true,
         [](const CustomerPointsHistoryModel& page) {
             EXPECT_FALSE(page.loyaltyTransactionModels);
             EXPECT_FALSE(page.resultCount);
         }},
        {R"({"resultCount":3,"loyaltyTransactionModels":[]})", true,
         [](const CustomerPointsHistoryModel& page) {
             // An empty array gives a present but empty list, which differs from the absent list
             // of the "{}" case.
             EXPECT_TRUE(page.loyaltyTransactionModels->empty());
             EXPECT_EQ(page.resultCount, 3);
         }},
        {R"({"loyaltyTransactionModels":[{"branch":null},{"branch":{}}]})", true,
         [](const CustomerPointsHistoryModel& page) {
             // A null branch is absent, while the next element's "{}" gives a present branch with
             // every field absent.
             EXPECT_FALSE(page.loyaltyTransactionModels->at(0).branch);
             ASSERT_TRUE(page.loyaltyTransactionModels->at(1).branch);
             EXPECT_FALSE(page.loyaltyTransactionModels->at(1).branch->nameEn);
         }},
        {R"({"resultCount":"3"})", false},
        {R"({"loyaltyTransactionModels":[{"transactionDate":1.5}]})", false},
        {R"({"loyaltyTransactionModels":[{"branch":{"code":1}}]})", false},
        {R"({"loyaltyTransactionModels":{}})", false},
        {R"({"loyaltyTransactionModels":[null]})", false},
        {R"(null)", false},
    });
}

TEST(VoucherHistory, DecodesAPage) {
    test::runDecodeChecks<CustomerVouchersHistoryModel>({
        {R"({"totalElements":2,"vouchers":[{"discountAmount":50,"giftDescription":"Coffee","couponId":9,
             "maskedCode":"AB**12","couponExpiry":1800000000000,"balanceBefore":100.5,"balanceAfter":50.5,
             "point":50,"creationDate":1700000000000,"status":"ACTIVE","discountType":"PERCENTAGE"}]})",
         true,
         [](const CustomerVouchersHistoryModel& page) {
             // The integer 50 is read into the floating-point discountAmount, while couponId must
             // be an integer: the string "9" fails the page.
             const auto& v = page.vouchers->at(0);
             EXPECT_EQ(v.discountAmount, 50.0);
             EXPECT_EQ(v.couponId, 9);
             EXPECT_EQ(v.status, "ACTIVE");  // kept as received
             EXPECT_EQ(v.balanceAfter, 50.5);
         }},
        {R"({})", true},
        {R"({"vouchers":[{"couponId":"9"}]})", false},
        {R"({"vouchers":[{"status":true}]})", false},
        {R"({"totalElements":2.5})", false},
    });

    // Both page and element are history items; the points records are not.
    std::shared_ptr<HistoryItemProtocol> item = std::make_shared<Vouchers>();
    // A Vouchers element can be held through a HistoryItemProtocol pointer and cast back to its
    // own type.
    EXPECT_TRUE(std::dynamic_pointer_cast<Vouchers>(item));
    // Both checks are evaluated at compile time, so a change to either base class stops the build
    // rather than failing at run time.
    static_assert(std::is_base_of_v<HistoryItemProtocol, CustomerVouchersHistoryModel>);
    static_assert(!std::is_base_of_v<HistoryItemProtocol, LoyaltyTransactionModels>);
}

TEST(HistoryRecords, EncodePresentFieldsInKeyOrder) {
    // The fields are assigned in a different order from the one they are encoded in, and
    // discountAmount set from the integer 10 is written as 10.0.
    Vouchers voucher;
    voucher.status = "used";
    voucher.couponId = 3;
    voucher.discountAmount = 10;
    EXPECT_EQ(json::encode(voucher).dump(), R"({"discountAmount":10.0,"couponId":3,"status":"used"})");

    LoyaltyTransactionModels transaction;
    // A present but empty Branch encodes as "{}" rather than being dropped like the unset fields.
    transaction.branch = Branch{};
    transaction.id = 1;
    EXPECT_EQ(json::encode(transaction).dump(), R"({"id":1,"branch":{}})");
}

TEST(ProgramVouchers, DecodesTheOfferList) {
    using Offers = std::vector<ProgramVouchersModel>;
    // The top level is a bare array. In the failing bodies, 50 is accepted for cashAmount but
    // 100.5 is rejected for the whole-number customerPrice, 1 is not taken as a bool, and a single
    // bad element fails the list even after a valid one.
    test::runDecodeChecks<Offers>({
        {R"([{"id":11,"gift":{"description":"d","id":5,"nameAr":"هدية","nameEn":"Gift","descriptionEn":"de",
              "descriptionAr":"دا","loyaltyPointCost":500,"cashAmount":50,"giftType":"SOMETHING_NEW","budget":1000,
              "customerPrice":100,"aggregatorPrice":90,"partnerPrice":80,"consumedBudget":12.5,
              "canRetrievedOnline":true,"program":{"id":2,"code":"P","nameEn":"Prog","nameAr":"برنامج",
              "minOffer":1,"programType":{"id":3,"nameEn":"T","nameAr":"ت","code":"PT","supportedGiftTypes":[
              {"id":4,"code":"DISCOUNT","nameAr":"خصم","nameEn":"Discount"}],"generate":false},"partial":true},
              "image":"https://img","discountValue":15,"discountType":"PERCENTAGE"},
              "loyaltyProgram":{"id":7,"nameEn":"L","nameAr":"ل"},"status":{"id":1,"code":"A","nameAr":"ن",
              "nameEn":"Active"}}])",
         true,
         [](const Offers& offers) {
             const auto& offer = offers.at(0);
             EXPECT_EQ(offer.loyaltyProgram->id, 7);
             EXPECT_EQ(offer.gift->customerPrice, 100);
             EXPECT_EQ(offer.gift->cashAmount, 50.0);
             EXPECT_EQ(offer.gift->giftType, "SOMETHING_NEW");
             // canRetrievedOnline is an optional bool. In a later case, neither mis-cased spelling
             // of its key matches, so the flag stays absent.
             EXPECT_EQ(offer.gift->canRetrievedOnline, true);
             // Reaches four nested records down, to the first supported gift type's code.
             EXPECT_EQ(offer.gift->program->programType->supportedGiftTypes->at(0).code, "DISCOUNT");
             EXPECT_EQ(offer.status->nameEn, "Active");
         }},
        {R"([])", true, [](const Offers& offers) { EXPECT_TRUE(offers.empty()); }},
        {R"([{},{"gift":null},{"id":1,"unknown":2}])", true,
         [](const Offers& offers) {
             // An empty element, a null gift and an unknown key all decode, and every element is
             // kept.
             EXPECT_EQ(offers.size(), 3u);
             EXPECT_FALSE(offers[0].id);
             EXPECT_FALSE(offers[1].gift);
         }},
        {R"([{"gift":{"canretrievedonline":true,"canRetrievedOnLine":false}}])", true,
         [](const Offers& offers) { EXPECT_FALSE(offers[0].gift->canRetrievedOnline); }},
        {R"([{"gift":{"program":{"programType":{"supportedGiftTypes":[]}}}}])", true,
         [](const Offers& offers) {
             // An empty supportedGiftTypes array, nested three levels down, is kept as a present
             // but empty list.
             const auto& types = offers[0].gift->program->programType->supportedGiftTypes;
             ASSERT_TRUE(types);
             EXPECT_TRUE(types->empty());
         }},
        {R"([{"id":1},{"gift":{"customerPrice":"100"}}])", false},
        {R"([{"gift":{"customerPrice":100.5}}])", false},
        {R"([{"gift":{"canRetrievedOnline":1}}])", false},
        {R"([{"gift":{"program":{"programType":{"supportedGiftTypes":[{"id":"4"}]}}}}])", false},
        {R"([{"gift":{"program":{"programType":{"supportedGiftTypes":{}}}}}])", false},
        {R"({"id":1})", false},
        {R"(null)", false},
    });

    ProgramVouchersModel onlyId;
    onlyId.id = 11;
    // Only the set id is written; every other optional key is omitted.
    EXPECT_EQ(json::encode(onlyId).dump(), R"({"id":11})");
}
