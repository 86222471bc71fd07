/*
 * Checks the charge reply and the saved-cards reply: strict decoding, the key each field reads,
 * encoding in key order, memberwise constructors and masked text output. In the expectDecodeCases
 * tables, a body listed alone must decode. A second text names the key path the failure is
 * reported at, empty for the root. Round trips compare reencode with compact on the same text, so
 * they pin both the key names and the order fields are written in.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/DecodeCases.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {
// Every key, in the record's order.
const std::string fullCharge = R"({
  "merchantRefNumber":"M-77","statusDescription":"Paid","customerMail":"a@example.com","type":"ChargeResponse",
  "referenceNumber":"9012","customerProfileId":"P1","expirationTime":1700000000000.0,"paymentMethod":"MWALLET",
  "customerMobile":"01000000000","signature":"ab12","statusCode":200,"razuzFees":2.5,"paymentAmount":102.5,
  "orderAmount":100.0,"walletQr":"QRDATA","shippingFees":10.25,
  "nextAction":{"redirectUrl":"https://3ds.example.com/start","type":"THREE_D_SECURE"},
  "taxes":1.5,"branchServiceFees":0.75})";

// card carries every stored-card key, and the first cards entry holds only a token, so partly
// filled entries must decode.
const std::string fullCardReply = R"({
  "card":{"brand":"Visa Card","creationDate":1690000000000,"lastFourDigits":"1111","token":"tok-1",
          "cardNumber":"4111111111111111","cardExpiryMonth":"12","cardExpiryYear":"29","cvv":"123"},
  "statusCode":200,"statusDescription":"Saved","type":"CardResponse",
  "cards":[{"token":"tok-1"},{"brand":"MasterCard","creationDate":5,"lastFourDigits":"4444","token":"tok-2"}],
  "nextAction":{"redirectUrl":"https://3ds.example.com/card","type":"REDIRECT"}})";
}  // namespace

// Unknown keys are ignored and null counts as absent, while a non-object root fails at the root. A
// value of the wrong kind fails at its own key, with nested keys joined by dots: text, fraction or
// bool for an integer, or text for a number.
TEST(ChargeResult, DecodesByTheStrictRules) {
    expectDecodeCases<PaymentChargeResponse>({
        {fullCharge},
        {R"({})"},
        {R"({"statusCode":200,"orderAmount":100,"unknown":{"x":[1]},"also":"ignored"})"},
        {R"({"nextAction":null,"walletQr":null})"},
        {R"({"nextAction":{}})"},
        {R"(null)", ""},
        {R"([])", ""},
        {R"({"statusCode":"200"})", "statusCode"},
        {R"({"statusCode":200.5})", "statusCode"},
        {R"({"statusCode":true})", "statusCode"},
        {R"({"orderAmount":"100"})", "orderAmount"},
        {R"({"merchantRefNumber":5})", "merchantRefNumber"},
        {R"({"nextAction":"https://3ds.example.com"})", "nextAction"},
        {R"({"nextAction":{"type":1}})", "nextAction.type"},
    });
}

// An integral 100 is accepted into the double orderAmount, and nextAction's kind arrives under
// "type".
TEST(ChargeResult, ReadsValuesAndTheNextActionKind) {
    auto charge = json::decodeText<PaymentChargeResponse>(fullCharge);
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->statusCode, 200);
    EXPECT_EQ(charge->razuzFees, 2.5);
    auto integral = json::decodeText<PaymentChargeResponse>(R"({"orderAmount":100})");
    ASSERT_TRUE(integral);
    EXPECT_EQ(integral->orderAmount, 100.0);
    ASSERT_TRUE(charge->nextAction);
    EXPECT_EQ(charge->nextAction->redirectType, "THREE_D_SECURE");

    // A reply decoded from {} writes nothing back.
    auto empty = json::decodeText<PaymentChargeResponse>("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(json::encode(*empty).dump(), "{}");

    auto emptyAction = json::decodeText<PaymentChargeResponse>(R"({"nextAction":{}})");
    ASSERT_TRUE(emptyAction && emptyAction->nextAction);
    EXPECT_FALSE(emptyAction->nextAction->redirectUrl || emptyAction->nextAction->redirectType);

    // The kind travels under "type": the field's own name is not read.
    auto misnamed = json::decodeText<PaymentChargeResponse>(R"({"nextAction":{"redirectUrl":"u","redirectType":"R"}})");
    ASSERT_TRUE(misnamed && misnamed->nextAction);
    EXPECT_EQ(misnamed->nextAction->redirectUrl, "u");
    EXPECT_FALSE(misnamed->nextAction->redirectType);
}

// Double fields come back with .0, as in 100.0, and integer fields without, so the compacted text
// matches exactly.
TEST(ChargeResult, EncodesPresentFieldsInKeyOrder) {
    EXPECT_EQ(reencode<PaymentChargeResponse>(fullCharge), compact(fullCharge));

    PaymentChargeResponse onlyStatus;
    onlyStatus.statusCode = 200;
    EXPECT_EQ(json::encode(onlyStatus).dump(), R"({"statusCode":200})");
}

// The constructor takes no taxes or branchServiceFees, so those stay absent.
TEST(ChargeResult, MemberwiseInitialiserLeavesTaxesAndBranchFeesAbsent) {
    PaymentChargeResponse charge("M-1", "ok", "a@example.com", "t", "ref", "p", 0.0, "PayUsingCC", "010", "sig", 200,
                                 1.0, 2.0, 3.0, "qr", 4.0, NextActionModel{"u", "k"});
    EXPECT_EQ(charge.merchantRefNumber, "M-1");
    EXPECT_EQ(charge.statusCode, 200);
    EXPECT_EQ(charge.shippingFees, 4.0);
    ASSERT_TRUE(charge.nextAction);
    EXPECT_EQ(charge.nextAction->redirectType, "k");
    EXPECT_FALSE(charge.taxes);
    EXPECT_FALSE(charge.branchServiceFees);
}

// card must be an object and cards an array, and a null entry fails at its index. creationDate
// must be an integer and cvv text, while unknown keys inside a card are ignored.
TEST(SavedCardsReply, DecodesByTheStrictRules) {
    expectDecodeCases<CardDetails>({
        {fullCardReply},
        {R"({})"},
        {R"({"cards":[],"unknown":1,"card":{"token":"t","extra":true}})"},
        {R"(null)", ""},
        {R"("cards")", ""},
        {R"({"card":[]})", "card"},
        {R"({"statusCode":"200"})", "statusCode"},
        {R"({"cards":{}})", "cards"},
        {R"({"cards":[{"token":"a"},null]})", "cards[1]"},
        {R"({"cards":[{"token":"a"},{"creationDate":"1690000000000"}]})", "cards[1].creationDate"},
        {R"({"card":{"creationDate":1.5}})", "card.creationDate"},
        {R"({"card":{"cvv":123}})", "card.cvv"},
        {R"({"nextAction":{"redirectUrl":false}})", "nextAction.redirectUrl"},
    });
}

// The stored card is read only under card, never under cardDetails, and an empty cards list stays
// present rather than absent.
TEST(SavedCardsReply, ReadsTheStoredCardOnlyUnderCardAndKeepsAnEmptyList) {
    auto misnamed = json::decodeText<CardDetails>(R"({"cardDetails":{"token":"t"},"cards":[]})");
    ASSERT_TRUE(misnamed);
    EXPECT_FALSE(misnamed->cardDetails);
    ASSERT_TRUE(misnamed->cards);
    EXPECT_TRUE(misnamed->cards->empty());

    auto tokenOnly = json::decodeText<CardDetails>(R"({"card":{"token":"t"}})");
    ASSERT_TRUE(tokenOnly && tokenOnly->cardDetails);
    EXPECT_FALSE(tokenOnly->cards);
    // Only the token is written when it is the only field set.
    EXPECT_EQ(json::encode(*tokenOnly->cardDetails).dump(), R"({"token":"t"})");

    auto full = json::decodeText<CardDetails>(fullCardReply);
    ASSERT_TRUE(full && full->cards);
    ASSERT_EQ(full->cards->size(), 2u);
    EXPECT_EQ((*full->cards)[1].creationDate, 5);
    EXPECT_EQ(full->nextAction->redirectType, "REDIRECT");
}

TEST(SavedCardsReply, EncodesUnderItsKeysInOrder) {
    EXPECT_EQ(reencode<CardDetails>(fullCardReply), compact(fullCardReply));

    CardDetails reply;
    // cardDetails encodes under the card key.
    reply.cardDetails = SavedCard{};
    reply.cardDetails->token = "tok";
    EXPECT_EQ(json::encode(reply).dump(), R"({"card":{"token":"tok"}})");
}

// The constructor has no nextAction parameter.
TEST(SavedCardsReply, MemberwiseInitialiserLeavesNextActionAbsent) {
    SavedCard card;
    card.token = "tok";
    CardDetails reply(card, 200, "ok", "t", std::vector<SavedCard>{card});
    EXPECT_EQ(reply.cardDetails->token, "tok");
    EXPECT_EQ(reply.statusCode, 200);
    EXPECT_EQ(reply.cards->size(), 1u);
    EXPECT_FALSE(reply.nextAction);
}

// Streaming masks the number to twelve stars and the last four digits, and leaves out cvv and
// token, while the brand stays readable.
TEST(SavedCardsReply, TextFormNeverShowsTheCardNumberOrCvv) {
    auto reply = json::decodeText<CardDetails>(fullCardReply);
    ASSERT_TRUE(reply && reply->cardDetails);
    std::ostringstream out;
    out << *reply;  // the reply with its stored card, as a failing assertion would print it
    const std::string text = out.str();
    EXPECT_EQ(text.find("4111111111111111"), std::string::npos) << text;
    EXPECT_EQ(text.find("411111"), std::string::npos) << text;
    EXPECT_EQ(text.find("123"), std::string::npos) << text;
    EXPECT_EQ(text.find("tok-1"), std::string::npos) << text;
    EXPECT_NE(text.find("************1111"), std::string::npos) << text;
    EXPECT_NE(text.find("Visa Card"), std::string::npos) << text;

    // A decode error of a card body names the place, not the digits.
    json::DecodeError error;
    // The error description names the path card.cardNumber without echoing the digits.
    EXPECT_FALSE(json::decodeText<CardDetails>(R"({"card":{"cardNumber":4111111111111111}})", &error));
    EXPECT_EQ(error.description().find("4111"), std::string::npos);
    EXPECT_NE(error.description().find("card.cardNumber"), std::string::npos);
}
