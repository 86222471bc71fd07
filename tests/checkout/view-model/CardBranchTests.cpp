/*
 * Covers how the checkout view model confirms a card payment. That includes which typed cards pass
 * the length checks, whether a charge goes by token or by number, when the CVV is asked for, which
 * installment plan id is sent, and how card secrets are dropped once a reply arrives. Each case
 * sets the shared launch model and the view model, confirms with an optional typed card row, then
 * settles. It then reads the charges seen by the fake server, the presenter's CVV prompts and the
 * toasts shown. Looped cases rebuild the view model and clear recorded requests first so nothing
 * carries over.
 */
#include "tests/checkout/view-model/CheckoutFixture.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

using CardBranch = CheckoutTest;

// Builds a typed card row from number, month, year and CVV, any of which may be absent.
std::shared_ptr<CreditCardTableCellViewModel> row(std::optional<std::string> number, std::optional<std::string> month,
                                                  std::optional<std::string> year, std::optional<std::string> cvv) {
    return std::make_shared<CreditCardTableCellViewModel>(std::move(number), std::move(month), std::move(year),
                                                          std::move(cvv));
}

// Gives the launch customer a token; the shared launch state must already hold a customer.
void giveCustomerToken() { SDKInitializeModel::shared().customer->token = "tok-abc"; }

// Only lengths are checked after surrounding spaces are trimmed and inner spaces dropped. The
// number needs 16 or 19 characters, month and year two each, and the CVV three. So
// "abcdefghijklmnop" passes, while "7", "2027", a blank year and "12" are refused.
TEST_F(CardBranch, TypedCardIsCheckedByLengthOnly) {
    struct Case {
        const char* label;
        std::shared_ptr<CreditCardTableCellViewModel> row;
        std::optional<std::string> toast;  // none: accepted and charged
    };
    const Case cases[] = {
        {"16 digits in groups", row(" 4111 1111 1111 1234\n", " 07", "27 ", "123"), std::nullopt},
        {"19 digits", row("4111111111111111234", "07", "27", "123"), std::nullopt},
        {"letters pass a length check", row("abcdefghijklmnop", "ab", "cd", "xyz"), std::nullopt},
        {"15 digits", row("4111 1111 1111 123", "07", "27", "123"), "Enter a valid card number."},
        {"no number", row(std::nullopt, "07", "27", "123"), "Enter a valid card number."},
        {"one-digit month", row("4111111111111234", "7", "27", "123"), "Enter a valid expiry month."},
        {"three-digit year", row("4111111111111234", "07", "2027", "123"), "Enter a valid expiry year."},
        {"blank year", row("4111111111111234", "07", "  ", "123"), "Enter a valid expiry year."},
        {"two-digit CVV", row("4111111111111234", "07", "27", "12"), "Enter a valid CVV."},
        {"no CVV", row("4111111111111234", "07", "27", std::nullopt), "Enter a valid CVV."},
    };
    replyToCharges(200, kChargeOK);
    // With the token rule false, the typed row is what gets charged.
    SDKInitializeModel::shared().paymentWithCardToken = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server.clearRequests();
        makeViewModel();
        vm->selectedPaymentMethod = method("PayUsingCC");
        vm->selectedCard = savedCard();  // replaced by the typed card, or by none
        driver.advance(4);               // the last case's words have gone: the same words again would not show twice
        driver.drain();
        auto before = driver.toasts().size();
        confirm(c.row);
        if (c.toast) {
            // A refused row also clears the picked card, so nothing stale is charged later.
            EXPECT_FALSE(vm->selectedCard);
            driver.drain();
            ASSERT_EQ(driver.toasts().size(), before + 1);
            EXPECT_EQ(driver.toasts().back(), *c.toast);
            EXPECT_TRUE(charges().empty());
            continue;
        }
        ASSERT_TRUE(vm->selectedCard);
        // An accepted typed card becomes the selected card with no brand, a creation date of 0 and
        // no token.
        EXPECT_EQ(vm->selectedCard->brand, "");
        EXPECT_EQ(vm->selectedCard->creationDate, 0);
        EXPECT_FALSE(vm->selectedCard->token);
        settle();
        ASSERT_EQ(charges().size(), 1u);
        auto body = charges()[0].jsonBody();
        std::string number = body["cardNumber"];
        // The number goes out without spaces, and its last four characters become the card's
        // lastFourDigits.
        EXPECT_EQ(number.find(' '), std::string::npos);
        EXPECT_EQ(vm->selectedCard->lastFourDigits, number.substr(number.size() - 4));
        // Installments are off, so the body has no plan id at all.
        EXPECT_FALSE(body.contains("installmentPlanId"));
        EXPECT_EQ(driver.toasts().size(), before);
    }
}

