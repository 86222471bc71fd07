// The receipt as a customer meets it at the end of a checkout: made from its
// registry entry as the checkout makes it, shown over the checkout with the
// charge's result or its failure, read and tapped through the UI driver, and
// closed with the rest of the component.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/CallbackRecorder.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/ServerPaths.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/UIDriver.h"
#include "zidedova/checkout/receipt/PaymentReceiptViewController.h"
#include "zidedova/checkout/rows/PaymentBreakupRows.h"
#include "zidedova/checkout/rows/QRCodeTableViewCell.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/ui-kit/LaunchOutcome.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/Locale.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/LaunchScreens.h"
#include "zidedova/ui-kit/ThemeColors.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Reply = std::shared_ptr<PaymentChargeResponse>;

// Pure red, which the receipt uses for failure lines and the wallet's not-yet-paid notice.
constexpr ui::Color kRed = ui::Color::rgba(1, 0, 0);

// The checkout under the receipt; the receipt only needs something to be
// presented over that the component's dismissal closes with it.
class StandInCheckout : public ui::ViewController, public PaymentDetailsScreen {};

// Records what the three host callbacks receive. others counts calls to the two remaining launch
// callbacks, which must stay at zero once the launch is done.
struct ReceiptCallbacks {
    Recorder<std::shared_ptr<RazuzError>> error;
    Recorder<std::any> success;
    Recorder<std::any> paymentCompleted;
    int others = 0;  // completion and pre-completion: the receipt never calls them
};

// A charge with fixed amounts: order 100, fees 2.5, taxes 0 and payment 102.5, with reference
// REF-7. Only the method and the merchant's order reference vary; the order reference defaults to
// "R1", and a nullopt order is used by the test that verifies without one.
Reply charge(std::optional<std::string> method, std::optional<std::string> order = "R1") {
    auto reply = std::make_shared<PaymentChargeResponse>();
    reply->paymentMethod = std::move(method);
    reply->referenceNumber = "REF-7";
    reply->merchantRefNumber = std::move(order);
    reply->statusCode = 200;
    reply->orderAmount = 100;
    reply->razuzFees = 2.5;
    reply->taxes = 0;
    reply->paymentAmount = 102.5;
    return reply;
}

Reply anyCharge(const std::any& value) {
    // The pointer form of any_cast yields null instead of throwing when success carried something
    // other than a Reply, so the comparisons below fail instead of aborting the test.
    const auto* reply = std::any_cast<Reply>(&value);
    return reply ? *reply : nullptr;
}

