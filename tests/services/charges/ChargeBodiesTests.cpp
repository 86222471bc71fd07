// Every charge by payment method, as the server receives it: the full body
// built from a complete launch, the sparse body built from nothing, and the
// signature each carries.

#include <functional>

#include "tests/support/ChargeFixture.h"
#include "zidedova/core/PaymentConstants.h"
#include "zidedova/platform/crypto/Sha256.h"

using namespace zidedova;
using test::Body;
using test::kReturnUrl;
using test::typedCard;

namespace {

// What a charge body carries from the shared state, written once.
constexpr const char* kAddress =
    R"({"address":"12 Nile St,Floor 3","governorate":"GOV","city":"","area":"","receiverName":"Ali"})";
// Each record below stands for what test::fillSharedState puts in the shared state. The full
// bodies compare against these exact objects, so they must change together with that fixture.
constexpr const char* kDelivery = R"({"name":"Express","shippingFees":30})";
constexpr const char* kItems = R"([{"itemId":"i1","description":"Shirt","price":100,"quantity":2}])";
constexpr const char* kPointsAccount = R"({"accountTypeCode":"LYA","accountId":"A7","monetaryValue":"40"})";
constexpr const char* kCashAccount = R"({"accountTypeCode":"SDA","balance":5})";

// Builds the lender plans from a minimal reply. The full lender charge copies "VREF" into
// valUBillData.orderRefNo and "T9" into valUBillData.transactionId.
std::shared_ptr<valUInstallmentsPlans> lenderPlans() {
    return std::make_shared<valUInstallmentsPlans>(*json::decodeText<valUInstallmentsPlans>(
        R"({"referenceNumber":"VREF","valUCustomerVerificationResponse":{"TRANSACTION_ID":"T9"}})"));
}

// Replaces the placeholders of a body template with the shared records.
Body expand(const char* templ) {
    // The template has to be valid JSON, so each placeholder is a quoted string and is replaced by
    // a parsed object here.
    Body body = Body::parse(templ);
    // Only top-level values are visited. A placeholder inside a nested object or array, such as
    // within valUBillData, would stay as literal text.
    for (auto& [key, value] : body.items()) {
        // Numbers, booleans and objects pass through untouched. A string that matches no
        // placeholder below also stays as it is.
        if (!value.is_string()) continue;
        const auto text = value.get<std::string>();
        if (text == "$ADDRESS") value = Body::parse(kAddress);
        if (text == "$DELIVERY") value = Body::parse(kDelivery);
        if (text == "$ITEMS") value = Body::parse(kItems);
        if (text == "$POINTS_ACCOUNT") value = Body::parse(kPointsAccount);
        if (text == "$CASH_ACCOUNT") value = Body::parse(kCashAccount);
        // The voucher is read from LoyaltyInfo at expansion time, not from a constant. expand must
        // therefore run after test::fillSharedState, as it does in the full-launch test.
        if (text == "$VOUCHER") value = Body::parse(json::encode(*LoyaltyInfo::shared().voucher).dump());
    }
    return body;
}

// Expected signatures are recomputed from the plain signed text with the same hashing call. The
// signature test separately pins one fixed upper-case vector, so this helper can't hide a case or
// algorithm change.
std::string digest(const std::string& text) { return crypto::sha256Hex(text, true); }

using Send = std::function<void(std::function<void()> done)>;

// Adapts a completion counter to a charge's completion by ignoring both of its arguments. The
// tests wait only for the reply, and every check is made on the request the server recorded.
PaymentInfo::ChargeCompletion charged(std::function<void()> done) {
    return [done = std::move(done)](auto, auto) { done(); };
}

// One payment method, described twice. The full pair is sent after test::fillSharedState. The
// sparse pair is sent with untouched shared state, which shows which keys fall back to "" or 0 and
// which are left out.
struct ChargeCase {
    const char* name;
    Send full;               // called with the full shared state
    const char* fullBody;    // without "signature"
    // Signed text concatenates the fields with no separators. For example, M1 + R1 + C1 +
    // CashOnDelivery + 150.456 printed with two decimals + the key gives
    // "M1R1C1CashOnDelivery150.46key-9". The body itself still carries 150.456.
    std::string fullSigned;  // the text the full body's signature hashes
    Send sparse;             // called with the shared state of a fresh process
    const char* sparseBody;
    // Empty fields add nothing to the signed text, and a missing amount is printed as "0.00". So a
    // sparse cash-on-delivery charge signs just "CashOnDelivery0.00".
    std::string sparseSigned;
};

// Nine cases in a fixed order. Other tests index this vector by position, so [0] must stay cash on
// delivery and [2] must stay cash account.
std::vector<ChargeCase> chargeCases() {
    using test::deliveryAddress;
    // Methods differ in small ways that the bodies pin down. Cash on delivery, cash account and
    // loyalty send language "en-gb" even when sparse, while the wallet and lender charges fall
    // back to "EN". Cash on delivery and cash account add "orderPlacementChannel", while
    // reference-number and wallet charges add "paymentSource".
    return {
        {"cash on delivery",
         [](auto done) { PaymentInfo::shared().payCashOnDelivery(150.456, deliveryAddress(), charged(done)); },
         R"({"merchantCode":"M1","merchantRefNum":"R1","customerProfileId":"C1","customerMobile":"+20 100",
             "customerEmail":"m@x.io","paymentMethod":"CashOnDelivery","amount":150.456,"currencyCode":"EGP",
             "description":"Shirt","chargeItems":"$ITEMS","selectedShippingAddress":"$ADDRESS",
             "selectedDeliveryType":"$DELIVERY","customerName":"Mona","language":"en-gb","serviceTypeCode":"DELIVERY",
             "branchCode":"BR1","customerCif":"CIF7","scheduledTime":"2024-03-03T14:05:09.120Z",
             "couponValidationRequest":"$VOUCHER","orderPlacementChannel":"app"})",
         "M1R1C1CashOnDelivery150.46key-9",
         [](auto done) { PaymentInfo::shared().payCashOnDelivery(std::nullopt, nullptr, charged(done)); },
         R"({"merchantCode":"","merchantRefNum":"","customerMobile":"","customerEmail":"",
             "paymentMethod":"CashOnDelivery","amount":0,"description":"","language":"en-gb",
             "orderPlacementChannel":"app"})",
         "CashOnDelivery0.00"},
        {"reference number",
         [](auto done) { PaymentInfo::shared().payByRefNumber(150.456, deliveryAddress(), 1, charged(done)); },
         R"({"merchantCode":"M1","merchantRefNum":"R1","customerProfileId":"C1","customerMobile":"+20 100",
             "customerEmail":"m@x.io","paymentMethod":"DirIvUvado","amount":150.456,"currencyCode":"EGP",
             "description":"Shirt","chargeItems":"$ITEMS","selectedShippingAddress":"$ADDRESS",
             "selectedDeliveryType":"$DELIVERY","customerName":"Mona","language":"en-gb","serviceTypeCode":"DELIVERY",
             "branchCode":"BR1","customerCif":"CIF7","scheduledTime":"2024-03-03T14:05:09.120Z",
             "couponValidationRequest":"$VOUCHER","paymentSource":"SDK_IOS"})",
         "M1R1C1DirIvUvado150.46key-9",
         [](auto done) { PaymentInfo::shared().payByRefNumber(std::nullopt, nullptr, 1, charged(done)); },
         R"({"merchantCode":"","merchantRefNum":"","customerMobile":"","customerEmail":"","paymentMethod":"DirIvUvado",
             "amount":0,"description":"","language":"en-gb","paymentSource":"SDK_IOS"})",
         "DirIvUvado0.00"},
        {"cash account",
         [](auto done) { PaymentInfo::shared().payWithCashAccount(150.456, deliveryAddress(), charged(done)); },
         R"({"merchantCode":"M1","merchantRefNum":"R1","customerProfileId":"C1","customerMobile":"+20 100",
             "customerEmail":"m@x.io","paymentMethod":"CashAccount","amount":150.456,"currencyCode":"EGP",
             "description":"Shirt","chargeItems":"$ITEMS","enable3DS":false,"customerName":"Mona","language":"en-gb",
             "authCaptureModePayment":0,"selectedShippingAddress":"$ADDRESS","selectedDeliveryType":"$DELIVERY",
             "customerCif":"CIF7","branchCode":"BR1","scheduledTime":"2024-03-03T14:05:09.120Z","loyaltyPoints":13,
             "loyaltyPointsMonetary":45.5,"loyaltyAccount":"$POINTS_ACCOUNT","serviceTypeCode":"DELIVERY",
             "couponValidationRequest":"$VOUCHER","cashAccount":"$CASH_ACCOUNT","orderPlacementChannel":"app"})",
         "M1R1C1CashAccount150.46key-9",
         [](auto done) { PaymentInfo::shared().payWithCashAccount(std::nullopt, nullptr, charged(done)); },
         R"({"merchantCode":"","merchantRefNum":"","customerMobile":"","customerEmail":"","paymentMethod":"CashAccount",
             "amount":0,"description":"","enable3DS":false,"customerName":"","language":"en-gb",
             "authCaptureModePayment":0,"orderPlacementChannel":"app"})",
         "CashAccount0.00"},
        {"loyalty points",
         [](auto done) { PaymentInfo::shared().payWithLoyalty(150.456, deliveryAddress(), charged(done)); },
         R"({"merchantCode":"M1","merchantRefNum":"R1","customerProfileId":"C1","customerMobile":"+20 100",
             "customerEmail":"m@x.io","customerName":"Mona","paymentMethod":"Loyalty","amount":150.456,
             "currencyCode":"EGP","description":"Shirt","chargeItems":"$ITEMS","selectedShippingAddress":"$ADDRESS",
             "selectedDeliveryType":"$DELIVERY","customerCif":"CIF7","branchCode":"BR1",
             "scheduledTime":"2024-03-03T14:05:09.120Z","loyaltyPoints":13,"loyaltyPointsMonetary":45.5,
             "loyaltyAccount":"$POINTS_ACCOUNT","couponValidationRequest":"$VOUCHER","language":"en-gb",
             "serviceTypeCode":"DELIVERY"})",
         "M1R1C1Loyalty150.46key-9",
         [](auto done) { PaymentInfo::shared().payWithLoyalty(std::nullopt, nullptr, charged(done)); },
         R"({"merchantCode":"","merchantRefNum":"","customerMobile":"","customerEmail":"","customerName":"",
             "paymentMethod":"Loyalty","amount":0,"description":"","language":"en-gb"})",
         "Loyalty0.00"},
        {"wallet by notification",
         [](auto done) { PaymentInfo::shared().payByWallet(" 0100 ", 150.456, deliveryAddress(), charged(done)); },
         R"({"merchantCode":"M1","merchantRefNum":"R1","customerProfileId":"C1","paymentMethod":"MWALLET",
             "customerName":"Mona","customerMobile":"+20 100","customerEmail":"m@x.io","amount":150.456,
             "description":"Shirt","language":"ar-eg","chargeItems":"$ITEMS","debitMobileWalletNo":" 0100 ",
             "currencyCode":"EGP","selectedShippingAddress":"$ADDRESS","selectedDeliveryType":"$DELIVERY",
             "customerCif":"CIF7","branchCode":"BR1","scheduledTime":"2024-03-03T14:05:09.120Z",
             "paymentSource":"SDK_IOS"})",
         "M1R1C1MWALLET150.46 0100 key-9",
         [](auto done) { PaymentInfo::shared().payByWallet("", std::nullopt, nullptr, charged(done)); },
         R"({"merchantCode":"","merchantRefNum":"","paymentMethod":"MWALLET","customerName":"","customerMobile":"",
             "customerEmail":"","amount":0,"description":"","language":"EN","debitMobileWalletNo":"",
             "paymentSource":"SDK_IOS"})",
         "MWALLET0.00"},
        {"wallet by QR code",
         [](auto done) { PaymentInfo::shared().payByWalletQRCode(150.456, deliveryAddress(), charged(done)); },
         R"({"merchantCode":"M1","merchantRefNum":"R1","customerProfileId":"C1","paymentMethod":"MWALLET",
             "customerName":"Mona","customerMobile":"+20 100","customerEmail":"m@x.io","amount":150.456,
             "description":"Shirt","language":"ar-eg","chargeItems":"$ITEMS","currencyCode":"EGP",
             "selectedShippingAddress":"$ADDRESS","selectedDeliveryType":"$DELIVERY","customerCif":"CIF7",
             "branchCode":"BR1","scheduledTime":"2024-03-03T14:05:09.120Z","paymentSource":"SDK_IOS"})",
         "M1R1C1MWALLET150.46key-9",
         [](auto done) { PaymentInfo::shared().payByWalletQRCode(std::nullopt, nullptr, charged(done)); },
         R"({"merchantCode":"","merchantRefNum":"","paymentMethod":"MWALLET","customerName":"","customerMobile":"",
             "customerEmail":"","amount":0,"description":"","language":"EN","paymentSource":"SDK_IOS"})",
         "MWALLET0.00"},
        {"installment lender",
         [](auto done) {
             // Tenure 6 from the TenureList, OTP "1234", and VREF and T9 from lenderPlans() all
             // end up inside valUBillData. The list's 120.5 appears nowhere in the body. The
             // customer code "VC1" is also inserted into the signed text between the amount and
             // the key.
             PaymentInfo::shared().payByValU("VC1", lenderPlans(), TenureList{6, 120.5}, "1234", 150.456,
                                             deliveryAddress(), charged(done));
         },
         R"({"merchantCode":"M1","merchantRefNum":"R1","customerProfileId":"C1","customerMobile":"+20 100",
             "customerEmail":"m@x.io","customerName":"Mona","paymentMethod":"VALU","amount":150.456,
             "currencyCode":"EGP","description":"Shirt","chargeItems":"$ITEMS","valuCustomerCode":"VC1",
             "valUBillData":{"tenure":6,"otpValue":"1234","orderRefNo":"VREF","customerCode":"VC1",
                             "transactionId":"T9","amountPaid":150.456,"purchaseDesc":"Shirt"},
             "language":"ar-eg","selectedShippingAddress":"$ADDRESS","selectedDeliveryType":"$DELIVERY",
             "scheduledTime":"2024-03-03T14:05:09.120Z"})",
         "M1R1C1VALU150.46VC1key-9",
         [](auto done) {
             // With nothing given, valUBillData still goes out with customerCode "", amountPaid 0
             // and purchaseDesc "". Tenure, OTP, order reference and transaction id are left out.
             PaymentInfo::shared().payByValU("", nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr,
                                             charged(done));
         },
         R"({"merchantCode":"","merchantRefNum":"","customerMobile":"","customerEmail":"","customerName":"",
             "paymentMethod":"VALU","amount":0,"description":"","valuCustomerCode":"",
             "valUBillData":{"customerCode":"","amountPaid":0,"purchaseDesc":""},"language":"EN"})",
         "VALU0.00"},
        {"lender plan inquiry",
         [](auto done) { PaymentInfo::shared().fetchValUInstallments("VC1", 150.456, [done](auto, auto) { done(); }); },
         R"({"merchantCode":"M1","merchantRefNum":"R1","customerProfileId":"C1","customerMobile":"+20 100",
             "customerEmail":"m@x.io","customerName":"Mona","paymentMethod":"VALU","amount":150.456,
             "currencyCode":"EGP","description":"Shirt","chargeItems":"$ITEMS","valuCustomerCode":"VC1",
             "language":"ar-eg","customerCif":"CIF7","branchCode":"BR1","scheduledTime":"2024-03-03T14:05:09.120Z"})",
         "M1R1C1VALU150.46VC1key-9",
         [](auto done) {
             // The plan inquiry posts to the same charge path, so send() can check it like a
             // charge. Its completion is adapted inline with both arguments ignored, the same way
             // charged() does it.
             PaymentInfo::shared().fetchValUInstallments("", std::nullopt, [done](auto, auto) { done(); });
         },
         R"({"merchantCode":"","merchantRefNum":"","customerMobile":"","customerEmail":"","customerName":"",
             "paymentMethod":"VALU","amount":0,"description":"","valuCustomerCode":"","language":"EN"})",
         "VALU0.00"},
        {"beneficiary wallet",
         [](auto done) {
             // The card number, expiry year, expiry month and CVV come from typedCard(). With 3-D
             // Secure on, returnUrl and authCaptureModePayment false are added. The four strings
             // become customProperties in order: senderName, transactionPurpose, beneficiaryName,
             // beneficiaryWalletNumber.
             PaymentInfo::shared().payWithAVL(typedCard(), true, 150.456, "Sam", "Gift", "Bee", "0111", charged(done));
         },
         R"({"merchantCode":"M1","merchantRefNum":"R1","customerProfileId":"C1","cardNumber":"4111111111111111",
             "cardExpiryYear":"2030","cardExpiryMonth":"07","cvv":"123","customerMobile":"+20 100",
             "customerEmail":"m@x.io","paymentMethod":"CARD","amount":150.456,"currencyCode":"EGP",
             "description":"Shirt","chargeItems":"$ITEMS",
             "customProperties":[{"key":"senderName","value":"Sam"},{"key":"transactionPurpose","value":"Gift"},
                                 {"key":"beneficiaryName","value":"Bee"},
                                 {"key":"beneficiaryWalletNumber","value":"0111"}],
             "extraBillingAccKeys":[],"returnUrl":"https://zidedova.io/3d","enable3DS":true,
             "authCaptureModePayment":false,"language":"en-gb"})",
         std::string("M1R1C1CARD150.46") + "4111111111111111" + "2030" + "07" + "123" + kReturnUrl + "key-9",
         [](auto done) {
             // Even with every argument absent, all four customProperties are sent with empty
             // values. The 3-D Secure keys and returnUrl are absent from the body, yet the
             // expected signed text still ends with kReturnUrl.
             PaymentInfo::shared().payWithAVL(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt, std::nullopt, charged(done));
         },
         R"({"merchantCode":"","merchantRefNum":"","customerProfileId":"","cardNumber":"","cardExpiryYear":"",
             "cardExpiryMonth":"","cvv":"","customerMobile":"","customerEmail":"","paymentMethod":"CARD","amount":0,
             "description":"",
             "customProperties":[{"key":"senderName","value":""},{"key":"transactionPurpose","value":""},
                                 {"key":"beneficiaryName","value":""},{"key":"beneficiaryWalletNumber","value":""}],
             "extraBillingAccKeys":[],"language":"en-gb"})",
         std::string("CARD0.00") + kReturnUrl},
    };
}