TEST_F(CardBranch, TokensAndInstallmentsChooseTheCharge) {
    InstallmentPlans planFive;
    planFive.id = 5;
    InstallmentPlans planWithoutId;
    struct Case {
        const char* label;
        bool token;
        std::optional<bool> byToken;
        bool installments;
        std::optional<InstallmentPlans> plan;
        std::optional<std::string> cvv;
        std::string expected;  // the charge on the wire, "prompt", or "toast" when there is no card to charge
        // Defaults to 0 because a body without installmentPlanId is read as 0 below.
        int64_t planId = 0;
    };
    const Case cases[] = {
        {"installments, token, plan 5, CVV", true, std::nullopt, true, planFive, "321", "CARD/token", 5},
        {"installments, token, no CVV", true, std::nullopt, true, planFive, std::nullopt, "prompt"},
        {"installments, token, plan without id", true, std::nullopt, true, planWithoutId, "321", "CARD/token", 0},
        {"installments, no token: the card's own CVV", false, false, true, planFive, std::nullopt, "CARD/number", 5},
        {"installments, token, one-character CVV", true, std::nullopt, true, std::nullopt, "1", "prompt"},
        // A picked card has no number: it goes by its token, with or without the customer's.
        {"installments, no token, by token, CVV", false, true, true, planFive, "321", "CARD/token", 5},
        {"installments, no token, by token, no CVV", false, true, true, planFive, std::nullopt, "prompt"},
        // What cannot be a CVV is asked for again, never sent.
        {"by token, two-character CVV", false, true, false, std::nullopt, "12", "prompt"},
        {"by token, one-character CVV", false, true, false, std::nullopt, "1", "prompt"},
        {"by token, four-digit CVV", false, true, false, std::nullopt, "1234", "prompt"},
        {"by token, CVV with a letter", false, true, false, std::nullopt, "12a", "prompt"},
        {"token, not by token, no CVV", true, std::nullopt, false, std::nullopt, std::nullopt, "prompt"},
        // The saved card is charged once its CVV is known, rather than nothing being sent.
        {"token, by-token flag absent, CVV", true, std::nullopt, false, std::nullopt, "321", "CARD/token"},
        // A launch that asks for a typed card has it charged, token or not.
        {"token, typed card", true, false, false, std::nullopt, std::nullopt, "CARD/number"},
        {"token, typed card, a CVV given before", true, false, false, std::nullopt, "321", "CARD/number"},
        {"installments, token, typed card", true, false, true, planFive, std::nullopt, "CARD/number", 5},
        // Nothing to charge: the person is told rather than left waiting.
        {"no token, by-token absent, nothing picked", false, std::nullopt, false, std::nullopt, "321", "toast"},
    };
    replyToCharges(200, kChargeOK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server.clearRequests();
        presenter->asked.clear();
        makeViewModel();
        // Token and token rule are set per case on the shared launch state, after makeViewModel.
        SDKInitializeModel::shared().customer->token = c.token ? std::optional<std::string>("tok-abc") : std::nullopt;
        SDKInitializeModel::shared().paymentWithCardToken = c.byToken;
        vm->isMerchantSupportsInstallments = c.installments;
        vm->selectedInstallmentPlan = c.plan;
        vm->selectedPaymentMethod = method("PayUsingCC");
        // A saved card is picked; a typed card replaces it.
        if (c.token || c.byToken == true) vm->selectedCard = savedCard();
        vm->cvvForSelectedCard = c.cvv;
        auto before = driver.toasts().size();
        // The typed row always carries CVV "999", so by-number charges send 999 while token
        // charges send the CVV stored on the view model.
        confirm(row("4111 1111 1111 1234", "07", "27", "999"));
        settle();
        auto sent = charges();
        // "prompt" means no charge and one CVV request for PayUsingCC. "toast" means no charge, no
        // request, and the select-card message instead.
        if (c.expected == "prompt" || c.expected == "toast") {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(presenter->asked,
                      c.expected == "toast" ? std::vector<std::string>{} : std::vector<std::string>{"PayUsingCC"});
            if (c.expected == "toast") {
                EXPECT_EQ(driver.lastToast(), Localized::string("select_card_for_payment"));
            } else {
                EXPECT_EQ(driver.toasts().size(), before);
            }
            continue;
        }
        EXPECT_TRUE(presenter->asked.empty());
        ASSERT_EQ(sent.size(), 1u);
        auto body = sent[0].jsonBody();
        EXPECT_EQ(kind(body), c.expected);
        // A missing installmentPlanId reads as 0, so a plan without an id and no installments both
        // expect 0.
        EXPECT_EQ(body.value("installmentPlanId", int64_t{0}), c.planId);
        EXPECT_EQ(body["cvv"], c.expected == "CARD/number" ? "999" : *c.cvv);
    }
}

TEST_F(CardBranch, CVVPromptAnsweredThenChargedOnce) {
    replyToCharges(200, kChargeOK);
    giveCustomerToken();
    vm->selectedPaymentMethod = method("PayUsingCC");
    vm->selectedCard = savedCard();
    // The prompt's answer stores a CVV and confirms again from inside the prompt; exactly one
    // charge must follow, carrying that CVV and the saved card's token.
    presenter->answer = [this](const std::string& code) {
        EXPECT_EQ(code, "PayUsingCC");
        vm->cvvForSelectedCard = "456";
        confirm();
    };
    confirm();
    settle();
    ASSERT_EQ(charges().size(), 1u);
    EXPECT_EQ(charges()[0].jsonBody()["cvv"], "456");
    EXPECT_EQ(charges()[0].jsonBody()["cardToken"], "card-token-1");
    EXPECT_EQ(log, std::vector<std::string>{"card"});
}

