// A checkout launch closed at any step, by the person or by the host, ends
// once: the host hears one end within the status check's bound (after at
// most one completed attempt), paid only on the platform's word; nothing that
// moves money goes out once the checkout is gone; and another launch is
// refused until the end has been heard, accepted after.

#include <gtest/gtest.h>

#include <climits>
#include <mutex>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/ui-kit/CustomerInputViewController.h"
#include "zidedova/ui-kit/LaunchOutcome.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// The platform's record of this order, paid in full (two shirts at 100).
const char* kClosedOrderPaid =
    R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-PLATFORM","paymentMethod":"CARD",)"
    R"("orderAmount":200.00,"paymentAmount":200.00})";
const char* kClosedOrderNotPaid =
    R"({"statusCode":404,"code":"PAYMENT_NOT_FOUND","statusDescription":"No payment was made"})";
const char* kClosedWalletRequest =
    R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"R2P-1","paymentMethod":"MWALLET"})";
const char* kClosedSavedCards =
    R"({"statusCode":200,"merchantRefNumber":"R1","cards":[{"brand":"Visa","lastFourDigits":"4242",)"
    R"("token":"tok-4242","cardExpiryMonth":"12","cardExpiryYear":"30"}]})";

// "No payment" answers before the platform's record says paid: never.
constexpr int kNeverPaid = INT_MAX;
// Seconds the launch may ask the platform about its order.
constexpr double kCloseBound = 10;

enum class PayBy { typedCard, issuerCard, savedCard, walletRequest };
enum class ClosedAt { loaded, filled, chargeInFlight, issuerPage, codeSent, pageClosedWhileAsking, receipt };
enum class ClosedBy { byPerson, byHost };
// The one end the host hears: 106 on its pre-completion callback, paid, the
// attempt failed (114), or its outcome unknown (115).
enum class EndHeard { cancelled, paid, notCompleted, unknown };

const char* nameOf(PayBy by) {
    switch (by) {
    case PayBy::typedCard:
        return "typed card";
    case PayBy::issuerCard:
        return "3-D Secure card";
    case PayBy::savedCard:
        return "saved card";
    case PayBy::walletRequest:
        return "wallet request";
    }
    return "";
}

const char* nameOf(ClosedAt at) {
    switch (at) {
    case ClosedAt::loaded:
        return "loaded";
    case ClosedAt::filled:
        return "filled in";
    case ClosedAt::chargeInFlight:
        return "charge in flight";
    case ClosedAt::issuerPage:
        return "issuer page shown";
    case ClosedAt::codeSent:
        return "code sent, the bank's answer held";
    case ClosedAt::pageClosedWhileAsking:
        return "page closed, status check in flight";
    case ClosedAt::receipt:
        return "receipt shown";
    }
    return "";
}

class CloseAtEveryStep : public CheckoutScreenTest {
protected:
    void SetUp() override {
        CheckoutScreenTest::SetUp();
        RazuzSDKConfigurationManager::shared().setStatusCheckBound(kCloseBound);
        server.route("GET", kCardsPath, FakeReply::json(200, kClosedSavedCards));
        server.route("POST", kCheckPaymentPath, [this](const RecordedRequest&) {
            std::lock_guard lock(statusMutex_);
            if (statusUnreachable_) {
                FakeReply closed;
                closed.closeWithoutReply = true;
                return closed;
            }
            if (noPaymentsLeft_ > 0) {
                if (noPaymentsLeft_ != kNeverPaid) --noPaymentsLeft_;
                return FakeReply::json(404, kClosedOrderNotPaid);
            }
            return FakeReply::json(200, statusRecord_);
        });
    }

    // The platform says "no payment" `noPayments` times, then that the order is paid with `record`.
    void platformPaysAfter(int noPayments, std::string record = kClosedOrderPaid) {
        std::lock_guard lock(statusMutex_);
        statusUnreachable_ = false;
        noPaymentsLeft_ = noPayments;
        statusRecord_ = std::move(record);
    }

    void platformUnreachable() {
        std::lock_guard lock(statusMutex_);
        statusUnreachable_ = true;
    }

    void startCase() {
        callbacks = {};
        server.clearRequests();
        platformPaysAfter(kNeverPaid);
        issuer_.reset();
        ui::WebView::setDefaultEngineFactory({});
    }

    // The issuer's page is driven by hand.
    void driveIssuerPages() {
        issuer_ = std::make_shared<ManualWebEngine>();
        ui::WebView::setDefaultEngineFactory([engine = issuer_] { return engine; });
    }

