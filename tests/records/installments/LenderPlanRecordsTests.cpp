/*
 * Checks how the installment-plan inquiry reply maps to and from JSON: which bodies decode, how
 * the nested customer block and its tenure entries come out, and that encoding writes only the
 * fields that are set, under the same keys that decoding reads.
 */
#include <gtest/gtest.h>

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/checkout/valUInstallmentsPlans.h"

using namespace zidedova;

TEST(LenderPlans, DecodeTheInquiryReply) {
    struct Case {
        const char* body;
        bool decodes;
    };
    // Missing fields and unknown keys such as "extra" are accepted. A value of the wrong JSON kind
    // (a string status code, a string EMI, a null tenure entry) or a null top-level body fails the
    // whole decode.
    const Case cases[] = {
        {R"({"type":"VALU","referenceNumber":"R1","merchantRefNumber":"M1","statusCode":200,"statusDescription":"OK",
             "valUCustomerVerificationResponse":{"TRANSACTION_ID":"T9","TOTAL_FINANCED_AMOUNT":3000.5,
             "TENURE_LIST":[{"TENURE_MONTH":12,"EMI":250.5},{"TENURE_MONTH":6}]},"extra":null})",
         true},
        {R"({})", true},
        {R"({"valUCustomer":{"TRANSACTION_ID":"T9"}})", true},
        {R"({"statusCode":"200"})", false},
        {R"({"valUCustomerVerificationResponse":{"TENURE_LIST":[{"EMI":"250"}]}})", false},
        {R"({"valUCustomerVerificationResponse":{"TENURE_LIST":[null]}})", false},
        {R"(null)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json::decodeText<valUInstallmentsPlans>(c.body).has_value(), c.decodes) << c.body;
    }

    auto full = json::decodeText<valUInstallmentsPlans>(cases[0].body);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->valUCustomer->transactionID, "T9");
    EXPECT_EQ(full->valUCustomer->tenureList->at(0), (TenureList{12, 250.5}));
    // A tenure entry without "EMI" decodes to an empty optional, which compares unequal to an
    // explicit 0.0 in the next check.
    EXPECT_EQ(full->valUCustomer->tenureList->at(1), (TenureList{6, std::nullopt}));
    EXPECT_NE(full->valUCustomer->tenureList->at(1), (TenureList{6, 0.0}));

    // The block under the field's own name is not the lender's key.
    EXPECT_FALSE(json::decodeText<valUInstallmentsPlans>(cases[2].body)->valUCustomer);
    // Keys are matched case-sensitively, so both lower-case spellings are ignored and the entry
    // equals a default-built one.
    auto lowerCase = json::decodeText<TenureList>(R"({"tenureMonth":12,"emi":1})");
    EXPECT_EQ(*lowerCase, TenureList{});
    auto noTenures = json::decodeText<ValUCustomer>(R"({"TRANSACTION_ID":"T"})");
    // A customer block without "TENURE_LIST" leaves the list absent, not present and empty.
    EXPECT_FALSE(noTenures->tenureList);
}

TEST(LenderPlans, EncodePresentFieldsUnderTheSameKeys) {
    // The absent EMI is left out of the object rather than written as null.
    EXPECT_EQ(json::encode(TenureList{12, std::nullopt}).dump(), R"({"TENURE_MONTH":12})");
    valUInstallmentsPlans plans;
    plans.statusCode = 200;
    plans.valUCustomer = ValUCustomer{"T", std::nullopt, std::vector{TenureList{3, 100.0}}};
    // statusCode was assigned first but is encoded after the nested response, so the encoder fixes
    // key order regardless of assignment order; an EMI set to 100.0 is written as 100.0.
    EXPECT_EQ(
        json::encode(plans).dump(),
        R"({"valUCustomerVerificationResponse":{"TRANSACTION_ID":"T","TENURE_LIST":[{"TENURE_MONTH":3,"EMI":100.0}]},)"
        R"("statusCode":200})");
}
