/*
 * Checks the request signatures: the text forms of amounts and plan ids, the exact concatenation
 * each signed body hashes, and when a launch signature replaces the hash. Each table case resets
 * the shared state and, if asked, installs merchant M1/R1/key-9 with customer C1. It then sets the
 * launch signature and compares the body's signature with crypto::sha256Hex of the expected text.
 * Charge and saved-card bodies use upper-case hex and wallet-status bodies lower-case. A non-empty
 * launch signature is returned verbatim by card, saved-card and delete bodies, while wallet status
 * lower-cases it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/SharedStateFixture.h"
#include "zidedova/platform/crypto/Sha256.h"
#include "zidedova/records/requests/ChargePaymentParamsModel.h"
#include "zidedova/records/requests/PayWithSelectedCardParams.h"
#include "zidedova/records/requests/RequestSignature.h"
#include "zidedova/records/requests/VerifyR2PPaymentParams.h"

using namespace zidedova;

namespace {

class Signatures : public test::SharedStateTest {};

// Supplies the four fields that the card hash appends after the amount, in the order number,
// expiry year, expiry month, cvv.
SavedCard typedCard() {
    SavedCard card;
    card.cardNumber = "4111111111111111";
    card.cardExpiryMonth = "07";
    card.cardExpiryYear = "2030";
    card.cvv = "123";
    return card;
}

// Casts through unsigned char because std::tolower on a negative char is undefined.
std::string lower(std::string text) {
    for (auto& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

}  // namespace

// Amounts become two-decimal text: nullopt gives 0.00, the sign is kept and digits are not
// grouped. The half-cent pairs fix the rounding, 1.005 giving 1.00 yet 10.005 giving 10.01, so any
// other formatting must reproduce them. Plan ids of zero or below become empty text, and positive
// ones plain decimals.
TEST_F(Signatures, AmountsAndPlanIdsTakeTheirTextForms) {
    const std::pair<std::optional<double>, const char*> amounts[] = {
        {std::nullopt, "0.00"}, {0.1 + 0.2, "0.30"}, {99.999, "100.00"}, {1.005, "1.00"},
        {10.005, "10.01"},      {150, "150.00"},     {-2.5, "-2.50"},    {1234567.891, "1234567.89"}};
    for (const auto& [amount, text] : amounts) EXPECT_EQ(signatureAmount(amount), text);
    EXPECT_EQ(signatureInstallmentPlanId(0), "");
    EXPECT_EQ(signatureInstallmentPlanId(-3), "");
    EXPECT_EQ(signatureInstallmentPlanId(12), "12");
}

// Each case sets the launch state, builds a signed body and names the text
// that must have been hashed (nullopt: the launch signature is used as is).
TEST_F(Signatures, EverySignedBodyHashesItsConcatenation) {
    // lowerCase picks lower-case hex for the expected digest; the default is upper-case.
    struct Case {
        const char* name;
        bool withLaunch;  // merchant M1/R1/"key-9", customer profile C1
        std::optional<std::string> launchSignature;
        std::function<std::string()> sign;
        std::optional<std::string> hashedText;
        bool lowerCase = false;
    };
    // Card bodies hash merchant code, second merchant field, customer profile, the literal CARD,
    // amount text, card fields, plan id and finally the merchant's third field. A plan id of 0
    // adds nothing, and without a launch merchant and customer their parts drop out. Saved-card
    // bodies put token and cvv in place of the card fields. Wallet status hashes order reference,
    // merchant code, language and key. The list and delete bodies hash merchant and customer, with
    // the token added for delete.
    const Case cases[] = {
        {"card, full", true, std::nullopt,
         [] { return *ChargePaymentParamsModel(typedCard(), 12, true, 0.1 + 0.2, nullptr).signature; },
         "M1R1C1CARD0.304111111111111111203007123"
         "12"
         "key-9"},
        {"card, no card, plan 0, no amount", true, "",
         [] { return *ChargePaymentParamsModel(std::nullopt, 0, false, std::nullopt, nullptr).signature; },
         "M1R1C1CARD0.00key-9"},
        {"card, no launch merchant or customer", false, std::nullopt,
         [] { return *ChargePaymentParamsModel(typedCard(), 0, false, 1.005, nullptr).signature; },
         "CARD1.004111111111111111203007123"},
        {"card, launch signature", true, "Launch-SIG",
         [] { return *ChargePaymentParamsModel(typedCard(), 12, true, 99.999, nullptr).signature; }, std::nullopt},
        {"saved card, plan 7", true, std::nullopt,
         [] { return *PayWithSelectedCardParams("tok-1", "321", 7, 99.999, true, nullptr).signature; },
         "M1R1C1CARD100.00tok-1321"
         "7"
         "key-9"},
        {"saved card, empty token and CVV", true, "",
         [] { return *PayWithSelectedCardParams("", "", 0, std::nullopt, false, nullptr).signature; },
         "M1R1C1CARD0.00key-9"},
        {"saved card, launch signature", true, "Launch-SIG",
         [] { return *PayWithSelectedCardParams("tok-1", "321", 7, 5, true, nullptr).signature; }, std::nullopt},
        {"wallet status", true, std::nullopt, [] { return *VerifyR2PPaymentParams("ORD-1").signature; },
         "ORD-1M1en-gbkey-9", true},
        {"wallet status, no merchant", false, "", [] { return *VerifyR2PPaymentParams("ORD-1").signature; },
         "ORD-1en-gb", true},
        {"saved-cards list", true, std::nullopt, [] { return makeSavedCardsSignature(); }, "M1C1key-9"},
        {"saved-card delete", true, std::nullopt, [] { return makeDeleteCardSignature("tok-1"); }, "M1C1tok-1key-9"},
        {"saved-card delete, launch signature", true, "Launch-SIG", [] { return makeDeleteCardSignature("tok-1"); },
         std::nullopt},
    };
    for (const auto& c : cases) {
        // The reset comes first, so no earlier case's merchant, customer or signature leaks into
        // the next.
        test::resetSharedState();
        auto& state = SDKInitializeModel::shared();
        if (c.withLaunch) {
            state.merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9");
            state.customer = std::make_shared<LaunchCustomerModel>("n", "e", "m", "C1");
        }
        // An empty launch signature counts as absent: the "" cases still expect a computed hash.
        state.signature = c.launchSignature;
        // The second sha256Hex argument asks for upper-case hex, hence the negation.
        std::string expected = c.hashedText ? crypto::sha256Hex(*c.hashedText, !c.lowerCase) : *c.launchSignature;
        EXPECT_EQ(c.sign(), expected) << c.name;
        if (c.hashedText) {
            // A 32-byte digest written as 64 hex characters.
            EXPECT_EQ(expected.size(), 64u) << c.name;
        }
    }
}

TEST_F(Signatures, WalletStatusLowerCasesTheLaunchSignatureAndNeedsAnOrderReference) {
    auto& state = SDKInitializeModel::shared();
    state.merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9");
    state.signature = "Launch-SIG";
    EXPECT_EQ(VerifyR2PPaymentParams("ORD-1").signature, "launch-sig");
    EXPECT_EQ(ChargePaymentParamsModel(std::nullopt, 0, false, 1, nullptr).signature, "Launch-SIG");

    state.signature.reset();
    // Without an order reference, the wallet body's signature is empty text rather than a hash.
    VerifyR2PPaymentParams noReference(std::nullopt);
    EXPECT_EQ(noReference.signature, "");
    std::string computed = *VerifyR2PPaymentParams("ORD-1").signature;
    EXPECT_EQ(computed, lower(computed));
    std::string charge = *ChargePaymentParamsModel(std::nullopt, 0, false, 1, nullptr).signature;
    EXPECT_NE(charge, lower(charge));  // charges use upper-case digits
}

// The public helper returns lower-case hex, and the byte-vector overload agrees with the text
// overload for the same bytes.
TEST_F(Signatures, PublicHashingIsLowerCaseHex) {
    EXPECT_EQ(sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256(std::vector<uint8_t>{'a', 'b', 'c'}), sha256("abc"));
}