    FakeReply chargeReply(PayBy by) const {
        switch (by) {
        case PayBy::issuerCard:
            return FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","nextAction":{"redirectUrl":")" +
                                            server.baseURL() + R"(issuer"}})");
        case PayBy::walletRequest:
            return FakeReply::json(200, kClosedWalletRequest);
        case PayBy::typedCard:
        case PayBy::savedCard:
            break;
        }
        return FakeReply::json(200, kPaid);
    }

    LaunchOptions optionsFor(PayBy by) const {
        return {.skipReceipt = false, .customerToken = by == PayBy::savedCard, .enable3Ds = by == PayBy::issuerCard};
    }

    // What the person fills in before Confirm.
    void fillIn(PayBy by) {
        switch (by) {
        case PayBy::typedCard:
        case PayBy::issuerCard:
            typeCard();
            return;
        case PayBy::savedCard:
            chooseMethod("Card");
            waitForServer();
            pickSavedCard();
            return;
        case PayBy::walletRequest:
            chooseMethod("Wallet");
            EXPECT_ACCEPTED(ui.choose("Send a payment request to my wallet"));
            EXPECT_ACCEPTED(ui.type("Wallet mobile number", "01012345678"));
            return;
        }
    }

    void submit(PayBy by) {
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        if (by == PayBy::savedCard) EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
    }

    // The person pays with `by` up to `at` (the charge's route already set);
    // false, with the failure added, when the step cannot be reached.
    bool reach(PayBy by, ClosedAt at) {
        if (by == PayBy::issuerCard) driveIssuerPages();
        launch(optionsFor(by));
        if (!screen()) return false;
        if (at == ClosedAt::loaded) return true;
        fillIn(by);
        if (at == ClosedAt::filled) return true;
        if (at == ClosedAt::chargeInFlight) {
            server.hold();
            submit(by);
            const bool sent = ui.pump().runUntil([&] { return server.requestCount("POST", kChargePath) == 1; });
            EXPECT_TRUE(sent) << "no charge went out";
            return sent;
        }
        submit(by);
        waitForServer();
        if (by == PayBy::issuerCard) {
            if (!ui.webView()) {
                ADD_FAILURE() << "no issuer page: " << ui.screenText();
                return false;
            }
            if (at == ClosedAt::issuerPage) return true;
            if (at != ClosedAt::receipt) {
                // The person sends the one-time code; the bank's answer does not come back.
                issuer_->navigate(server.baseURL() + "issuer/submit");
                ui.drain();
                if (at == ClosedAt::pageClosedWhileAsking) {
                    const size_t asked = server.requestCount("POST", kCheckPaymentPath);
                    server.hold();
                    EXPECT_ACCEPTED(ui.tap("Close"));
                    const bool asking =
                        ui.pump().runUntil([&] { return server.requestCount("POST", kCheckPaymentPath) > asked; });
                    EXPECT_TRUE(asking) << "the closed page's status check did not go out";
                    EXPECT_REFUSED(ui.tap("Back"));
                    return asking;
                }
                return true;
            }
            issuer_->navigate(kReturn3DS + "?statusCode=200&referenceNumber=REF-3D&paymentMethod=CARD");
            settleThroughPauses();
        } else {
            settleAfterStatusCheck();
        }
        EXPECT_TRUE(receiptShown()) << ui.screenText();
        return receiptShown();
    }

    void close(ClosedAt at, ClosedBy by) {
        if (by == ClosedBy::byHost) {
            host->dismiss(false);
            ui.drain();
            return;
        }
        switch (at) {
        case ClosedAt::receipt:
            EXPECT_ACCEPTED(ui.tap("Done"));
            break;
        case ClosedAt::issuerPage:
        case ClosedAt::codeSent:
            // The page's Close: the platform says no payment (yet), the checkout stays.
            EXPECT_ACCEPTED(ui.tap("Close"));
            settleAfterStatusCheck();
            EXPECT_TRUE(checkoutShown());
            EXPECT_FALSE(ui.webView());
            EXPECT_ACCEPTED(ui.tap("Back"));
            break;
        default:
            EXPECT_ACCEPTED(ui.tap("Back"));
        }
        ui.drain();
    }

    size_t endsHeard() const {
        return callbacks.successes.size() + callbacks.errors.size() + callbacks.preCompletionErrors.size();
    }

    // Lets the launch's status checks and their pauses pass on the queue's
    // clock until the host has heard an end; the seconds that took on that
    // clock. A step is the pause between two questions that heard "not yet".
    double untilEndHeard() {
        constexpr double kStep = 3;
        auto heard = [this] { return endsHeard() > 0; };
        auto asked = [this] { return server.requestCount("POST", kCheckPaymentPath); };
        auto answered = [&](size_t before) {
            ui.pump().runUntil([&] { return heard() || asked() > before; }, 1);
            ui.pump().runUntil(heard, 0.2);
        };
        double waited = 0;
        ui.drain();
        answered(asked());
        while (!heard() && waited < 3 * kCloseBound) {
            const size_t before = asked();
            ui.advance(kStep);
            waited += kStep;
            answered(before);
        }
        ui.drain();
        return waited;
    }

    // Time passes after the end: nothing more is heard.
    void afterTheEnd() {
        ui.advance(kCloseBound);
        ui.pump().runUntil([] { return false; }, 0.2);
        ui.drain();
    }

    // Another order launched by the host; the code it was refused with, or 0 when it opened.
    int64_t launchAnotherOrder() {
        std::optional<int64_t> refused;
        auto customer = std::make_shared<LaunchCustomerModel>("Ali", "ali@example.com", "01000000001");
        ChargeItemList items{std::make_shared<ChargeItemsParamsModel>("i2", "Cap", 50, 1)};
        auto model = std::make_shared<RazuzLaunchModel>(
            customer, std::make_shared<LaunchMerchantModel>("M1", "R2", "key-9"), items, std::nullopt);
        FrameworkHelper::shared().launchAnonymousSDK(
            host, true, false, std::nullopt, nullptr, model, server.baseURL(), "en-gb", "EGP", false, false,
            [](auto) {}, [&](std::shared_ptr<RazuzError> error) { refused = error ? error->errorCode : -1; },
            [](auto) {}, [](std::any) {}, [](std::any) {});
        ui.drain();
        if (refused) return *refused;
        if (auto opened = host->presentedViewController()) opened->dismiss(false);
        ui.advance(1);
        ui.drain();
        waitForServer();
        return 0;
    }

    // The one end heard, and the attempt completed before it.
    void expectHeard(EndHeard end, const char* reference = nullptr) {
        if (end == EndHeard::cancelled) {
            EXPECT_TRUE(callbacks.order.empty());
            EXPECT_EQ(callbacks.preCompletionErrors.size(), 1u);
            for (const auto& cancelled : callbacks.preCompletionErrors) {
                EXPECT_EQ(cancelled->errorCode, 106);
                EXPECT_EQ(cancelled->message, "User has cancelled the flow");
            }
            return;
        }
        EXPECT_TRUE(callbacks.preCompletionErrors.empty());
        if (end == EndHeard::paid) {
            EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
            if (callbacks.successes.size() != 1 || callbacks.completed.size() != 1) return;
            auto paid = chargeIn(callbacks.successes[0]);
            if (!paid) {
                ADD_FAILURE() << "success without the paid record";
                return;
            }
            EXPECT_EQ(paid->statusCode, 200);
            EXPECT_EQ(paid->merchantRefNumber, "R1");
            if (reference) EXPECT_EQ(paid->referenceNumber, reference);
            auto completed = chargeIn(callbacks.completed[0]);
            EXPECT_TRUE(completed && completed->referenceNumber == paid->referenceNumber);
            return;
        }
        EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
        if (callbacks.errors.size() != 1 || callbacks.completed.size() != 1) return;
        EXPECT_EQ(callbacks.errors[0]->errorCode, end == EndHeard::unknown ? 115 : 114)
            << callbacks.errors[0]->message.value_or("");
        EXPECT_EQ(errorIn(callbacks.completed[0]), callbacks.errors[0]);
    }

    // The customer's details typed into the customer-input screen, then Continue: the checkout it opens.
    void continueToCheckout(const std::shared_ptr<CustomerInputViewController>& input) {
        EXPECT_ACCEPTED(ui.replaceText(input->emailTextField.lock(), "mona@example.com"));
        EXPECT_ACCEPTED(ui.replaceText(input->mobileNumberTextField.lock(), "01000000000"));
        EXPECT_ACCEPTED(ui.tap(input->loginBtn.lock()));
        auto shown = std::dynamic_pointer_cast<PaymentDetailsViewController>(input->presentedViewController());
        ASSERT_TRUE(shown);
        checkout = shown;
        rowBuilder = std::static_pointer_cast<PaymentDetailsController>(shown->controller().shared_from_this());
        viewModel = shown->controller().viewModel;
        waitForServer();
    }

    // The host launches `model` with the customer-input screen first: that screen, or null.
    std::shared_ptr<CustomerInputViewController> launchFromCustomerInput(std::shared_ptr<RazuzLaunchModel> model,
                                                                         bool enable3Ds) {
        model->skipCustomerInput = false;
        FrameworkHelper::shared().launchAnonymousSDK(
            host, true, false, std::nullopt, nullptr, model, server.baseURL(), "en-gb", "EGP", enable3Ds, false,
            [](auto) {}, [this](std::shared_ptr<RazuzError> e) { callbacks.preCompletionErrors.push_back(e); },
            [this](std::shared_ptr<RazuzError> e) {
                callbacks.record("error");
                callbacks.errors.push_back(e);
            },
            [this](std::any v) {
                callbacks.record("paymentCompleted");
                callbacks.completed.push_back(v);
            },
            [this](std::any v) {
                callbacks.record("success");
                callbacks.successes.push_back(v);
            });
        auto input = std::dynamic_pointer_cast<CustomerInputViewController>(host->presentedViewController());
        if (!input) ADD_FAILURE() << "no customer input: " << ui.screenText();
        return input;
    }

    // A launch that starts with the customer-input screen: a typed card's
    // issuer page is closed, the platform cannot tell, and the person goes
    // back to the customer input with the order's money still able to move.
    std::shared_ptr<CustomerInputViewController> leaveAnUnconfirmedPageForTheCustomerInput() {
        platformUnreachable();
        server.route("POST", kChargePath, chargeReply(PayBy::issuerCard));
        driveIssuerPages();
        auto input = launchFromCustomerInput(launchModel(optionsFor(PayBy::issuerCard)), true);
        if (!input) return nullptr;
        continueToCheckout(input);
        if (HasFatalFailure()) return nullptr;
        typeCard();
        confirm();
        if (!ui.webView()) {
            ADD_FAILURE() << "no issuer page: " << ui.screenText();
            return nullptr;
        }
        EXPECT_ACCEPTED(ui.tap("Close"));
        settleAfterStatusCheck();
        EXPECT_ACCEPTED(ui.tap("Back"));
        ui.advance(1);
        ui.drain();
        EXPECT_EQ(host->presentedViewController(), input);
        EXPECT_FALSE(input->presentedViewController());
        EXPECT_EQ(endsHeard(), 0u);
        return input;
    }

    static LaunchOptions savedCardWith3DS() { return {.skipReceipt = true, .customerToken = true, .enable3Ds = true}; }

    // A customer with a token pays by saved card with 3-D Secure (`model`,
    // the merchant's methods `merchant`), sends the code and closes the
    // issuer's page before the bank answers: the platform has no payment, and
    // the checkout stays. With `input`, the launch starts there, and the
    // person goes back to it afterwards. True when that step was reached.
    bool closeASavedCardsIssuerPage(const std::shared_ptr<RazuzLaunchModel>& model, const char* merchant,
                                    std::shared_ptr<CustomerInputViewController>* input = nullptr) {
        server.route("GET", kMerchantPath, FakeReply::json(200, merchant));
        server.route("GET", kPlansPath, FakeReply::json(200, "[]"));
        server.route("POST", kCouriersPath, FakeReply::json(200, "[]"));
        server.route("POST", kChargePath, chargeReply(PayBy::issuerCard));
        driveIssuerPages();
        if (input) {
            *input = launchFromCustomerInput(model, true);
            if (!*input) return false;
            continueToCheckout(*input);
        } else {
            launch(savedCardWith3DS(), model);
        }
        if (HasFatalFailure()) return false;
        chooseMethod("Card");
        waitForServer();
        pickSavedCard();
        submit(PayBy::savedCard);
        waitForServer();
        if (!ui.webView()) {
            ADD_FAILURE() << "no issuer page: " << ui.screenText();
            return false;
        }
        issuer_->navigate(server.baseURL() + "issuer/submit");
        ui.drain();
        EXPECT_ACCEPTED(ui.tap("Close"));
        settleAfterStatusCheck();
        if (!checkoutShown()) {
            ADD_FAILURE() << "the checkout did not stay: " << ui.screenText();
            return false;
        }
        if (!input) return true;
        EXPECT_ACCEPTED(ui.tap("Back"));
        ui.advance(1);
        ui.drain();
        EXPECT_EQ(host->presentedViewController(), *input);
        return host->presentedViewController() == *input;
    }

    // Lets the toasts shown so far pass.
    void letToastsPass() {
        for (int turn = 0; turn < 20 && !ui.toasts().empty(); ++turn) {
            ui.advance(5);
            ui.drain();
        }
        EXPECT_TRUE(ui.toasts().empty());
    }

    // Whether the person reads `text`: a toast, or the title of the alert shown.
    bool told(const std::string& text) const {
        for (const auto& toast : ui.toasts())
            if (toast == text) return true;
        auto alert = ui.alert();
        return alert && alert->title() == text;
    }

    std::shared_ptr<ManualWebEngine> issuer_;
    std::mutex statusMutex_;
    bool statusUnreachable_ = false;
    int noPaymentsLeft_ = kNeverPaid;
    std::string statusRecord_ = kClosedOrderPaid;
};

}  // namespace