class Receipt : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        registerComponentScenes();
        // Made before the stand-in goes in: its first use registers the component's own scenes.
        (void)FrameworkHelper::shared();
        // Replacing the checkout scene means the launch presents a StandInCheckout, over which
        // showReceipt can present the receipt.
        ui::Storyboard::registerScene("Merchant", "PaymentDetailsViewController",
                                      [] { return std::make_shared<StandInCheckout>(); });
        host = std::make_shared<ui::ViewController>();
        ui.show(host);
    }

    void TearDown() override {
        // Removed first, so the replacement scene does not reach the next test.
        ui::Storyboard::unregisterScene("Merchant", "PaymentDetailsViewController");
        checkout.reset();
        host->dismiss(false);
        // Advancing the clock lets timed work such as toasts end before the state reset. The
        // second drain runs whatever the reset queued.
        ui.advance(1);
        ui.drain();
        resetSharedState();
        ui.drain();
    }

    // The host launches the checkout (receipt not skipped); the checkout is on screen.
    void launch(std::shared_ptr<LaunchMerchantModel> merchant = nullptr,
                std::optional<std::string> appLanguage = "EN") {
        // By default the merchant is M1, with order R1 and a secure key.
        if (!merchant) merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9");
        auto customer = std::make_shared<LaunchCustomerModel>("Mona", "mona@example.com", "01000000000", "C1");
        auto model = std::make_shared<RazuzLaunchModel>(customer, merchant, std::nullopt, std::nullopt);
        // skipReceipt false keeps the receipt part of the launch's flow.
        model->skipReceipt = false;
        // The arguments are positional: the host presents, the fake server's base URL receives
        // every request and EGP is the currency. The two lambdas count into others, followed by
        // the error, paymentCompleted and success recorders in that order.
        FrameworkHelper::shared().launchAnonymousSDK(
            host, true, false, std::nullopt, nullptr, model, server.baseURL(), std::move(appLanguage), "EGP", false,
            false, [this](auto) { callbacks.others++; }, [this](auto) { callbacks.others++; }, callbacks.error.block(),
            callbacks.paymentCompleted.block(), callbacks.success.block());
        settle();
        // Reset so that later checks of others count only what the receipt does.
        callbacks.others = 0;  // what the launch itself reported
        // The ASSERT returns only from launch. If the presented controller is not the
        // StandInCheckout, checkout stays null and the calling test fails here.
        checkout = std::dynamic_pointer_cast<StandInCheckout>(host->presentedViewController());
        ASSERT_TRUE(checkout);
    }

    // What the checkout does once a charge has ended: the receipt from its
    // registry entry, given the outcome, presented over the checkout.
    std::shared_ptr<PaymentReceiptViewController> showReceipt(Reply reply,
                                                              std::shared_ptr<RazuzError> failure = nullptr) {
        auto made = ui::Storyboard("Merchant").instantiateViewController("PaymentReceiptViewController");
        auto receipt = std::dynamic_pointer_cast<PaymentReceiptViewController>(made);
        EXPECT_TRUE(receipt);
        if (!receipt) return nullptr;
        // The launch's outcome, decided by the charge's end, which Done tells.
        auto outcome = LaunchOutcome::open();
        EXPECT_TRUE(outcome);
        if (!outcome) return nullptr;
        if (failure)
            outcome->decide(failure);
        else if (reply)
            outcome->decide(reply);
        // All three view-model fields are set before present, so the receipt builds its rows from
        // them.
        receipt->controller().viewModel->outcome = outcome;
        receipt->controller().viewModel->paymentChargeResponse = std::move(reply);
        receipt->controller().viewModel->failedTransactionError = std::move(failure);
        checkout->present(receipt, true);
        settle();
        EXPECT_EQ(ui.topViewController(), receipt);
        return receipt;
    }

    void settle() {
        ui.advance(1);
        ui.drain();
    }

    void waitUntil(const std::function<bool()>& done) {
        // The driver pumps work until done returns true, and reports a timeout otherwise.
        ASSERT_TRUE(ui.pump().runUntil(done)) << "timed out";
        ui.drain();
    }

    // Taps `button`, then checks that the whole component has closed and that
    // nothing of the receipt is left.
    void finishWith(const std::string& button, std::shared_ptr<PaymentReceiptViewController>& receipt) {
        // The receipt, its view model and the checkout are watched through weak pointers. The tap
        // is checked with a non-fatal EXPECT, so the freeing checks still run when it is refused.
        std::weak_ptr<PaymentReceiptViewController> weakReceipt = receipt;
        std::weak_ptr<PaymentReceiptViewModel> weakViewModel = receipt->controller().viewModel;
        std::weak_ptr<StandInCheckout> weakCheckout = checkout;
        EXPECT_ACCEPTED(ui.tap(button));
        receipt.reset();
        // Both strong references held by the test are dropped; otherwise the expiry checks could
        // not pass.
        checkout.reset();
        settle();
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_EQ(ui.topViewController(), host);
        EXPECT_TRUE(weakReceipt.expired());
        EXPECT_TRUE(weakViewModel.expired());
        EXPECT_TRUE(weakCheckout.expired());
    }

    // The receipt's amount lines, each as title and amount.
    std::vector<std::string> amountLines(PaymentReceiptViewController& receipt) {
        // Row texts and cells are paired by index, and only PaymentBreakUpTableViewCell rows are
        // kept. Each row's texts are joined with single spaces, so {"Order amount", "100.00 EGP"}
        // becomes "Order amount 100.00 EGP".
        std::vector<std::string> lines;
        auto table = receipt.tableView.lock();
        auto rows = ui.rowTexts(*table);
        auto cells = ui.cells(*table);
        for (size_t i = 0; i < cells.size() && i < rows.size(); ++i) {
            if (!std::dynamic_pointer_cast<PaymentBreakUpTableViewCell>(cells[i])) continue;
            std::string line;
            for (const auto& text : rows[i]) line += (line.empty() ? "" : " ") + text;
            lines.push_back(line);
        }
        return lines;
    }

    // The colour of the label whose text is exactly this string.
    std::optional<ui::Color> colourOf(const std::string& text) { return ui.find<ui::Label>(text)->textColor(); }

    FakePlatformServer server;
    UIDriver ui;
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<StandInCheckout> checkout;
    ReceiptCallbacks callbacks;
};

}  // namespace