// Each test sends its charges one after another through this fixture's test server. Every send()
// first clears the recorded requests, so the last request always belongs to the charge just made.
class ChargeBodies : public test::ChargeTest {
protected:
    // Runs one charge call and waits on the counter its completion increments. It checks that the
    // request was a POST to the charge path with an empty query, then returns the parsed body for
    // comparison.
    Body send(const Send& call) {
        server.clearRequests();
        int calls = 0;
        call([&calls] { ++calls; });
        waitFor(calls);
        auto sent = lastRequest();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.path, test::kChargePath);
        EXPECT_EQ(sent.query, "");
        return Body::parse(sent.body);
    }
};

}  // namespace

// The templates leave out "signature", so it is added here as the digest of the full signed text
// before the whole body is compared.
TEST_F(ChargeBodies, FullLaunchSendsEveryKeyWithItsValue) {
    test::fillSharedState();
    for (const auto& c : chargeCases()) {
        SCOPED_TRACE(c.name);
        Body expected = expand(c.fullBody);
        expected["signature"] = digest(c.fullSigned);
        EXPECT_EQ(send(c.full), expected);
    }
}

// No fillSharedState, so this runs on the fixture's fresh shared state. The sparse bodies hold no
// placeholders and are parsed without expand().
TEST_F(ChargeBodies, EmptyLaunchSendsFallBacksAndLeavesTheRestOut) {
    for (const auto& c : chargeCases()) {
        SCOPED_TRACE(c.name);
        Body expected = Body::parse(c.sparseBody);
        expected["signature"] = digest(c.sparseSigned);
        EXPECT_EQ(send(c.sparse), expected);
    }
}