TEST_F(CloseAtEveryStep, EveryWayOfPayingClosedAtEveryStepByEitherSideEndsOnceOnThePlatformsWord) {
    struct Case {
        PayBy by;
        ClosedAt at;
        ClosedBy closer;
        EndHeard heard;
        const char* reference = nullptr;  // of the paid record the host gets
        int noPayments = kNeverPaid;      // the platform's "no payment" answers before its record says paid
        bool chargeReplyLost = false;
    };
    using enum PayBy;
    using enum ClosedAt;
    using enum ClosedBy;
    using enum EndHeard;
    std::vector<Case> cases;
    for (PayBy by : {typedCard, issuerCard, savedCard, walletRequest})
        for (ClosedAt at : {loaded, filled})
            for (ClosedBy closer : {byPerson, byHost}) cases.push_back({by, at, closer, cancelled});
    const std::vector<Case> attempts{
        // Back is refused while a charge or a status check is out: only the host closes then.
        {typedCard, chargeInFlight, byHost, paid, "REF-1"},
        {typedCard, chargeInFlight, byHost, paid, "REF-PLATFORM", 2, true},
        {typedCard, chargeInFlight, byHost, unknown, nullptr, kNeverPaid, true},
        {savedCard, chargeInFlight, byHost, paid, "REF-1"},
        {walletRequest, chargeInFlight, byHost, paid, "R2P-1"},
        // The issuer's page never shown: the money cannot have moved.
        {issuerCard, chargeInFlight, byHost, notCompleted},
        // Shown and never answered: "no payment" is "not yet" until the bound.
        {issuerCard, issuerPage, byPerson, unknown},
        {issuerCard, issuerPage, byHost, unknown},
        {issuerCard, codeSent, byPerson, paid, "REF-PLATFORM", 2},
        {issuerCard, codeSent, byHost, paid, "REF-PLATFORM", 2},
        {issuerCard, codeSent, byPerson, unknown},
        {issuerCard, codeSent, byHost, unknown},
        {issuerCard, pageClosedWhileAsking, byHost, paid, "REF-PLATFORM", 2},
        {issuerCard, pageClosedWhileAsking, byHost, unknown},
        {typedCard, receipt, byPerson, paid, "REF-1"},
        {typedCard, receipt, byHost, paid, "REF-1"},
        {issuerCard, receipt, byPerson, paid, "REF-PLATFORM", 0},
        {issuerCard, receipt, byHost, paid, "REF-PLATFORM", 0},
        {savedCard, receipt, byPerson, paid, "REF-1"},
        {savedCard, receipt, byHost, paid, "REF-1"},
        {walletRequest, receipt, byPerson, paid, "R2P-1"},
        {walletRequest, receipt, byHost, paid, "R2P-1"},
    };
    cases.insert(cases.end(), attempts.begin(), attempts.end());

    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::string(nameOf(c.by)) + ", " + nameOf(c.at) + ", closed by the " +
            (c.closer == byPerson ? "person" : "host") + (c.chargeReplyLost ? ", the charge's reply lost" : "") +
            (c.noPayments == kNeverPaid ? "" : ", paid after " + std::to_string(c.noPayments) + " 'no payment'"));
        startCase();
        platformPaysAfter(c.noPayments);
        FakeReply charge = chargeReply(c.by);
        charge.dropConnection = c.chargeReplyLost;
        server.route("POST", kChargePath, charge);
        if (!reach(c.by, c.at)) {
            host->dismiss(false);
            afterTheEnd();
            continue;
        }
        EXPECT_EQ(endsHeard(), 0u);
        const size_t completedBefore = callbacks.completed.size();
        const size_t chargesAtClose = server.requestCount("POST", kChargePath);

        close(c.at, c.closer);
        const bool outcomeOpen =
            c.at == chargeInFlight || c.at == issuerPage || c.at == codeSent || c.at == pageClosedWhileAsking;
        if (outcomeOpen) {
            // The outcome is being resolved: nothing heard yet, and no other order opens.
            EXPECT_EQ(endsHeard(), 0u);
            EXPECT_TRUE(LaunchOutcome::open());
            EXPECT_EQ(launchAnotherOrder(), 120);
            EXPECT_FALSE(ui.progressVisible()) << "the host's screen is covered";
        }
        server.goOn();
        const double waited = untilEndHeard();
        EXPECT_LE(waited, kCloseBound) << "heard after the bound";
        afterTheEnd();

        EXPECT_EQ(endsHeard(), 1u);
        EXPECT_LE(callbacks.completed.size(), completedBefore + 1);
        expectHeard(c.heard, c.reference);
        EXPECT_EQ(server.requestCount("POST", kChargePath), chargesAtClose) << "money moved after the close";
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_TRUE(checkout.expired()) << "the checkout was not freed";
        EXPECT_FALSE(LaunchOutcome::open());
        EXPECT_EQ(launchAnotherOrder(), 0);
        EXPECT_EQ(endsHeard(), 1u);
    }
}