TEST_F(Receipt, ShowsTheChargeWithTheMessageOfItsMethodAndDoneHandsItToTheHost) {
    struct Case {
        std::optional<std::string> method;
        std::optional<std::string> notice;  // the row above the thank-you line
        std::string message;
        bool verifyShown;
    };
    const std::vector<Case> cases{
        {"PayUsingCC", std::nullopt, "Your card payment went through. Keep this receipt for your records.", false},
        // What a card charge answers with.
        {"CARD", std::nullopt, "Your card payment went through. Keep this receipt for your records.", false},
        {"MWALLET", "We haven't received your wallet payment yet.",
         "Approve the payment in your wallet app, then tap Verify Payment.", true},
        // Only the exact code asks for the wallet check.
        {"mwallet", std::nullopt, "", false},
        {"MWALLET ", std::nullopt, "", false},
        {"VALU", std::nullopt, "", false},
        {std::nullopt, std::nullopt, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method.value_or("(no method)"));
        // Cleared for each case, so every count below belongs to this launch alone.
        callbacks = ReceiptCallbacks{};
        launch();
        auto reply = charge(c.method);
        auto receipt = showReceipt(reply);
        ASSERT_TRUE(receipt);

        Rows expected;
        // Only the wallet method gets a notice row, and it comes before the thank-you line.
        if (c.notice) expected.push_back({*c.notice});
        expected.push_back({"Thank you for choosing Razuz"});
        expected.push_back({"Order amount", "100.00 EGP"});
        expected.push_back({"Razuz Fees", "2.50 EGP"});
        expected.push_back({"Total", "102.50 EGP"});
        expected.push_back({"Razuz order number", "REF-7"});
        // The message row is always there; methods without a message leave it as an empty row.
        expected.push_back(c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(ui.rowTexts(), expected);
        EXPECT_EQ(colourOf("Thank you for choosing Razuz"), affirmationColor());
        if (c.notice) {
            EXPECT_EQ(colourOf(*c.notice), kRed);
        }
        EXPECT_EQ(!ui.find<ui::Button>("Verify Payment")->isHidden(), c.verifyShown);
        // Showing the receipt alone tells the host nothing.
        EXPECT_EQ(callbacks.success.count() + callbacks.error.count() + callbacks.paymentCompleted.count(), 0u);

        finishWith("Done", receipt);
        ASSERT_EQ(callbacks.success.count(), 1u);
        // Done hands the host the very reply the receipt was given, through success only.
        EXPECT_EQ(anyCharge(callbacks.success.calls[0]), reply);
        EXPECT_EQ(callbacks.error.count() + callbacks.paymentCompleted.count(), 0u);
        EXPECT_EQ(callbacks.others, 0);
    }
}

TEST_F(Receipt, AmountLinesFollowTheMerchantsServiceAndTheCharge) {
    struct Case {
        const char* name;
        std::optional<std::string> branch, serviceType;
        std::function<void(PaymentChargeResponse&)> amounts;
        std::vector<std::string> lines;
    };
    auto none = [](PaymentChargeResponse& r) {
        // With all four amounts cleared, order amount and total read 0.00, and the fee and tax
        // lines are not shown.
        r.orderAmount.reset();
        r.paymentAmount.reset();
        r.razuzFees.reset();
        r.taxes.reset();
    };
    // Worked cases: delivery shows shipping 20 as Delivery fees and tax 3, while its branch fee of
    // 9 is not shown. Pick-up shows its 7 and drops the zero fee line. Dining in shows Pick-up
    // fees 0.00 even without a fee. An unknown type is shown as written, without shipping. The
    // total is always paymentAmount, 102.50, and is not recomputed.
    const std::vector<Case> cases{
        {"no amounts", std::nullopt, std::nullopt, none, {"Order amount 0.00 EGP", "Total 0.00 EGP"}},
        {"delivery with tax",
         "Zamalek",
         "DELIVERY",
         [](PaymentChargeResponse& r) {
             r.shippingFees = 20;
             r.branchServiceFees = 9;
             r.taxes = 3;
         },
         {"Branch Zamalek", "Service Delivery", "Order amount 100.00 EGP", "Delivery fees 20.00 EGP", "Tax 3.00 EGP",
          "Razuz Fees 2.50 EGP", "Total 102.50 EGP"}},
        {"pickup",
         std::nullopt,
         "PICKUP",
         [](PaymentChargeResponse& r) {
             r.branchServiceFees = 7;
             r.razuzFees = 0;
         },
         {"Service Pick-up", "Order amount 100.00 EGP", "Pick-up fees 7.00 EGP", "Total 102.50 EGP"}},
        {"dining in without a fee",
         std::nullopt,
         "DINING_IN",
         [](PaymentChargeResponse&) {},
         {"Service Dining in", "Order amount 100.00 EGP", "Pick-up fees 0.00 EGP", "Razuz Fees 2.50 EGP",
          "Total 102.50 EGP"}},
        {"another service",
         "Maadi",
         "TAKEAWAY",
         [](PaymentChargeResponse& r) { r.shippingFees = 20; },
         {"Branch Maadi", "Service TAKEAWAY", "Order amount 100.00 EGP", "Razuz Fees 2.50 EGP", "Total 102.50 EGP"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9");
        // The branch line appears only when the merchant sets a branch.
        merchant->branch = c.branch;
        merchant->serviceType = c.serviceType;
        launch(merchant);
        auto reply = charge("PayUsingCC");
        c.amounts(*reply);
        auto receipt = showReceipt(reply);
        ASSERT_TRUE(receipt);
        EXPECT_EQ(amountLines(*receipt), c.lines);
        finishWith("Done", receipt);
    }
}

TEST_F(Receipt, TheOrderNumberTitleNamesTheClientAsEachLanguageReadsIt) {
    struct Case {
        std::optional<std::string> language;
        std::string title, done;
    };
    // The table's entry puts the name where its language reads it, whatever order the launch language implies.
    for (const auto& c : std::vector<Case>{{"EN", "Razuz order number", "Done"},
                                           {std::nullopt, "Razuz order number", "Done"},
                                           {"en-gb", "Razuz order number", "Done"},
                                           {"ar-eg", "رقم طلب زارفي", "تم"}}) {
        SCOPED_TRACE(c.language.value_or("(unset)"));
        // The launch language decides the receipt's words, including the Done title used to close
        // it.
        launch(nullptr, c.language);
        auto receipt = showReceipt(charge("PayUsingCC"));
        ASSERT_TRUE(receipt);
        // findRow throws when no row holds exactly these texts in order, so EXPECT_NO_THROW checks
        // that the title sits next to the reference.
        EXPECT_NO_THROW(ui.findRow({c.title, "REF-7"}));
        finishWith(c.done, receipt);
    }
}

TEST_F(Receipt, WithNoOutcomeItShowsZerosAndClosesWithoutTellingTheHost) {
    launch();
    // Neither a reply nor a failure: the outcome stays undecided, amounts read zero, the order
    // number row has no value and the message row is empty.
    auto receipt = showReceipt(nullptr);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(ui.rowTexts(), (Rows{{"Thank you for choosing Razuz"},
                                   {"Order amount", "0.00 EGP"},
                                   {"Total", "0.00 EGP"},
                                   {"Razuz order number"},
                                   {}}));
    EXPECT_TRUE(ui.find<ui::Button>("Verify Payment")->isHidden());
    finishWith("Done", receipt);
    // Closing an undecided receipt reports nothing to the host.
    EXPECT_EQ(callbacks.success.count() + callbacks.error.count() + callbacks.paymentCompleted.count(), 0u);
}

TEST_F(Receipt, AFailureShowsOnlyItsRedLinesAndDoneReportsTheError) {
    struct Case {
        int code;
        std::optional<std::string> message;
        Rows rows;  // after the thank-you line: the heading on its own line, its words under it
    };
    const std::string unknown =
        "We don't know yet whether your payment went through. Don't pay again for this order: check with the "
        "merchant or your bank first.";
    // Code 114 shows "Failed Transaction", with the message beneath it only when there is one.
    // Code 115 shows its own heading and the fixed warning, whatever message the error carries.
    for (const auto& c : std::vector<Case>{{114, "Card declined", {{"Failed Transaction"}, {"Card declined"}}},
                                           {114, std::nullopt, {{"Failed Transaction"}}},
                                           {115, "reply lost", {{"Payment not confirmed yet"}, {unknown}}}}) {
        SCOPED_TRACE(c.rows.front().front());
        callbacks = ReceiptCallbacks{};
        launch();
        auto failure = std::make_shared<RazuzError>(c.code, c.message, std::nullopt);
        auto receipt = showReceipt(nullptr, failure);
        ASSERT_TRUE(receipt);
        Rows rows{{"Thank you for choosing Razuz"}};
        rows.insert(rows.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(ui.rowTexts(), rows);
        // On failure, even the thank-you line turns red.
        EXPECT_EQ(colourOf("Thank you for choosing Razuz"), kRed);
        for (const auto& row : c.rows) EXPECT_EQ(colourOf(row.front()), kRed);
        EXPECT_TRUE(ui.find<ui::Button>("Verify Payment")->isHidden());

        finishWith("Done", receipt);
        ASSERT_EQ(callbacks.error.count(), 1u);
        // Done reports the same error object the receipt was given.
        EXPECT_EQ(callbacks.error.calls[0], failure);
        EXPECT_EQ(callbacks.success.count() + callbacks.paymentCompleted.count(), 0u);
    }
}

TEST_F(Receipt, BackDoesWhatDoneDoesAndBothForgetThePointsToRedeem) {
    // Each literal is copied into a std::string, which the tap and the trace both take.
    for (const std::string button : {"Done", "Back"}) {
        SCOPED_TRACE(button);
        callbacks = ReceiptCallbacks{};
        launch();
        // Points are set after the launch and before the receipt, and either button must clear
        // both fields.
        LoyaltyInfo::shared().loyaltyPoints = 120;
        LoyaltyInfo::shared().loyaltyPointsMonetary = 12;
        auto reply = charge("PayUsingCC");
        auto receipt = showReceipt(reply);
        ASSERT_TRUE(receipt);
        finishWith(button, receipt);
        ASSERT_EQ(callbacks.success.count(), 1u);
        EXPECT_EQ(anyCharge(callbacks.success.calls[0]), reply);
        EXPECT_EQ(callbacks.error.count() + callbacks.paymentCompleted.count(), 0u);
        EXPECT_FALSE(LoyaltyInfo::shared().loyaltyPoints);
        EXPECT_FALSE(LoyaltyInfo::shared().loyaltyPointsMonetary);
    }
}

TEST_F(Receipt, VerifyingAWalletRequestFollowsTheServersLatestAnswer) {
    // Waiting for the customer's approval (asked three times, as any answer
    // without a description is), not paid yet (no status code), another
    // order's record, then paid.
    const auto waiting = FakeReply::json(
        202, R"({"statusCode":202,"code":"PAYMENT_PENDING","referenceNumber":"REF-7","merchantRefNumber":"R1"})");
    std::vector<FakeReply> answers{
        waiting, waiting, waiting,
        FakeReply::json(200, R"({"referenceNumber":"REF-7","merchantRefNumber":"R1"})"),
        FakeReply::json(200, R"({"referenceNumber":"REF-2","merchantRefNumber":"R2","statusCode":200})"),
        FakeReply::json(200, R"({"referenceNumber":"REF-7","merchantRefNumber":"R1","statusCode":200})")};
    size_t asked = 0;
    server.route("POST", kCheckPaymentPath, [&](const RecordedRequest&) {
        // The index is clamped, so every ask beyond the list gets the final paid answer.
        auto reply = answers.at(std::min(asked++, answers.size() - 1));
        // The delay keeps the progress overlay up long enough for the refused Done tap to be
        // tried.
        reply.delaySeconds = 0.2;
        return reply;
    });
    launch();
    auto reply = charge("MWALLET");
    auto receipt = showReceipt(reply);
    ASSERT_TRUE(receipt);

    auto verify = [&] {
        EXPECT_ACCEPTED(ui.tap("Verify Payment"));
        EXPECT_TRUE(ui.progressVisible());
        // The overlay keeps the customer from leaving while the check runs.
        EXPECT_REFUSED_BECAUSE(ui.tap("Done"), "progress overlay");
        waitUntil([&] { return !ui.progressVisible(); });
    };

    const std::vector<std::string> approve{"Approve the payment in your wallet app, then tap Verify Payment."};
    auto rows = [&] { return ui.rowTexts(); };
    // Worked trace: the first tap uses the three waiting answers, the second gets a reply without
    // a status code, and the third gets another order's record. Each leaves the order unpaid, and
    // the fourth tap gets paid.
    for (int notYet = 0; notYet < 3; ++notYet) {
        verify();
        settle();
        // The person is told it is not paid yet and what to do, not left with nothing changed.
        EXPECT_EQ(ui.lastToast(), "We haven't received your wallet payment yet. Approve it in your wallet app, then "
                                  "tap Verify Payment again.");
        EXPECT_EQ(rows().front(), std::vector<std::string>{"We haven't received your wallet payment yet."});
        EXPECT_EQ(colourOf("We haven't received your wallet payment yet."), kRed);
        EXPECT_FALSE(ui.find<ui::Button>("Verify Payment")->isHidden());
        EXPECT_EQ(rows().back(), approve);
        ui.advance(10);  // the toast has gone before the next check
        ui.drain();
    }

    verify();
    EXPECT_EQ(rows().front(), std::vector<std::string>{"Your wallet payment is confirmed."});
    EXPECT_EQ(colourOf("Your wallet payment is confirmed."), affirmationColor());
    EXPECT_REFUSED_BECAUSE(ui.tap("Verify Payment"), "hidden");
    // Nothing is left to approve: the instruction goes with the button.
    const auto verified = rows();
    EXPECT_EQ(std::count(verified.begin(), verified.end(), approve), 0);
    EXPECT_EQ(ui.screenText().find("Approve the payment"), std::string::npos) << ui.screenText();

    auto sent = server.requests();
    // Six requests, as traced: three for the first tap and one each for the other three.
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0].query, "source=SDK_IOS");
    // Asked by the order's reference, not the payment's.
    EXPECT_EQ(sent[0].jsonBody().value("orderRefNo", ""), "R1");
    // The checks tell the host nothing; done hands over the platform's record of the paid order.
    EXPECT_EQ(callbacks.success.count() + callbacks.error.count() + callbacks.paymentCompleted.count(), 0u);
    finishWith("Done", receipt);
    ASSERT_EQ(callbacks.success.count(), 1u);
    auto paid = anyCharge(callbacks.success.calls[0]);
    ASSERT_TRUE(paid);
    // What the host receives is the server's record of the paid order, not the charge the receipt
    // was shown with.
    EXPECT_NE(paid, reply);
    EXPECT_EQ(paid->statusCode, 200);
    EXPECT_EQ(paid->referenceNumber, "REF-7");
}

TEST_F(Receipt, AFailedVerificationIsNoOutcomeForTheHostAndKeepsTheRequest) {
    struct Case {
        const char* name;
        FakeReply reply;
        size_t attempts;
        std::string shown;
    };
    // A refusal inside a 200 reply is shown with its own description after one request. An
    // unreadable body is retried up to three requests in all, and is then shown in the component's
    // words.
    const std::vector<Case> cases{
        {"refused", FakeReply::json(200, R"({"statusCode":400,"statusDescription":"Payment not found"})"), 1,
         "Payment not found"},
        // Asked three times, then given up; the person reads the component's words.
        {"unreadable", FakeReply::json(200, "<html>"), 3, "The server's reply could not be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks = ReceiptCallbacks{};
        // Requests are cleared and the route replaced per case, so requestCount counts only this
        // case.
        server.clearRequests();
        server.route("POST", kCheckPaymentPath, c.reply);
        launch();
        auto receipt = showReceipt(charge("MWALLET"));
        ASSERT_TRUE(receipt);

        EXPECT_ACCEPTED(ui.tap("Verify Payment"));
        waitUntil(
            [&] { return server.requestCount("POST", kCheckPaymentPath) == c.attempts && !ui.progressVisible(); });
        settle();
        EXPECT_EQ(ui.lastToast(), c.shown);
        // The person may check again: the host hears nothing yet.
        EXPECT_EQ(callbacks.error.count(), 0u);
        EXPECT_EQ(callbacks.paymentCompleted.count(), 0u);
        EXPECT_EQ(callbacks.success.count(), 0u);
        EXPECT_EQ(ui.rowTexts().front(), std::vector<std::string>{"We haven't received your wallet payment yet."});
        EXPECT_FALSE(ui.find<ui::Button>("Verify Payment")->isHidden());
        finishWith("Done", receipt);
        EXPECT_EQ(callbacks.error.count(), 0u);
        // After failed checks, Done still closes with a success for the host, not an error.
        EXPECT_EQ(callbacks.success.count(), 1u);
    }
}

TEST_F(Receipt, VerifyWithoutAnOrderReferenceAsksNothing) {
    launch();
    // Without a merchant order reference, Verify sends nothing and shows no overlay.
    auto receipt = showReceipt(charge("MWALLET", std::nullopt));
    ASSERT_TRUE(receipt);
    EXPECT_ACCEPTED(ui.tap("Verify Payment"));
    EXPECT_FALSE(ui.progressVisible());
    ui.advance(1);
    ui.drain();
    EXPECT_EQ(server.requests().size(), 0u);
    EXPECT_EQ(callbacks.success.count() + callbacks.error.count() + callbacks.paymentCompleted.count(), 0u);
    finishWith("Done", receipt);
}

TEST_F(Receipt, AWalletQRChargeEndsWithItsCode) {
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    launch();
    auto reply = charge("MWALLET");
    reply->walletQr = "data:image/png;base64," + foundation::base64Encode(png);
    auto receipt = showReceipt(reply);
    ASSERT_TRUE(receipt);

    auto cells = ui.cells(*receipt->tableView.lock());
    ASSERT_FALSE(cells.empty());
    // The last cell is the QR row, holding the decoded image. The approval instruction sits just
    // above the scan line.
    auto qr = std::dynamic_pointer_cast<QRCodeTableViewCell>(cells.back());
    ASSERT_TRUE(qr);
    auto image = qr->qrCodeImageView.lock()->image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->data(), png);
    EXPECT_EQ(ui.rowTexts().back(), std::vector<std::string>{"Scan this code with your wallet app to pay."});
    EXPECT_EQ(ui.rowTexts()[ui.rowTexts().size() - 2],
              std::vector<std::string>{"Approve the payment in your wallet app, then tap Verify Payment."});
    finishWith("Done", receipt);
}

TEST_F(Receipt, TheMerchantsStyleColoursTheButtonsAndNamesTheClient) {
    for (bool styled : {true, false}) {
        SCOPED_TRACE(styled ? "style" : "no style");
        launch();
        // The style is removed after the launch and before the receipt is built, so the receipt is
        // the one that finds no style.
        if (!styled) SDKInitializeModel::shared().style.reset();
        const std::optional<ui::Color> primary =
            styled ? std::optional<ui::Color>(ui::colorWithHexString("016891")) : std::nullopt;
        auto receipt = showReceipt(charge("MWALLET"));
        ASSERT_TRUE(receipt);
        for (const auto& title : {"Verify Payment", "Done"}) {
            auto button = ui.find<ui::Button>(title);
            EXPECT_EQ(button->backgroundColor(), primary) << title;
            // The corner radius is 15 whether or not a style is set.
            EXPECT_EQ(button->layer().cornerRadius, 15) << title;
        }
        EXPECT_EQ(receipt->labelHeader.lock()->textColor(), primary);
        EXPECT_EQ(receipt->overrideUserInterfaceStyle(), ui::UserInterfaceStyle::light);
        // Without a style there is no client name to add (and nothing to fail on).
        EXPECT_NO_THROW(ui.findRow({styled ? "Thank you for choosing Razuz" : "Thank you for choosing"}));
        EXPECT_NO_THROW(ui.findRow({styled ? "Razuz order number" : "order number", "REF-7"}));
        finishWith("Back", receipt);
    }
}

TEST_F(Receipt, AReferenceNumberPaymentTellsTheLastDayInTheDevicesTimeZoneInEachLanguage) {
    struct Device {
        // Sets the locale and time zone for this test and restores both when it leaves the scope,
        // even when an ASSERT returns early.
        Device() {
            foundation::Locale::setCurrent("en_US");
            foundation::TimeZone::setCurrent("Africa/Cairo");
        }
        ~Device() {
            foundation::Locale::setCurrent("");
            foundation::TimeZone::setCurrent("");
        }
    } device;
    struct Case {
        std::string language, thanks, message, done;
        bool rightToLeft;
    };
    for (const auto& c :
         std::vector<Case>{{"EN", "Thank you for choosing Razuz",
                            "Pay at any payment outlet with the order number above by 06/03/2026.", "Done", false},
                           {"ar-eg", "شكرًا لاختيارك زارفي",
                            "ادفع في أي منفذ دفع برقم الطلب الموضح أعلاه قبل 06/03/2026.", "تم", true}}) {
        SCOPED_TRACE(c.language);
        launch(nullptr, c.language);
        auto reply = charge("DirIvUvado");
        // 2026-03-05 23:30 UTC is already the 6th in Cairo.
        reply->expirationTime = 1772753400000.0;
        auto receipt = showReceipt(reply);
        ASSERT_TRUE(receipt);
        EXPECT_EQ(ui.rowTexts().front(), std::vector<std::string>{c.thanks});
        // The last row gives the payment deadline as day, month and year in the device's time
        // zone, worded in the launch language.
        EXPECT_EQ(ui.rowTexts().back(), std::vector<std::string>{c.message});
        // The driver marks text laid out right to left, and only the Arabic case should show that
        // marker.
        EXPECT_EQ(ui.screenText().find("(right to left)") != std::string::npos, c.rightToLeft) << ui.screenText();
        finishWith(c.done, receipt);
    }
}
