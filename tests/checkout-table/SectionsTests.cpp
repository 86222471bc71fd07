// Which sections and rows the checkout shows for a merchant reply and a launch
// state, read from the table as a person reads it.

#include "tests/checkout-table/TableFixture.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

const char* kMerchant = R"({"paymentMethods":[
    {"code":"PayUsingCC","name":"Card"},
    {"code":"VALU","name":"valU"},
    {"code":"DirIvUvado","name":"Pay at outlet"},
    {"code":"MWALLET","name":"Mobile wallet"}],"statusCode":200})";

const char* kLaunch = R"({"customer":{"customerName":"Mona","customerMobile":"01000000000"},
    "merchant":{"merchantCode":"M1","secureKey":"k","branch":"Zamalek","serviceType":"PICKUP"},
    "chargeItems":[{"itemId":"i1","price":100,"quantity":2}],"allowVoucher":true})";

}  // namespace

TEST_F(CheckoutTableTest, MethodRowsKeepTheHandledMethodsInTheServersOrder) {
    launch(kLaunch);
    serveMerchant(kMerchant);
    open();
    EXPECT_EQ(methodRows(), (std::vector<std::string>{"Card", "Pay at outlet", "Mobile wallet"}));
    EXPECT_EQ(headers(), (std::vector<std::string>{"Choose Payment Method", "Add Voucher", "", ""}));
    EXPECT_EQ(breakup(), (std::vector<std::string>{"branch Zamalek", "redeemed 0.00 EGP", "serviceType PICKUP",
                                                   "subtotal 200.00 EGP", "total 200.00 EGP"}));
}
