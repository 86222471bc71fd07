/*
 * Tests for the payment service: order initialisation, coupon checks, card and saved-card charges,
 * and payment-status queries with their retries. Each test checks the exact JSON body the fake
 * server receives. `fillSharedState` fills merchant, customer, cart, shipping and loyalty state,
 * so the two helper bodies hold the fields a full or an empty state produces in both charge kinds.
 * Charge tests then add their card fields, return URL and an expected signature hashed from the
 * same inputs. The status tests also cover a question built once and asked later, and which
 * failures are retried up to a third attempt.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>

#include "tests/support/ChargeFixture.h"
#include "zidedova/core/PaymentConstants.h"
#include "zidedova/core/PreparedRequest.h"
#include "zidedova/platform/crypto/Sha256.h"
#include "zidedova/platform/foundation/Console.h"

using namespace zidedova;
using test::Body;

namespace {

using test::deliveryAddress;
using test::kChargePath;
using test::kReturnUrl;
using test::typedCard;
// A decodable charge result, used as the success reply by the charge and status tests.
const char* kChargeReply = R"({"statusCode":200,"referenceNumber":"REF-9","paymentAmount":200.5})";

class PaymentService : public test::ChargeTest {
protected:
    using ChargeResult = test::ChargeOutcome;

    // The charge tests' full state with no language chosen: a coupon then asks in "EN".
    static void fillSharedState() { test::fillSharedState(std::nullopt); }
};

// Charge fields both charge kinds send after `fillSharedState`. Each test adds the card part,
// `returnUrl` and `signature` before comparing.
Body sharedPartsOfFullCharge() {
    return Body::parse(R"({
        "merchantCode":"M1","merchantRefNum":"R1","customerProfileId":"C1","customerName":"Mona",
        "customerMobile":"+20 100","customerEmail":"m@x.io","paymentMethod":"CARD","amount":200.5,"currencyCode":"EGP",
        "description":"Shirt","chargeItems":[{"itemId":"i1","description":"Shirt","price":100,"quantity":2}],
        "installmentPlanId":7,"enable3DS":true,"language":"en-gb","authCaptureModePayment":true,
        "selectedShippingAddress":{"address":"12 Nile St,Floor 3","governorate":"GOV","city":"","area":"","receiverName":"Ali"},
        "selectedDeliveryType":{"name":"Express","shippingFees":30},"customerCif":"CIF7","branchCode":"BR1",
        "scheduledTime":"2024-03-03T14:05:09.120Z","loyaltyPoints":13,"loyaltyPointsMonetary":45.5,
        "loyaltyAccount":{"accountTypeCode":"LYA","accountId":"A7","monetaryValue":"40"},"serviceTypeCode":"DELIVERY"})");
}

// With no shared state filled, required strings go out empty, the amount is 0 and both flags are
// false. Optional fields such as `customerProfileId` are left out entirely.
Body sharedPartsOfSparseCharge() {
    return Body::parse(R"({
        "merchantCode":"","merchantRefNum":"","customerName":"","customerMobile":"","customerEmail":"",
        "paymentMethod":"CARD","amount":0,"description":"","language":"en-gb","authCaptureModePayment":false,
        "enable3DS":false})");
}

}  // namespace

// Initialisation sends a different header set from the other calls: no token, language or Accept
// header. The reply is a JSON string handed back as plain text.
TEST_F(PaymentService, InitialisationSendsOnlyContentTypeAndReturnsTheText) {
    fillSharedState();
    server.route("POST", test::kInitPaymentPath, test::FakeReply::json(200, R"("order-token-1")"));
    std::optional<std::string> text;
    int calls = 0;
    PaymentInfo::shared().initPayment(200.5, "SIG", [&](auto t, auto e) {
        ++calls;
        text = t;
        EXPECT_FALSE(e);
    });
    waitFor(calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text, "order-token-1");

    auto sent = onlyRequest();
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    for (const char* absent : {"Accept", "Accept-Language", "Authorization"})
        EXPECT_FALSE(sent.header(absent)) << absent;
    // The signature passed in is sent unchanged, and the cart and description come from the shared
    // state.
    EXPECT_EQ(Body::parse(sent.body), Body::parse(R"({
        "merchantCode":"M1","merchantRefNum":"R1","customerProfileId":"C1","customerMobile":"+20 100",
        "customerEmail":"m@x.io","customerName":"Mona","language":"en-gb","amount":200.5,"signature":"SIG",
        "paymentSource":"SDK_IOS","returnUrl":")" +
                                                  kReturnUrl + R"(",
        "chargeItems":[{"itemId":"i1","description":"Shirt","price":100,"quantity":2}],"description":"Shirt"})"));
}

// An object reply where a string is expected fails with 102 and "Response could not be parsed".
// With no amount, 0 is sent, and an empty cart goes out as [].
TEST_F(PaymentService, SparseInitialisationAndAnObjectReply) {
    SDKInitializeModel::shared().chargeItems = ChargeItemList{};
    server.route("POST", test::kInitPaymentPath, test::FakeReply::json(200, R"({"token":"x"})"));
    std::shared_ptr<RazuzError> error;
    std::optional<std::string> text;
    int calls = 0;
    PaymentInfo::shared().initPayment(std::nullopt, "", [&](auto t, auto e) {
        ++calls;
        text = t;
        error = e;
    });
    waitFor(calls);
    EXPECT_FALSE(text);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, 102);
    EXPECT_EQ(error->message, "Response could not be parsed");
    EXPECT_EQ(Body::parse(onlyRequest().body), Body::parse(R"({
        "merchantCode":"","merchantRefNum":"","customerMobile":"","customerEmail":"","language":"en-gb","amount":0,
        "signature":"","paymentSource":"SDK_IOS","returnUrl":")" +
                                                           kReturnUrl + R"(","chargeItems":[],"description":""})"));
}

// The coupon is sent upper-cased ("save10" becomes "SAVE10") and the merchant code goes into the
// `merchantAccNo` query. Each cart item is mapped with its id as both `itemSKU` and `itemId`, and
// the amount passed in becomes `purchaseAmount`.
TEST_F(PaymentService, CouponCheckPostsTheCartToTheMerchantsUrl) {
    fillSharedState();
    server.route("POST", test::kCouponPath,
                 test::FakeReply::json(200, R"({"giftDescription":"10% off","discountAmount":20.05})"));
    PromoCodeResponseModel reply;
    int calls = 0;
    PaymentInfo::shared().checkPromoCode("save10", "105223", 200, [&](auto r, auto e) {
        ++calls;
        reply = r;
        EXPECT_FALSE(e);
    });
    waitFor(calls);
    EXPECT_EQ(reply.discountAmount, 20.05);

    auto sent = onlyRequest();
    EXPECT_EQ(sent.query, "merchantAccNo=M1");
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok-abc");
    EXPECT_EQ(sent.header("Accept-Language"), "en-gb");
    EXPECT_EQ(Body::parse(sent.body), Body::parse(R"({"language":"EN","coupon":"SAVE10","partnerId":"105223",
        "purchaseItems":[{"itemSKU":"i1","quantity":2,"price":100,"description":"Shirt","itemId":"i1"}],
        "purchaseAmount":200})"));
}

// Even on failure, the completion gets an empty record alongside the error. The error takes its
// code 4001 and message from the reply body.
TEST_F(PaymentService, FailedCouponCheckStillHandsOverAnEmptyRecord) {
    server.route("POST", test::kCouponPath,
                 test::FakeReply::json(400, R"({"statusCode":4001,"statusDescription":"Coupon expired"})"));
    std::optional<PromoCodeResponseModel> reply;
    std::shared_ptr<RazuzError> error;
    int calls = 0;
    PaymentInfo::shared().checkPromoCode("old", "105223", std::nullopt, [&](auto r, auto e) {
        ++calls;
        reply = r;
        error = e;
    });
    waitFor(calls);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->discountAmount);
    EXPECT_FALSE(reply->giftDescription);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, 4001);
    EXPECT_EQ(error->message, "Coupon expired");
    // No merchant was filled here, so the query key goes out with an empty value.
    EXPECT_EQ(onlyRequest().query, "merchantAccNo=");
}

// A full card charge sends the typed card's number, expiry and cvv, and signs them along with the
// order.
TEST_F(PaymentService, CardChargeFullBody) {
    fillSharedState();
    server.route("POST", kChargePath, test::FakeReply::json(200, kChargeReply));
    ChargeResult result;
    PaymentInfo::shared().chargePayment(typedCard(), 7, true, 200.5, deliveryAddress(), result.completion());
    waitFor(result.calls);
    EXPECT_EQ(result.calls, 1);
    ASSERT_TRUE(result.reply);
    EXPECT_EQ(result.reply->referenceNumber, "REF-9");

    auto sent = onlyRequest();
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok-abc");
    EXPECT_EQ(sent.header("Accept"), "application/json");
    Body expected = sharedPartsOfFullCharge();
    expected.update(Body::parse(R"({"cardNumber":"4111111111111111","cardExpiryYear":"2030","cardExpiryMonth":"07",
        "cvv":"123","paymentSource":"SDK_IOS"})"));
    expected["returnUrl"] = kReturnUrl;
    // Expected signature input, in order: merchant code, reference, customer profile, method,
    // amount with two decimals (200.5 becomes "200.50"), card number, expiry year and month, cvv,
    // plan id 7, then the merchant key.
    expected["signature"] = crypto::sha256Hex(
        "M1R1C1CARD200.504111111111111111203007123"
        "7"
        "key-9",
        true);
    EXPECT_EQ(Body::parse(sent.body), expected);  // no coupon in a card charge
}

// A card charge with almost nothing set. Without a customer token no Authorization header is sent.
// An empty courier, zero loyalty and a wallet account with no id add no delivery or loyalty
// fields.
TEST_F(PaymentService, CardChargeSparseBody) {
    auto& merchant = SDKInitializeModel::shared().merchant;
    merchant = std::make_shared<LaunchMerchantModel>("M1", std::nullopt, std::nullopt);
    merchant->serviceType = "delivery";  // only "DELIVERY" sends an option
    ShippingInfo::shared().selectedCourier = std::make_shared<Courier>();
    LoyaltyInfo::shared().loyaltyPoints = 0;
    LoyaltyInfo::shared().loyaltyPointsMonetary = 0;
    LoyaltyInfo::shared().customerInfo =
        json::decodeText<CustomerLoyaltyInfo>(R"({"walletAccounts":[{"accountTypeCode":"LYA"}]})");
    server.route("POST", kChargePath, test::FakeReply::json(200, kChargeReply));
    ChargeResult result;
    PaymentInfo::shared().chargePayment(std::nullopt, 0, false, std::nullopt, nullptr, result.completion());
    waitFor(result.calls);

    auto sent = onlyRequest();
    EXPECT_FALSE(sent.header("Authorization"));
    Body expected = sharedPartsOfSparseCharge();
    expected.update(Body::parse(R"({"merchantCode":"M1","serviceTypeCode":"delivery","cardNumber":"",
        "cardExpiryYear":"","cardExpiryMonth":"","cvv":"","paymentSource":"SDK_IOS"})"));
    expected["returnUrl"] = kReturnUrl;
    // Absent reference, key and card fields add nothing to the signature. Plan id 0 is also left
    // out, and the missing amount is signed as "0.00".
    expected["signature"] = crypto::sha256Hex("M1CARD0.00", true);
    EXPECT_EQ(Body::parse(sent.body), expected);
}

// A saved-card charge sends the card token and the separately given cvv instead of the card
// fields. It carries the coupon check as `couponValidationRequest`, and unlike the card charge it
// adds no `paymentSource`.
TEST_F(PaymentService, SavedCardChargeFullBodyCarriesTheCoupon) {
    fillSharedState();
    server.route("POST", kChargePath, test::FakeReply::json(200, kChargeReply));
    ChargeResult result;
    PaymentInfo::shared().payWithSelectedCard(typedCard(), "321", 7, 200.5, true, deliveryAddress(),
                                              result.completion());
    waitFor(result.calls);
    ASSERT_TRUE(result.reply);

    Body expected = sharedPartsOfFullCharge();
    expected.update(Body::parse(R"({"cardToken":"tok-card","cvv":"321","couponValidationRequest":{"language":"EN",
        "coupon":"SAVE10","partnerId":"105223",
        "purchaseItems":[{"itemSKU":"i1","quantity":2,"price":100,"description":"Shirt","itemId":"i1"}],
        "purchaseAmount":200}})"));
    expected["returnUrl"] = kReturnUrl;
    // Same order as the card signature, with the token and cvv in place of number, expiry and cvv.
    expected["signature"] = crypto::sha256Hex(
        "M1R1C1CARD200.50tok-card321"
        "7"
        "key-9",
        true);
    EXPECT_EQ(Body::parse(onlyRequest().body), expected);
}

// With no merchant set and an empty saved card, the signature input shrinks to the method and
// "0.00".
TEST_F(PaymentService, SavedCardChargeSparseBody) {
    server.route("POST", kChargePath, test::FakeReply::json(200, kChargeReply));
    ChargeResult result;
    PaymentInfo::shared().payWithSelectedCard(SavedCard{}, "", 0, std::nullopt, false, nullptr, result.completion());
    waitFor(result.calls);

    Body expected = sharedPartsOfSparseCharge();
    expected.update(Body::parse(R"({"cardToken":"","cvv":""})"));
    expected["returnUrl"] = kReturnUrl;
    // No merchant code appears here, unlike the sparse card charge, because this test never sets a
    // merchant.
    expected["signature"] = crypto::sha256Hex("CARD0.00", true);
    EXPECT_EQ(Body::parse(onlyRequest().body), expected);
}

// The scheduled time is a fixed instant in epoch milliseconds. It must come out as UTC text with
// milliseconds and a "Z" suffix even when the process zone is far from UTC.
TEST_F(PaymentService, ScheduledTimeIsSentInUtcWhateverTheLocalZone) {
    const char* previous = std::getenv("TZ");
    // The prior TZ is kept as a string because the pointer from `getenv` may not survive `setenv`.
    std::string saved = previous ? previous : "";
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
    SDKInitializeModel::shared().scheduledTime =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1709474709120));
    server.route("POST", kChargePath, test::FakeReply::json(200, kChargeReply));
    ChargeResult result;
    PaymentInfo::shared().chargePayment(std::nullopt, 0, false, 1, nullptr, result.completion());
    waitFor(result.calls);
    // TZ is restored, and `tzset` rerun, before the assertion so later tests in the process see
    // the original zone.
    if (previous) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    EXPECT_EQ(Body::parse(onlyRequest().body)["scheduledTime"], "2024-03-03T14:05:09.120Z");
}

// The status query puts the source in the query string and sends the launch signature lower-cased,
// so "Launch-SIG" becomes "launch-sig".
TEST_F(PaymentService, StatusQueryPostsToTheCheckPathWithTheSource) {
    SDKInitializeModel::shared().merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9");
    SDKInitializeModel::shared().signature = "Launch-SIG";
    const std::string& path = test::kCheckPaymentPath;
    server.route("POST", path, test::FakeReply::json(200, kChargeReply));
    ChargeResult result;
    PaymentInfo::shared().verifyPaymentStatus("ORD-1", 1, result.completion());
    waitFor(result.calls);
    ASSERT_TRUE(result.reply);
    auto sent = onlyRequest();
    EXPECT_EQ(sent.query, "source=SDK_IOS");
    EXPECT_EQ(Body::parse(sent.body),
              Body::parse(R"({"orderRefNo":"ORD-1","merchantAccount":"M1","lang":"en-gb","signature":"launch-sig"})"));
}

// The checkout keeps its question about the order and puts it again as it
// was: a launch state changed meanwhile changes nothing of it.
TEST_F(PaymentService, AKeptStatusQuestionIsAskedAsItWasBuilt) {
    fillSharedState();
    server.route("POST", test::kCheckPaymentPath, test::FakeReply::json(200, kChargeReply));
    // The question captures the server, merchant, token and body at this point. The changes that
    // follow must not reach either of the two asks.
    const auto question = PaymentInfo::paymentStatusQuestion("ORD-1");
    test::FakePlatformServer elsewhere;
    SDKInitializeModel::shared().merchant = std::make_shared<LaunchMerchantModel>("M2", "R2", "key-2");
    SDKInitializeModel::shared().customer->token = "tok-other";
    RazuzSDKConfigurationManager::shared().serverAddress = elsewhere.baseURL();
    for (int attempt = 0; attempt < 2; ++attempt) {
        ChargeResult result;
        PaymentInfo::shared().askPaymentStatus(question, 5, result.completion());
        waitFor(result.calls);
        EXPECT_TRUE(result.reply);
    }
    EXPECT_TRUE(elsewhere.requests().empty());
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].body, sent[0].body);
    EXPECT_EQ(Body::parse(sent[1].body)["merchantAccount"], "M1");
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer tok-abc");
}

// Retry rule exercised here: dropped connections, and error bodies without a description, are
// retried until the third attempt. An error with a description, or a 200 reply that fails to
// decode, is not retried. Starting at attempt 5 gives a single post.
TEST_F(PaymentService, StatusQueryRetriesOnlyUnreadableRepliesBelowTheThirdAttempt) {
    const std::string& path = test::kCheckPaymentPath;
    test::FakeReply dropped = test::FakeReply::json(200, kChargeReply);
    dropped.dropConnection = true;
    struct Case {
        const char* name;
        std::vector<test::FakeReply> replies;  // the last one repeats
        int attempt;
        size_t expectedPosts;
        bool succeeds;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"three transport failures", {dropped}, 1, 3, false, "The connection to the server was lost."},
        {"failure then success", {dropped, test::FakeReply::json(200, kChargeReply)}, 1, 2, true, std::nullopt},
        {"error body with a description",
         {test::FakeReply::json(500, R"({"statusCode":500,"statusDescription":"Order not found"})")},
         1,
         1,
         false,
         "Order not found"},
        {"error body without descriptions",
         {test::FakeReply::json(500, R"({"statusCode":500})")},
         1,
         3,
         false,
         "Response could not be parsed"},
        {"caller starts above the last attempt", {dropped}, 5, 1, false, "The connection to the server was lost."},
        {"undecodable charge result is not retried",
         {test::FakeReply::json(200, R"({"statusCode":"200","referenceNumber":7})")},
         1,
         1,
         false,
         "Response could not be parsed"},
    };
    for (const auto& c : cases) {
        server.clearRequests();
        // Captured as a shared pointer so every call of the handler advances one count. `std::min`
        // then pins the index to the last reply. For example, {dropped, success} drops the first
        // post and answers every later one.
        auto served = std::make_shared<size_t>(0);
        auto replies = c.replies;
        server.route("POST", path, [served, replies](const test::RecordedRequest&) {
            return replies[std::min((*served)++, replies.size() - 1)];
        });
        ChargeResult result;
        PaymentInfo::shared().verifyPaymentStatus("ORD-1", c.attempt, result.completion());
        ASSERT_TRUE(pump.runUntil([&] { return result.calls > 0; })) << c.name;
        pump.drain();
        EXPECT_EQ(result.calls, 1) << c.name;
        EXPECT_EQ(server.requestCount("POST", path), c.expectedPosts) << c.name;
        EXPECT_EQ(static_cast<bool>(result.reply), c.succeeds) << c.name;
        if (c.message) {
            ASSERT_TRUE(result.error) << c.name;
            EXPECT_EQ(result.error->message, c.message) << c.name;
        }
    }
}

// A dropped connection drives the charge down its failure path. The card number, merchant key,
// token and cvv must appear neither in the console nor in the error message.
TEST_F(PaymentService, NoSecretReachesTheConsole) {
    fillSharedState();
    console::Capture capture;
    test::FakeReply dropped = test::FakeReply::json(200, kChargeReply);
    dropped.dropConnection = true;
    server.route("POST", kChargePath, dropped);
    ChargeResult result;
    PaymentInfo::shared().chargePayment(typedCard(), 0, true, 1, nullptr, result.completion());
    waitFor(result.calls);
    ASSERT_TRUE(result.error);
    // The cvv is searched in its quoted JSON form, as it would appear in a logged body.
    for (const char* secret : {"4111111111111111", "key-9", "tok-abc", "\"123\""}) {
        EXPECT_FALSE(capture.contains(secret)) << secret;
        EXPECT_EQ(result.error->message->find(secret), std::string::npos) << secret;
    }
}

// A charge with no body completes with error 9944 through the queue and records no request.
TEST_F(PaymentService, ABodyWithoutADictionaryFormCompletesOnceAndSendsNothing) {
    ChargeResult result;
    PaymentInfo::postCharge(std::nullopt, "zidedova-api/api/payments/charge", result.completion());
    EXPECT_EQ(result.calls, 0);  // never inline
    waitFor(result.calls);
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.reply);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->errorCode, 9944);
    EXPECT_TRUE(server.requests().empty());
}
