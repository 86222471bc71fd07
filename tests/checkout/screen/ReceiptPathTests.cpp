/*
 * Drives charges that end on the receipt, with skipReceipt off, and checks what the host's
 * callbacks hear and when: paymentCompleted while the receipt is up, and success or error only
 * after Done. receipt() reads the top view controller as a receipt. finishWithDone taps Done, runs
 * the UI loop, and checks that the host shows nothing and that the receipt and the checkout are
 * freed. The cases are a paid card, a wallet request to pay, a failed 3-D Secure authentication
 * and a verification record whose amount differs from the charge.
 */
#include <gtest/gtest.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/checkout/receipt/PaymentReceiptViewController.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

class ReceiptPath : public CheckoutScreenTest {
protected:
    // Yields null when the top screen is not a receipt, so tests use it to ask whether the receipt
    // is up.
    std::shared_ptr<PaymentReceiptViewController> receipt() const {
        return std::dynamic_pointer_cast<PaymentReceiptViewController>(ui.topViewController());
    }

    // Done on the receipt: the component closes and everything is freed.
    void finishWithDone() {
        // Held weakly so this helper does not itself keep the receipt alive; a caller holding a
        // shared_ptr to it must reset that first, or the expiry check fails.
        std::weak_ptr<PaymentReceiptViewController> weakReceipt = receipt();
        EXPECT_ACCEPTED(ui.tap("Done"));
        // Advancing the clock, then draining the queue, lets the timed and queued UI work,
        // including the dismissal, run before the checks.
        ui.advance(1);
        ui.drain();
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_TRUE(weakReceipt.expired());
        EXPECT_TRUE(checkout.expired());
    }
};

}  // namespace

TEST_F(ReceiptPath, ACardPaymentIsReportedThenTheReceiptShowsItAndDoneFinishes) {
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch({.skipReceipt = false});
    typeCard();
    confirm();
    ui.advance(1);
    ui.drain();
    auto shown = receipt();
    ASSERT_TRUE(shown) << ui.screenText();
    EXPECT_EQ(shown->presentingViewController(), checkout.lock());
    // The receipt shows the same charge that the host was given with paymentCompleted.
    EXPECT_EQ(shown->controller().viewModel->paymentChargeResponse, chargeIn(callbacks.completed.at(0)));
    EXPECT_EQ(callbacks.order, std::vector<std::string>{"paymentCompleted"});
    EXPECT_REFUSED(ui.tap("Verify Payment"));  // only for a wallet request to pay
    // Drops the test's own reference, else weakReceipt in finishWithDone could not expire.
    shown.reset();
    finishWithDone();
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
}

TEST_F(ReceiptPath, AWalletRequestToPayShowsTheReceiptBeforeItIsReported) {
    server.route("POST", kChargePath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"R2P-1","paymentMethod":"MWALLET"})"));
    launch({.skipReceipt = false});
    chooseMethod("Wallet");
    EXPECT_ACCEPTED(ui.choose("Send a payment request to my wallet"));
    EXPECT_ACCEPTED(ui.type("Wallet mobile number", "01012345678"));
    std::vector<bool> receiptUpWhenReported;
    // Runs at the moment paymentCompleted is told and records whether a receipt is on top then;
    // exactly one true means it was told once, with the receipt already up.
    callbacks.whenCompleted = [&] { receiptUpWhenReported.push_back(receipt() != nullptr); };
    confirm();
    ui.advance(1);
    ui.drain();
    ASSERT_TRUE(receipt());
    EXPECT_EQ(receiptUpWhenReported, std::vector<bool>{true});
    EXPECT_EQ(callbacks.order, std::vector<std::string>{"paymentCompleted"});
    finishWithDone();
}

TEST_F(ReceiptPath, AFailedAuthenticationShowsTheFailureOnTheReceipt) {
    auto engine = std::make_shared<ManualWebEngine>();
    // Every web view the checkout makes gets this one engine, so the test drives the issuer's page
    // by navigating it directly.
    ui::WebView::setDefaultEngineFactory([engine] { return engine; });
    server.route(
        "POST", kChargePath,
        FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","nextAction":{"redirectUrl":")" + server.baseURL() + R"(issuer"}})"));
    launch({.skipReceipt = false, .enable3Ds = true});
    typeCard();
    confirm();
    // Landing on the 3-D Secure return address with statusCode 05 is the refusal; its URL-encoded
    // statusDescription becomes the message checked below.
    engine->navigate(kReturn3DS + "?statusCode=05&statusDescription=Not%20authenticated");
    settleAfterStatusCheck();  // the platform's status of the order: not paid
    auto shown = receipt();
    ASSERT_TRUE(shown) << ui.screenText();
    ASSERT_TRUE(shown->controller().viewModel->failedTransactionError);
    EXPECT_EQ(shown->controller().viewModel->failedTransactionError->message, "Not authenticated");
    EXPECT_EQ(callbacks.order, std::vector<std::string>{"paymentCompleted"});
    shown.reset();
    finishWithDone();
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
}

TEST_F(ReceiptPath, VerifyPaymentReadsARecordOfAnotherAmountAsTheCheckoutDoes) {
    server.route("POST", kChargePath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"R2P-1","paymentMethod":"MWALLET"})"));
    // The platform's record of this order, paid, but for another amount than was charged.
    server.route("POST", kCheckPaymentPath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"R2P-1",)"
                                      R"("paymentMethod":"MWALLET","paymentAmount":1.00})"));
    launch({.skipReceipt = false});
    chooseMethod("Wallet");
    EXPECT_ACCEPTED(ui.choose("Send a payment request to my wallet"));
    EXPECT_ACCEPTED(ui.type("Wallet mobile number", "01012345678"));
    confirm();
    ui.advance(1);
    ui.drain();
    ASSERT_TRUE(receipt());

    // The record names a paymentAmount of 1.00 while the order is 200.00, so one check is made and
    // the payment is not confirmed.
    EXPECT_ACCEPTED(ui.tap("Verify Payment"));
    waitForServer();
    EXPECT_EQ(sent("POST", kCheckPaymentPath).size(), 1u);
    // Not confirmed: the person reads what the checkout says of such a record.
    EXPECT_EQ(ui.lastToast(),
              "We don't know yet whether your payment went through. Don't pay again for this order: check with "
              "the merchant or your bank first.");
    EXPECT_EQ(ui.screenText().find("Your wallet payment is confirmed."), std::string::npos) << ui.screenText();
    finishWithDone();
    // ASSERT, so the index-0 reads below never run on a list that is empty.
    ASSERT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
    // The error carries code 115 and a message that names both figures: 1.00 EGP as recorded and
    // 200.00 EGP as charged.
    EXPECT_EQ(callbacks.errors[0]->errorCode, 115);
    const std::string words = callbacks.errors[0]->message.value_or("");
    EXPECT_NE(words.find("1.00 EGP"), std::string::npos) << words;
    EXPECT_NE(words.find("200.00 EGP"), std::string::npos) << words;
    EXPECT_TRUE(callbacks.successes.empty());
}