// An earlier attempt's outcome is unknown; Confirm on a new card first asks
// the platform, and the host closes the checkout meanwhile.
TEST_F(CloseAtEveryStep, ConfirmWhileAnEarlierAttemptIsUnknownThenTheHostClosesChargesNothingMore) {
    for (bool paid : {true, false}) {
        SCOPED_TRACE(paid ? "the first attempt went through" : "it never did");
        startCase();
        server.route("POST", kChargePath, chargeReply(PayBy::issuerCard));
        driveIssuerPages();
        launch(optionsFor(PayBy::issuerCard));
        typeCard();
        confirm();
        ASSERT_TRUE(ui.webView());
        EXPECT_ACCEPTED(ui.tap("Close"));
        settleAfterStatusCheck();
        ASSERT_TRUE(checkoutShown());
        EXPECT_EQ(server.requestCount("POST", kChargePath), 1u);

        typeCard("5123456789012346", "1129", "456");
        const size_t asked = server.requestCount("POST", kCheckPaymentPath);
        server.hold();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        ASSERT_TRUE(ui.pump().runUntil([&] { return server.requestCount("POST", kCheckPaymentPath) > asked; }));
        EXPECT_EQ(server.requestCount("POST", kChargePath), 1u) << "charged before the platform was asked";

        host->dismiss(false);
        ui.drain();
        EXPECT_EQ(launchAnotherOrder(), 120);
        // The platform's answer to the question the checkout asked: "no
        // payment" would have let that checkout charge the new card.
        platformPaysAfter(paid ? 0 : kNeverPaid);
        server.goOn();
        EXPECT_LE(untilEndHeard(), kCloseBound);
        afterTheEnd();
        EXPECT_EQ(server.requestCount("POST", kChargePath), 1u) << "the new card was charged after the close";
        EXPECT_EQ(endsHeard(), 1u);
        expectHeard(paid ? EndHeard::paid : EndHeard::unknown, paid ? "REF-PLATFORM" : nullptr);
        EXPECT_EQ(launchAnotherOrder(), 0);
    }
}

