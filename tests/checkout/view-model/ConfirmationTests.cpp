/*
 * Tests payment confirmation on the checkout view model, using the `CheckoutTest` fixture's fake
 * server, outcome log, `confirm` and `settle`. Each of the eleven parameterised branches
 * configures the view model one way and is run twice, once accepted and once declined. Each run
 * checks that exactly one charge of the expected kind and amount is sent, and which outcomes are
 * logged. Further tests cover the loyalty record after a success, validation toasts that send
 * nothing, the wallet number and the lender's one-time code, the installment path, the guard
 * against repeated taps, and the host hearing a failure after the view model is gone.
 */
#include "tests/checkout/view-model/CheckoutFixture.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

using Confirmation = CheckoutTest;

// Both failure logs in the branches read "Declined", so this reply's `statusDescription` is what
// the screen's error and the host's failure carry as their message.
const char* kDeclined = R"({"statusCode":400,"statusDescription":"Declined"})";

// One way through the confirmation: how the screen set the view model up.
struct Branch {
    const char* label;
    std::function<void(Confirmation&)> choose;
    std::string request;               // the charge kind on the wire; empty: none
    std::vector<std::string> success;  // what is published when the server accepts
    // ... and when it declines: the screen's failure, then the host's
    // attempt, which the host hears once the screen has shown it.
    std::vector<std::string> failure;
};

// Turning off `paymentWithCardToken` makes the typed card row's number travel, as shown by the
// expected kind "CARD/number". The "beneficiary wallet transfer" branch reuses this setup.
void typedCard(Confirmation& t) {
    SDKInitializeModel::shared().paymentWithCardToken = false;
    t.vm->selectedPaymentMethod = method("PayUsingCC");
}

// Holds sixteen digits grouped as the row formats them, plus month, year and CVV. Every branch
// passes this row to `confirm`, but only branches that read it produce "/number".
std::shared_ptr<CreditCardTableCellViewModel> goodCardRow() {
    return std::make_shared<CreditCardTableCellViewModel>("4111 1111 1111 1234", "07", "27", "123");
}

// The parameter is an index into `branches()`.
class ConfirmationBranches : public Confirmation, public ::testing::WithParamInterface<int> {};