TEST_F(CardBranch, PickedCardWithoutLastDigitsIsRefused) {
    giveCustomerToken();
    vm->selectedPaymentMethod = method("PayUsingCC");
    auto card = savedCard();
    // A picked card with empty last digits is refused before any request leaves, with the card
    // toast.
    card.lastFourDigits = "";
    vm->selectedCard = card;
    vm->cvvForSelectedCard = "123";
    confirm();
    driver.drain();
    EXPECT_EQ(driver.lastToast(), "Choose a card to pay with.");
    EXPECT_TRUE(server.requests().empty());
}

// In the beneficiary wallet transfer the card has no last digits and no CVV, yet it is still
// charged. No CVV prompt appears, the amount comes from avlAmount, and the set address is not
// sent.
TEST_F(CardBranch, BeneficiaryWalletTransferSkipsTheCardChecks) {
    replyToCharges(200, kChargeOK);
    giveCustomerToken();
    SDKInitializeModel::shared().beneficiaryName = "Omar";
    SDKInitializeModel::shared().beneficiaryWalletNumber = "0109";
    vm->avlMode = true;
    vm->avlAmount = 75;
    vm->avlSenderName = "Mona";
    vm->address = std::make_shared<AddressList>();
    vm->address->address = "12 Nile St";
    vm->avlTransactionPurpose.setValue("Fund my own wallet");
    vm->selectedPaymentMethod = method("PayUsingCC");
    auto card = savedCard();
    card.lastFourDigits.reset();
    vm->selectedCard = card;
    confirm();
    settle();
    ASSERT_EQ(charges().size(), 1u);
    auto body = charges()[0].jsonBody();
    EXPECT_EQ(body["amount"], 75.0);
    EXPECT_TRUE(presenter->asked.empty());
    EXPECT_FALSE(body.contains("selectedShippingAddress"));
}

TEST_F(CardBranch, CardSecretsAreForgottenOnceTheReplyArrives) {
    // Secrets must be dropped whether the charge is accepted or declined.
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "declined");
        server.clearRequests();
        makeViewModel();
        replyToCharges(accepted ? 200 : 400,
                       accepted ? R"({"statusCode":200,"merchantRefNumber":"R1","nextAction":{"redirectUrl":"https://bank/3ds"}})"
                                : R"({"statusCode":400,"statusDescription":"Declined"})");
        SDKInitializeModel::shared().paymentWithCardToken = false;
        vm->selectedPaymentMethod = method("PayUsingCC");
        vm->cvvForSelectedCard = "777";
        vm->otpForValUPayment = "888";
        auto typed = row("4111 1111 1111 1234", "07", "27", "123");
        confirm(typed);
        ASSERT_TRUE(vm->selectedCard);
        EXPECT_EQ(vm->selectedCard->cvv, "123");  // held while the charge is on its way
        settle();
        ASSERT_EQ(charges().size(), 1u);
        ASSERT_TRUE(vm->selectedCard);
        // After the reply the selected card keeps only its last digits. The view model's CVV and
        // valU OTP are cleared, and the typed row loses its CVV but keeps its number and expiry.
        EXPECT_FALSE(vm->selectedCard->cardNumber);
        EXPECT_FALSE(vm->selectedCard->cvv);
        EXPECT_EQ(vm->selectedCard->lastFourDigits, "1234");
        EXPECT_FALSE(vm->cvvForSelectedCard);
        EXPECT_FALSE(vm->otpForValUPayment);
        EXPECT_FALSE(typed->cvv);
        EXPECT_EQ(typed->cardNumber, "4111 1111 1111 1234");
        EXPECT_EQ(typed->expiryText(), "07/27");

        // A new confirmation needs the CVV again.
        confirm(typed);
        driver.drain();
        EXPECT_EQ(driver.lastToast(), "Enter a valid CVV.");
        EXPECT_EQ(charges().size(), 1u);
    }
}

// A stored CVV for a saved card is used for one charge only; after the reply, a second confirm
// asks for it again and sends nothing.
TEST_F(CardBranch, SavedCardCVVIsAskedAgainAfterAReply) {
    replyToCharges(200, kChargeOK);
    giveCustomerToken();
    vm->selectedPaymentMethod = method("PayUsingCC");
    vm->selectedCard = savedCard();
    vm->cvvForSelectedCard = "321";
    confirm();
    settle();
    EXPECT_FALSE(vm->cvvForSelectedCard);
    confirm();
    EXPECT_EQ(presenter->asked, std::vector<std::string>{"PayUsingCC"});
    EXPECT_EQ(charges().size(), 1u);
}

}  // namespace