// A launch that starts with the customer-input screen: a checkout left with
// its outcome unknown, then another one opened from that screen for the same order.
TEST_F(CloseAtEveryStep, ACheckoutReopenedFromTheCustomerInputAsksThePlatformBeforeChargingTheSameOrder) {
    for (bool paid : {true, false}) {
        SCOPED_TRACE(paid ? "the platform says paid" : "the platform cannot tell");
        startCase();
        auto input = leaveAnUnconfirmedPageForTheCustomerInput();
        ASSERT_TRUE(input);
        EXPECT_EQ(ui.lastToast(),
                  "We don't know yet whether your payment went through. Don't pay again for this order: check with "
                  "the merchant or your bank first.");
        EXPECT_TRUE(LaunchOutcome::open());
        EXPECT_EQ(launchAnotherOrder(), 120);

        continueToCheckout(input);
        if (HasFatalFailure()) return;
        if (paid) platformPaysAfter(0);
        const size_t asked = server.requestCount("POST", kCheckPaymentPath);
        typeCard();
        confirm();
        ui.advance(1);
        waitForServer();
        EXPECT_GT(server.requestCount("POST", kCheckPaymentPath), asked) << "Confirm did not ask the platform";
        EXPECT_EQ(server.requestCount("POST", kChargePath), 1u) << "the same order was charged again";
        if (paid) {
            ASSERT_TRUE(receiptShown()) << ui.screenText();
            EXPECT_ACCEPTED(ui.tap("Done"));
        } else {
            EXPECT_TRUE(checkoutShown());
            EXPECT_EQ(endsHeard(), 0u);
            // The person gives up: back to the customer input, then cancels the launch.
            EXPECT_ACCEPTED(ui.tap("Back"));
            ui.advance(1);
            ui.drain();
            EXPECT_ACCEPTED(ui.tap("Cancel"));
        }
        EXPECT_LE(untilEndHeard(), kCloseBound);
        afterTheEnd();
        EXPECT_EQ(endsHeard(), 1u);
        expectHeard(paid ? EndHeard::paid : EndHeard::unknown, paid ? "REF-PLATFORM" : nullptr);
        EXPECT_EQ(server.requestCount("POST", kChargePath), 1u);
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_EQ(launchAnotherOrder(), 0);
    }
}