// This static table is built once, on first use. Its `choose` functions take the fixture, so each
// pass configures the view model current at that moment.
const std::vector<Branch>& branches() {
    static const std::vector<Branch> all = {
        {"reference number",
         [](Confirmation& t) { t.vm->selectedPaymentMethod = method("DirIvUvado"); },
         "DirIvUvado",
         {"refNumber"},
         {"error:Declined", "host:Declined"}},
        {"partner card whatever the method",
         [](Confirmation& t) {
             // Although the method is `MWALLET`, the expected kind "CARD/token" shows that the
             // card selected on the next line decides how this branch is charged.
             t.vm->selectedPaymentMethod = method("MWALLET");
             t.vm->selectedCard = savedCard("Vuvuva Zedo");
         },
         "CARD/token",
         {"card"},
         {"error:Declined", "host:Declined"}},
        {"typed card", typedCard, "CARD/number", {"card"}, {"error:Declined", "host:Declined"}},
        {"saved card with its CVV",
         [](Confirmation& t) {
             // With tokens on, the saved card travels as its token and the typed row's number is
             // left out.
             SDKInitializeModel::shared().paymentWithCardToken = true;
             t.vm->selectedPaymentMethod = method("PayUsingCC");
             t.vm->selectedCard = savedCard();
             t.vm->cvvForSelectedCard = "321";
         },
         "CARD/token",
         {"card"},
         {"error:Declined", "host:Declined"}},
        {"beneficiary wallet transfer",
         [](Confirmation& t) {
             typedCard(t);
             // With `avlMode` on, the charged amount is `avlAmount` (50) rather than the items
             // subtotal, as the amount check below requires.
             t.vm->avlMode = true;
             t.vm->avlAmount = 50;
         },
         "CARD/number",
         {"card"},
         {"error:Declined", "host:Declined"}},
        {"wallet by notification",
         [](Confirmation& t) {
             t.vm->selectedPaymentMethod = method("MWALLET");
             t.vm->selectedWalletPaymentMethod.setValue(WalletPaymentMethods::notification);
             // The blanks are deliberate: `WalletNumberTravelsAsTyped` shows the number is sent
             // untrimmed.
             t.mobileRow = inputRow(" 01012345678 ");
         },
         "MWALLET/wallet",
         {"r2p"},
         {"error:Declined", "host:Declined"}},
        {"wallet by QR",
         [](Confirmation& t) {
             t.vm->selectedPaymentMethod = method("MWALLET");
             t.vm->selectedWalletPaymentMethod.setValue(WalletPaymentMethods::scanQR);
         },
         "MWALLET",
         {"qr"},
         {"error:Declined", "host:Declined"}},
        {"lender with plan and code",
         [](Confirmation& t) {
             t.vm->selectedPaymentMethod = method("VALU");
             t.vm->selectedValUInstallmentPlan = TenureList{6, 120.5};
             t.valuRow = inputRow(" CODE-7 ");
             // At four characters once trimmed, this code is accepted without a prompt, so the
             // presenter is never asked in this branch either.
             t.vm->otpForValUPayment = " 1234 ";
         },
         "VALU/otp",
         {"valu"},
         {"error:Declined", "host:Declined"}},
        {"loyalty points",
         [](Confirmation& t) { t.vm->selectedPaymentMethod = method("Loyalty"); },
         "Loyalty",
         {"card"},
         {"error:Declined", "host:Declined"}},
        {"cash on delivery",
         [](Confirmation& t) { t.vm->selectedPaymentMethod = method("CashOnDelivery"); },
         "CashOnDelivery",
         {"card"},
         {"error:Declined", "host:Declined"}},
        {"cash account",
         [](Confirmation& t) { t.vm->selectedPaymentMethod = method("CashAccount"); },
         "CashAccount",
         {"card"},
         {"error:Declined", "host:Declined"}},
    };
    return all;
}

TEST_P(ConfirmationBranches, SendsOneChargeAndRoutesItsOutcome) {
    const auto& branch = branches()[GetParam()];
    SCOPED_TRACE(branch.label);
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "declined");
        server.clearRequests();
        log.clear();
        // Each pass gets a fresh view model with fresh log subscriptions and a new launch outcome,
        // so the accepted pass cannot affect the declined one.
        makeViewModel();
        // The loyalty record is present at the start of every pass, because some successful
        // branches clear it.
        LoyaltyInfo::shared().customerInfo = CustomerLoyaltyInfo();
        replyToCharges(accepted ? 200 : 400, accepted ? kChargeOK : kDeclined);
        branch.choose(*this);
        confirm(goodCardRow());
        // `confirm` sets `isLoading` synchronously, before any reply arrives.
        EXPECT_TRUE(vm->isLoading.value());
        settle();
        EXPECT_FALSE(vm->isLoading.value());
        auto sent = charges();
        ASSERT_EQ(sent.size(), 1u);
        auto body = sent[0].jsonBody();
        EXPECT_EQ(kind(body), branch.request);
        // Every charge carries the items subtotal, never the total.
        EXPECT_EQ(body.value("amount", -1.0), vm->avlMode ? 50.0 : 200.0);
        // On a decline the screen's error is logged first and the host's failure second; nothing
        // else appears.
        EXPECT_EQ(log, accepted ? branch.success : branch.failure);
        EXPECT_TRUE(presenter->asked.empty());
    }
}

// The range must match the eleven entries in `branches()`, because the parameter indexes that
// table.
INSTANTIATE_TEST_SUITE_P(Each, ConfirmationBranches, ::testing::Range(0, 11));

TEST_F(Confirmation, LoyaltyCashOnDeliveryAndCashAccountSuccessesForgetTheLoyaltyRecord) {
    replyToCharges(200, kChargeOK);
    for (const char* code : {"Loyalty", "CashOnDelivery", "CashAccount", "DirIvUvado"}) {
        SCOPED_TRACE(code);
        LoyaltyInfo::shared().customerInfo = CustomerLoyaltyInfo();
        vm->selectedPaymentMethod = method(code);
        // No card row is passed; these methods do not need one.
        confirm();
        settle();
        // Success clears the record for the three named methods, while "DirIvUvado" leaves it in
        // place.
        EXPECT_EQ(LoyaltyInfo::shared().customerInfo.has_value(), std::string(code) == "DirIvUvado");
    }
}