// The signature has three sources, checked in order: a computed upper-case digest, the same digest
// when the launch signature is empty, and the launch signature itself when it is set.
TEST_F(ChargeBodies, SignaturesAreUpperCaseDigestsOrTheLaunchSignature) {
    test::fillSharedState();
    auto cases = chargeCases();
    // An independent vector for one of them: the digits and their case.
    EXPECT_EQ(send(cases[0].full)["signature"], "B64B56DA472FDEF990E9A5D8739E8F049CF2902F49F12F171666CA9C9AEFE18C");

    // An empty launch signature must not be sent as is. The charge falls back to hashing its own
    // signed text.
    SDKInitializeModel::shared().signature = "";  // an empty launch signature counts as none
    EXPECT_EQ(send(cases[0].full)["signature"], digest(cases[0].fullSigned));

    // A non-empty launch signature replaces the digest unchanged, with its mixed case kept, for
    // all nine methods.
    SDKInitializeModel::shared().signature = "host-Sig";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(send(c.full)["signature"], "host-Sig");
    }
}

// Checks the JSON kind of a value as well as its content, since equal numbers can differ between
// integer and floating form.
TEST_F(ChargeBodies, IntegersAndNumbersKeepTheirKindOnTheWire) {
    test::fillSharedState();
    auto cases = chargeCases();
    // Index 2 is the cash-account case in chargeCases().
    Body cash = send(cases[2].full);
    // The server reads the cash account's capture mode as an integer, and
    // amounts go out unrounded.
    EXPECT_TRUE(cash["authCaptureModePayment"].is_number_integer());
    EXPECT_TRUE(cash["enable3DS"].is_boolean());
    // 99.999 goes out as 99.999, not 100.00. Only the signed text rounds to two decimals.
    EXPECT_EQ(
        send([](auto done) { PaymentInfo::shared().payCashOnDelivery(99.999, nullptr, charged(done)); })["amount"],
        99.999);

    // A beneficiary-wallet charge without 3-D Secure never says "enable3DS": false.
    Body avl = send([](auto done) {
        // With 3-D Secure off, the body leaves out all three of enable3DS, authCaptureModePayment
        // and returnUrl. With it on, as in the full case, authCaptureModePayment false is sent.
        PaymentInfo::shared().payWithAVL(std::nullopt, false, 10, "S", "P", "B", "W", charged(done));
    });
    EXPECT_FALSE(avl.contains("enable3DS") || avl.contains("authCaptureModePayment") || avl.contains("returnUrl"));
}