// The charge's reply times out, and the charge reaches the platform late.
TEST_F(CloseAtEveryStep, AChargeThatReachesThePlatformAfterItsTimeoutIsPaidNotNotMade) {
    RazuzSDKConfigurationManager::shared().setRequestTimeout(0.5);
    for (bool hostCloses : {false, true}) {
        SCOPED_TRACE(hostCloses ? "the host closes meanwhile" : "the checkout stays open");
        startCase();
        platformPaysAfter(1);
        FakeReply late = FakeReply::json(200, kClosedOrderPaid);
        late.delaySeconds = 2;
        server.route("POST", kChargePath, late);
        launch({.skipReceipt = true});
        typeCard();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        ASSERT_TRUE(ui.pump().runUntil([&] { return server.requestCount("POST", kChargePath) == 1; }));
        if (hostCloses) {
            host->dismiss(false);
            ui.drain();
        }
        EXPECT_LE(untilEndHeard(), kCloseBound);
        afterTheEnd();
        EXPECT_GE(server.requestCount("POST", kCheckPaymentPath), 2u);
        EXPECT_EQ(endsHeard(), 1u);
        expectHeard(EndHeard::paid, "REF-PLATFORM");
        EXPECT_EQ(server.requestCount("POST", kChargePath), 1u);
    }
}

// A card added inside the checkout whose 3-D Secure fails is the person's
// business alone; the payment that follows is told as any other.
TEST_F(CloseAtEveryStep, AFailedCardAdditionInsideTheCheckoutTellsTheHostNothing) {
    driveIssuerPages();
    server.route("POST", kCardsPath,
                 FakeReply::json(200, R"({"statusCode":200,"nextAction":{"redirectUrl":")" + server.baseURL() +
                                          R"(issuer/acs"}})"));
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch({.skipReceipt = true, .customerToken = true});
    chooseMethod("Card");
    waitForServer();
    addCardFromTheChooser();
    ASSERT_TRUE(ui.webView()) << ui.screenText();
    issuer_->navigate(kReturn3DS + "?statusCode=51&statusDescription=Declined");
    ui.advance(1);
    ui.drain();
    EXPECT_EQ(ui.lastToast(), "Declined");
    EXPECT_EQ(endsHeard(), 0u);
    EXPECT_TRUE(callbacks.completed.empty());

    // The person closes the form and pays with the saved card.
    EXPECT_ACCEPTED(ui.tap("Close"));
    ui.advance(1);
    ui.drain();
    ASSERT_TRUE(checkoutShown());
    EXPECT_EQ(endsHeard(), 0u);
    EXPECT_ACCEPTED(ui.tap(ui.byId<ui::Button>("select_card")));
    waitForServer();
    if (screen()->chooseCardView) {
        EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close", screen()->chooseCardView)));
        ui.advance(1);
        waitForServer();
    }
    submit(PayBy::savedCard);
    waitForServer();
    ui.advance(1);
    ui.drain();
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
    EXPECT_TRUE(callbacks.preCompletionErrors.empty());
    auto charges = sent("POST", kChargePath);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0].jsonBody().value("cardToken", ""), "tok-4242");
}

// A host that gives no pre-completion callback: a failed load is the launch's
// end only if the person leaves before the checkout loads.
TEST_F(CloseAtEveryStep, WithoutAPreCompletionCallbackAFailedLoadIsHeardOnlyWhenThePersonLeaves) {
    for (bool triesAgain : {true, false}) {
        SCOPED_TRACE(triesAgain ? "tries again and pays" : "leaves");
        startCase();
        server.route("POST", kChargePath, FakeReply::json(200, kPaid));
        server.stop();
        launch({.skipReceipt = true, .withoutPreCompletion = true});
        ASSERT_TRUE(ui.alert()) << ui.screenText();
        EXPECT_EQ(endsHeard(), 0u);
        server.restart();
        if (triesAgain) {
            EXPECT_ACCEPTED(ui.answerAlert("Try again"));
            waitForServer();
            EXPECT_FALSE(ui.alert());
            typeCard();
            confirm();
            ui.advance(1);
            ui.drain();
            EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
        } else {
            EXPECT_ACCEPTED(ui.answerAlert("Close"));
            ui.advance(1);
            ui.drain();
            ASSERT_EQ(callbacks.order, std::vector<std::string>{"error"});
            EXPECT_EQ(callbacks.errors[0]->networkError, NetworkError::ConnectionRefused);
        }
        afterTheEnd();
        EXPECT_EQ(endsHeard(), 1u);
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_FALSE(LaunchOutcome::open());
    }
}