TEST_F(Confirmation, MissingInputsAreToastedAndNothingIsSent) {
    struct Case {
        const char* label;
        std::function<void()> choose;
        std::optional<std::string> toast;
    };
    const Case cases[] = {
        {"no method, even with a partner card",
         [&] {
             vm->selectedCard = savedCard("Vuvuva Zedo");
             vm->selectedPaymentMethod = method("");
         },
         "Choose a payment method."},
        {"no method at all", [&] { vm->selectedPaymentMethod = nullptr; }, "Choose a payment method."},
        {"wallet without a way, even with a number",
         [&] {
             vm->selectedPaymentMethod = method("MWALLET");
             mobileRow = inputRow("0101");
         },
         "Choose how to pay with your wallet."},
        {"wallet notification with blanks only",
         [&] {
             vm->selectedPaymentMethod = method("MWALLET");
             vm->selectedWalletPaymentMethod.setValue(WalletPaymentMethods::notification);
             mobileRow = inputRow(" \n ");
         },
         "Enter your wallet's mobile number."},
        {"wallet notification without its row",
         [&] {
             vm->selectedPaymentMethod = method("MWALLET");
             vm->selectedWalletPaymentMethod.setValue(WalletPaymentMethods::notification);
         },
         "Enter your wallet's mobile number."},
        {"lender code blank",
         [&] {
             vm->selectedPaymentMethod = method("VALU");
             vm->selectedValUInstallmentPlan = TenureList{6, 1};
             valuRow = inputRow("  ");
         },
         "Enter your valU customer code."},
        {"lender plan not chosen",
         [&] {
             vm->selectedPaymentMethod = method("VALU");
             valuRow = inputRow("CODE");
             vm->otpForValUPayment = "1234";
         },
         "Enter your valU customer code."},
        {"unknown code", [&] { vm->selectedPaymentMethod = method("Bitcoin"); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a fresh view model with no rows, because `choose` sets fields on
        // the fixture.
        makeViewModel();
        mobileRow.reset();
        valuRow.reset();
        c.choose();
        driver.advance(4);  // the last case's words have gone: the same words again would not show twice
        driver.drain();
        // Toasts are counted relative to this point, since earlier cases stay in the driver's
        // list.
        auto before = driver.toasts().size();
        confirm();
        driver.drain();
        auto toasts = driver.toasts();
        if (c.toast) {
            ASSERT_EQ(toasts.size(), before + 1);
            EXPECT_EQ(toasts.back(), *c.toast);
        } else {
            EXPECT_EQ(toasts.size(), before);
        }
        EXPECT_FALSE(vm->isLoading.value());
    }
    // This is checked once after all cases: none of them reached the server, logged an outcome or
    // prompted the presenter.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(presenter->asked.empty());
}

TEST_F(Confirmation, WalletNumberTravelsAsTyped) {
    replyToCharges(200, kChargeOK);
    vm->selectedPaymentMethod = method("MWALLET");
    vm->selectedWalletPaymentMethod.setValue(WalletPaymentMethods::notification);
    mobileRow = inputRow(" 01012345678 ");
    confirm();
    settle();
    ASSERT_EQ(charges().size(), 1u);
    // Unlike the lender's customer code, the wallet number is sent with its blanks intact.
    EXPECT_EQ(charges()[0].jsonBody()["debitMobileWalletNo"], " 01012345678 ");
}

TEST_F(Confirmation, LenderAsksForACodeThenChargesWithATrimmedOneAndForgetsIt) {
    replyToCharges(200, kChargeOK);
    vm->selectedPaymentMethod = method("VALU");
    vm->selectedValUInstallmentPlan = TenureList{6, 1};
    valuRow = inputRow(" CODE-7 ");
    // Two characters is too short, so `confirm` prompts. The answer then sets a new code and calls
    // `confirm` again from inside `showAlert`.
    vm->otpForValUPayment = "12";
    presenter->answer = [this](const std::string&) {
        // The screen keeps an answer of at least three characters and confirms again.
        vm->otpForValUPayment = " 987 ";
        confirm();
    };
    confirm();
    EXPECT_EQ(presenter->asked, std::vector<std::string>{"VALU"});
    EXPECT_FALSE(vm->otpForValUPayment);  // cleared before the charge goes
    settle();
    ASSERT_EQ(charges().size(), 1u);
    auto body = charges()[0].jsonBody();
    // The answer " 987 " goes out trimmed to "987".
    EXPECT_EQ(body["valUBillData"]["otpValue"], "987");
    EXPECT_EQ(body["valuCustomerCode"], "CODE-7");
    EXPECT_EQ(log, std::vector<std::string>{"valu"});

    // The next attempt asks again.
    presenter->answer = nullptr;
    confirm();
    EXPECT_EQ(presenter->asked.size(), 2u);
    EXPECT_EQ(charges().size(), 1u);
}

TEST_F(Confirmation, InstallmentAsksForPlansAndChargesNothing) {
    server.route("GET", kPlansPath, FakeReply::json(200, R"([{"id":1,"installmentPlan":{"id":5,"noOfMonths":6}}])"));
    vm->isMerchantSupportsInstallments = true;
    vm->selectedPaymentMethod = method("Installment");
    confirm();
    settle();
    EXPECT_EQ(server.requestCount("GET", kPlansPath), 1u);
    EXPECT_TRUE(charges().empty());
    EXPECT_TRUE(log.empty());
    // The single plan in the reply becomes the view model's `installmentPlans`.
    ASSERT_EQ(vm->installmentPlans.value().size(), 1u);
}

TEST_F(Confirmation, TwoTapsBeforeTheReplySendOneCharge) {
    server.route("POST", kChargePath, [](const RecordedRequest&) {
        FakeReply reply = FakeReply::json(200, kChargeOK);
        // The delay keeps the first charge in flight while the second tap and the direct call
        // arrive.
        reply.delaySeconds = 0.2;
        return reply;
    });
    vm->selectedPaymentMethod = method("CashOnDelivery");
    confirm();
    confirm();
    vm->payCashOnDelivery();  // nor does a direct call slip through
    settle();
    EXPECT_EQ(charges().size(), 1u);
    EXPECT_EQ(log, std::vector<std::string>{"card"});

    // The guard ends with the reply, whatever it was.
    replyToCharges(400, kDeclined);
    // This charge goes out, which shows that the declined reply released the guard.
    confirm();
    settle();
    replyToCharges(200, "{}");  // neither a result nor an error: nothing published
    // The platform, asked about the order before the next charge, holds no payment of it.
    server.route("POST", kCheckPaymentPath,
                 FakeReply::json(404, R"({"statusCode":404,"code":"PAYMENT_NOT_FOUND","description":"None"})"));
    confirm();
    settle();
    confirm();
    settle();
    // Four charges in total: one from the taps, one declined, one answered "{}", and one after the
    // payment check.
    EXPECT_EQ(charges().size(), 4u);
}

TEST_F(Confirmation, TheHostHearsOfAFailureAfterTheCheckoutIsGone) {
    server.route("POST", kChargePath, [](const RecordedRequest&) {
        FakeReply reply = FakeReply::json(400, kDeclined);
        // The delay lets the view model be released while its charge is still pending.
        reply.delaySeconds = 0.1;
        return reply;
    });
    vm->selectedPaymentMethod = method("DirIvUvado");
    confirm();
    std::weak_ptr<PaymentDetailsViewModel> weak = vm;
    // The pending charge does not keep the view model alive. Only the held launch outcome remains
    // to report.
    vm.reset();
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(driver.pump().runUntil([&] { return !log.empty(); }));
    driver.drain();
    // Only the host's entry appears, because the released view model publishes nothing of its own.
    EXPECT_EQ(log, std::vector<std::string>{"host:Declined"});
}

}  // namespace