// Each shared-state combination is sent through six charge methods. selectedDeliveryType must
// appear only in the single case that sends it, and then hold exactly the first option.
TEST_F(ChargeBodies, DeliveryOptionNeedsAnExactDeliveryServiceAndACourierWithOptions) {
    struct Case {
        const char* name;
        std::optional<std::string> serviceType;
        std::shared_ptr<Courier> courier;  // null: none selected
        bool sendsOption;
    };
    // One courier with a single option named "Express". The option's other fields are unset and
    // must not show up in the sent object.
    auto withOptions = std::make_shared<Courier>("C", "Fast", std::vector{std::make_shared<DeliveryDataModel>()});
    withOptions->deliveryDataModelObjects->front()->name = "Express";
    // The service type must be exactly "DELIVERY", and the courier must have a non-empty options
    // list. Lower case, another type, an empty list, an absent list or no courier each drop the
    // key.
    const Case cases[] = {
        {"DELIVERY with a courier", "DELIVERY", withOptions, true},
        {"lower-case service type", "delivery", withOptions, false},
        {"pickup", "PICKUP", withOptions, false},
        {"no service type", std::nullopt, withOptions, false},
        {"a courier without options", "DELIVERY",
         std::make_shared<Courier>("C", "Fast", std::vector<std::shared_ptr<DeliveryDataModel>>{}), false},
        {"a courier whose options are absent", "DELIVERY", std::make_shared<Courier>("C", "Fast", std::nullopt), false},
        {"no courier", "DELIVERY", nullptr, false},
    };
    const std::pair<const char*, Send> charges[] = {
        {"cash on delivery", [](auto done) { PaymentInfo::shared().payCashOnDelivery(1, nullptr, charged(done)); }},
        {"reference number", [](auto done) { PaymentInfo::shared().payByRefNumber(1, nullptr, 1, charged(done)); }},
        {"cash account", [](auto done) { PaymentInfo::shared().payWithCashAccount(1, nullptr, charged(done)); }},
        {"loyalty", [](auto done) { PaymentInfo::shared().payWithLoyalty(1, nullptr, charged(done)); }},
        {"wallet", [](auto done) { PaymentInfo::shared().payByWalletQRCode(1, nullptr, charged(done)); }},
        {"lender",
         [](auto done) {
             PaymentInfo::shared().payByValU("V", nullptr, std::nullopt, "1", 1, nullptr, charged(done));
         }},
    };
    for (const auto& c : cases) {
        // Each case installs a new merchant and courier in the shared state, so no case inherits
        // the previous one's settings.
        auto merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9");
        merchant->serviceType = c.serviceType;
        SDKInitializeModel::shared().merchant = merchant;
        ShippingInfo::shared().selectedCourier = c.courier;
        for (const auto& [name, charge] : charges) {
            SCOPED_TRACE(std::string(c.name) + ", " + name);
            Body body = send(charge);
            EXPECT_EQ(body.contains("selectedDeliveryType"), c.sendsOption);
            if (c.sendsOption) {
                // Only the name appears because the option's other fields were never set. In the
                // full case, kDelivery also carries shippingFees 30.
                EXPECT_EQ(body["selectedDeliveryType"], Body::parse(R"({"name":"Express"})"));
            }
        }
    }
}