TEST_F(CloseAtEveryStep, TheHostClosingTheReceiptHearsItsOutcomeOnce) {
    struct Case {
        const char* name;
        FakeReply charge;
        bool statusUnreachable;
        std::vector<std::string> heard;
        std::optional<int64_t> code;
    };
    FakeReply lost = FakeReply::json(200, kClosedOrderPaid);
    lost.dropConnection = true;
    const std::vector<Case> cases{
        {"paid", FakeReply::json(200, kPaid), false, {"paymentCompleted", "success"}, std::nullopt},
        {"unknown", lost, true, {"paymentCompleted", "error"}, 115},
        {"declined",
         FakeReply::json(400, R"({"statusDescription":"Card declined"})"),
         false,
         {"paymentCompleted", "error"},
         400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        if (c.statusUnreachable) platformUnreachable();
        server.route("POST", kChargePath, c.charge);
        launch({.skipReceipt = false});
        typeCard();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        settleThroughPauses();
        ASSERT_TRUE(receiptShown()) << ui.screenText();
        EXPECT_EQ(callbacks.order, std::vector<std::string>{"paymentCompleted"});
        host->dismiss(false);
        ui.drain();
        EXPECT_LE(untilEndHeard(), kCloseBound);
        afterTheEnd();
        EXPECT_EQ(callbacks.order, c.heard);
        EXPECT_EQ(endsHeard(), 1u);
        if (c.code) {
            ASSERT_EQ(callbacks.errors.size(), 1u);
            if (*c.code == 400)
                EXPECT_EQ(callbacks.errors[0]->message, "Card declined");
            else
                EXPECT_EQ(callbacks.errors[0]->errorCode, *c.code);
        }
        EXPECT_FALSE(LaunchOutcome::open());
    }
}

// A transfer's fee is the host's: the platform takes the transfer alone, and
// its record of that amount is the payment.
TEST_F(CloseAtEveryStep, ATransferWithTheHostsFeeIsPaidWhenThePlatformRecordsTheTransferAlone) {
    const char* transferPaid =
        R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-TRANSFER","paymentMethod":"CARD",)"
        R"("paymentAmount":150.00})";
    for (bool replyLost : {false, true}) {
        SCOPED_TRACE(replyLost ? "the charge's reply lost, the platform asked" : "the charge's reply");
        startCase();
        platformPaysAfter(0, transferPaid);
        FakeReply charge = FakeReply::json(200, transferPaid);
        charge.dropConnection = replyLost;
        server.route("POST", kChargePath, charge);
        LaunchOptions options{.skipReceipt = true, .beneficiaryWallet = true};
        auto model = launchModel(options);
        model->avlFees = 5;
        launch(options, model);
        EXPECT_ACCEPTED(ui.type("Sender name", "Ali"));
        EXPECT_ACCEPTED(ui.type("Amount", "150"));
        typeCard();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        EXPECT_LE(untilEndHeard(), kCloseBound);
        afterTheEnd();
        auto charges = sent("POST", kChargePath);
        ASSERT_EQ(charges.size(), 1u);
        EXPECT_EQ(charges[0].jsonBody().value("amount", 0.0), 150);
        EXPECT_EQ(endsHeard(), 1u);
        expectHeard(EndHeard::paid, "REF-TRANSFER");
        if (auto paid = callbacks.successes.empty() ? nullptr : chargeIn(callbacks.successes[0]))
            EXPECT_EQ(paid->paymentAmount, 150.00);
    }
}

// A customer with a token pays by saved card with 3-D Secure and closes the
// issuer's page: the platform has no payment (yet), and the checkout stays.
// Then a lookup fails: the saved card's bank plans, picked again in that
// checkout, or the points or delivery options of the checkout opened again
// from the customer input. A lookup charges nothing: the person reads its
// failure, the checkout stays, the host hears nothing and the platform is
// asked nothing more. The closed page's attempt is settled as it always is:
// once, on the platform's word, when the person leaves or the host closes;
// or, when the person pays again, asked first, then charged.
TEST_F(CloseAtEveryStep, AFailedLookupAfterAClosedIssuerPageKeepsTheCheckout) {
    enum class Lookup { bankPlans, points, deliveryOptions };
    enum class Then { personLeaves, hostCloses, paysAgain };
    const char* unavailable = "<html><body>Service Unavailable</body></html>";
    for (Lookup lookup : {Lookup::bankPlans, Lookup::points, Lookup::deliveryOptions}) {
        for (Then then : {Then::personLeaves, Then::hostCloses, Then::paysAgain}) {
            const char* lookupName = lookup == Lookup::bankPlans ? "bank plans"
                                     : lookup == Lookup::points  ? "points"
                                                                 : "delivery options";
            const char* thenName = then == Then::personLeaves ? "the person leaves"
                                   : then == Then::hostCloses ? "the host closes"
                                                              : "the person pays again";
            SCOPED_TRACE(std::string(lookupName) + " fail, then " + thenName);
            startCase();
            server.route("POST", kChargePath, chargeReply(PayBy::issuerCard));
            auto model = launchModel(savedCardWith3DS());
            std::string merchant = R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},)"
                                   R"({"code":"Installment","name":"Installments"}]})";
            std::string toldText;  // what the person reads of the lookup's failure
            std::shared_ptr<CustomerInputViewController> input;
            switch (lookup) {
            case Lookup::bankPlans:
                toldText =
                    "Installment plans could not be loaded. You can pay in full, or choose the card again to "
                    "try again.";
                break;
            case Lookup::points:
                // Down from the start: the first checkout says so too, before anything is paid.
                merchant = R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},)"
                           R"({"code":"Loyalty","name":"Points"}]})";
                server.route("GET", kAuthDataPath, FakeReply::json(503, unavailable));
                toldText = "Your points could not be loaded. You can pay another way.";
                break;
            case Lookup::deliveryOptions:
                merchant = R"({"shippingStatus":"Shippment","merchantData":{"nameEnglish":"Shop"},)"
                           R"("paymentMethods":[{"code":"PayUsingCC","name":"Card"}]})";
                model->merchant()->serviceType = "PICKUP";
                toldText = "Delivery options could not be loaded";
                break;
            }
            ASSERT_TRUE(
                closeASavedCardsIssuerPage(model, merchant.c_str(), lookup == Lookup::bankPlans ? nullptr : &input));
            letToastsPass();
            const size_t charges = server.requestCount("POST", kChargePath);
            const size_t statusAsked = server.requestCount("POST", kCheckPaymentPath);
            ASSERT_EQ(charges, 1u);
            EXPECT_TRUE(callbacks.order.empty());

            switch (lookup) {
            case Lookup::bankPlans:
                server.route("GET", kPlansPath, FakeReply::json(503, unavailable));
                EXPECT_ACCEPTED(ui.tap("Use a different card"));
                waitForServer();
                EXPECT_ACCEPTED(ui.tap(ui.byId<ui::Button>("select_card")));
                break;
            case Lookup::points:
                continueToCheckout(input);
                break;
            case Lookup::deliveryOptions:
                server.route("POST", kCouriersPath, FakeReply::json(503, unavailable));
                continueToCheckout(input);
                break;
            }
            if (HasFatalFailure()) return;
            waitForServer();
            EXPECT_TRUE(told(toldText)) << ui.screenText();
            // Time passes: the lookup's failure ends nothing, and nothing is asked or charged.
            afterTheEnd();
            EXPECT_TRUE(checkoutShown()) << ui.screenText();
            EXPECT_EQ(endsHeard(), 0u);
            EXPECT_TRUE(callbacks.order.empty()) << "the host heard of a failed lookup";
            EXPECT_EQ(server.requestCount("POST", kChargePath), charges);
            EXPECT_EQ(server.requestCount("POST", kCheckPaymentPath), statusAsked) << "the platform was asked";
            EXPECT_TRUE(LaunchOutcome::open());

            // Back to the checkout itself.
            if (lookup == Lookup::deliveryOptions) EXPECT_ACCEPTED(ui.answerAlert("OK"));
            if (auto chooser = screen() ? screen()->chooseCardView : nullptr) {
                EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close", chooser)));
                ui.advance(1);
                waitForServer();
            }
            switch (then) {
            case Then::personLeaves:
                // The bank's answer reached the platform meanwhile.
                platformPaysAfter(2);
                EXPECT_ACCEPTED(ui.tap("Back"));
                ui.advance(1);
                ui.drain();
                if (input) EXPECT_ACCEPTED(ui.tap("Cancel"));
                break;
            case Then::hostCloses:
                host->dismiss(false);
                ui.drain();
                break;
            case Then::paysAgain:
                server.route("POST", kChargePath, FakeReply::json(200, kPaid));
                if (input) {
                    chooseMethod("Card");
                    waitForServer();
                    pickSavedCard();
                }
                // The platform is asked first; its "no payment" lets the card be charged.
                EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
                waitForServer();
                EXPECT_GT(server.requestCount("POST", kCheckPaymentPath), statusAsked);
                EXPECT_EQ(server.requestCount("POST", kChargePath), charges) << "charged before the platform was asked";
                EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
                waitForServer();
                break;
            }
            EXPECT_LE(untilEndHeard(), kCloseBound);
            afterTheEnd();

            EXPECT_EQ(endsHeard(), 1u);
            switch (then) {
            case Then::personLeaves:
                expectHeard(EndHeard::paid, "REF-PLATFORM");
                EXPECT_EQ(server.requestCount("POST", kChargePath), 1u);
                break;
            case Then::hostCloses:
                expectHeard(EndHeard::unknown);
                EXPECT_EQ(server.requestCount("POST", kChargePath), 1u);
                break;
            case Then::paysAgain:
                expectHeard(EndHeard::paid, "REF-1");
                EXPECT_EQ(server.requestCount("POST", kChargePath), 2u);
                break;
            }
            EXPECT_FALSE(host->presentedViewController());
            EXPECT_FALSE(LaunchOutcome::open());
        }
    }
}

// The checkout opened again from the customer input cannot load while the
// first one's issuer page is unconfirmed: the failure to load is no end of
// its own, and the person who gives up hears nothing but the platform's word.
TEST_F(CloseAtEveryStep, AFailedLoadWhileAnEarlierAttemptMayBePaidEndsOnThePlatformsWord) {
    for (EndHeard heard : {EndHeard::paid, EndHeard::unknown}) {
        SCOPED_TRACE(heard == EndHeard::paid ? "the platform records it paid" : "the platform never does");
        startCase();
        auto input = leaveAnUnconfirmedPageForTheCustomerInput();
        ASSERT_TRUE(input);
        platformPaysAfter(heard == EndHeard::paid ? 2 : kNeverPaid);
        server.route("GET", kMerchantPath, FakeReply::json(503, "<html><body>Service Unavailable</body></html>"));
        continueToCheckout(input);
        ASSERT_TRUE(ui.alert()) << ui.screenText();
        EXPECT_ACCEPTED(ui.answerAlert("Close"));
        ui.advance(1);
        ui.drain();
        EXPECT_EQ(endsHeard(), 0u) << "the failure to load was heard as the end";
        EXPECT_ACCEPTED(ui.tap("Cancel"));
        EXPECT_LE(untilEndHeard(), kCloseBound);
        afterTheEnd();
        EXPECT_EQ(endsHeard(), 1u);
        expectHeard(heard, heard == EndHeard::paid ? "REF-PLATFORM" : nullptr);
        EXPECT_EQ(server.requestCount("POST", kChargePath), 1u);
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_EQ(launchAnotherOrder(), 0);
        server.route("GET", kMerchantPath, FakeReply::json(200, kMethods));
    }
}