// The cash-account and loyalty charges read the same loyalty state, and each case checks four
// keys. Missing keys are compared as null, so "absent" is expected exactly where the case's
// expected object lacks the key.
TEST_F(ChargeBodies, PointsAndAccountsFollowTheLoyaltyState) {
    struct Case {
        const char* name;
        std::optional<double> points;
        std::optional<double> monetary;
        const char* walletAccounts;  // the customer's accounts; null: no customer information
        const char* expected;        // the loyalty keys of the cash-account body
    };
    // 12.0 points are sent as the integer 12. Zero points drop the points, their value and the
    // points account, but the first SDA account, with balance 1, is still sent. 3.5 points are
    // sent as 4. The lower-case "lya" does not count as a points account.
    const Case cases[] = {
        {"whole points stay whole", 12.0, 40, R"([{"accountTypeCode":"LYA"},{"accountTypeCode":"SDA","balance":1}])",
         R"({"loyaltyPoints":12,"loyaltyPointsMonetary":40,"loyaltyAccount":{"accountTypeCode":"LYA"},
             "cashAccount":{"accountTypeCode":"SDA","balance":1}})"},
        {"no points: no points account, the cash balance still goes", 0, 0,
         R"([{"accountTypeCode":"LYA"},{"accountTypeCode":"SDA","balance":1},{"accountTypeCode":"SDA","balance":2}])",
         R"({"cashAccount":{"accountTypeCode":"SDA","balance":1}})"},
        {"points without a points account", 3.5, std::nullopt, R"([{"accountTypeCode":"lya"}])",
         R"({"loyaltyPoints":4})"},
        {"points without customer information", 1, 2, nullptr, R"({"loyaltyPoints":1,"loyaltyPointsMonetary":2})"},
    };
    const char* loyaltyKeys[] = {"loyaltyPoints", "loyaltyPointsMonetary", "loyaltyAccount", "cashAccount"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& loyalty = LoyaltyInfo::shared();
        loyalty.loyaltyPoints = c.points;
        loyalty.loyaltyPointsMonetary = c.monetary;
        // Cleared before every case, so one case's accounts can't carry over into a case that has
        // no customer information.
        loyalty.customerInfo.reset();
        if (c.walletAccounts) {
            loyalty.customerInfo =
                json::decodeText<CustomerLoyaltyInfo>(std::string(R"({"walletAccounts":)") + c.walletAccounts + "}");
            // Stops the case if the accounts failed to decode; otherwise the checks below would
            // compare against no customer information.
            ASSERT_TRUE(loyalty.customerInfo);
        }
        const Body expected = Body::parse(c.expected);
        Body cash = send([](auto done) { PaymentInfo::shared().payWithCashAccount(1, nullptr, charged(done)); });
        Body points = send([](auto done) { PaymentInfo::shared().payWithLoyalty(1, nullptr, charged(done)); });
        for (const char* key : loyaltyKeys) {
            SCOPED_TRACE(key);
            // value() returns a null Body for a missing key, so an absent key only matches an
            // absent expectation.
            EXPECT_EQ(cash.value(key, Body()), expected.value(key, Body()));
            // The loyalty charge carries the same points, but never the cash balance.
            if (std::string(key) == "cashAccount") {
                // The loyalty charge carries the same points keys as the cash-account charge, but
                // it never carries the cash balance.
                EXPECT_FALSE(points.contains(key));
            } else {
                EXPECT_EQ(points.value(key, Body()), expected.value(key, Body()));
            }
        }
    }
}
