/*
 * Tests the 3-D Secure overlay: each test lays it over the host view with recorders for the error,
 * charge, cancel and, optionally, card callbacks, then drives its web view either through the fake
 * server, where an issuer path answers with a 302 to kReturnURL plus a query, or by hand through a
 * ManualWebEngine made the WebView default. Outcomes keeps the order of calls, so a test can check
 * that exactly one outcome (charge then card, error, or cancel) is reported and that later
 * navigation adds nothing. The last test calls the free functions that read a return address
 * directly.
 */
#include <gtest/gtest.h>

#include "tests/cards/CardsFixture.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/ui-kit/CardScreens.h"

// The free functions that read a return address are declared beside the view.
#include "zidedova/cards/threeds/Authentication3DSView.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// Collects the overlay's callbacks for one opening; use a fresh instance per opening, since
// total() counts everything recorded.
struct Outcomes {
    Recorder<std::shared_ptr<RazuzError>> errors;
    Recorder<std::shared_ptr<PaymentChargeResponse>> charges;
    Recorder<std::shared_ptr<CardDetails>> cards;
    Counter cancels;
    // Every callback in the order they came.
    std::vector<std::string> order;
    size_t total() const { return errors.count() + charges.count() + cards.count() + cancels.count; }
};

class ThreeDSecure : public CardsTest {
protected:
    void TearDown() override {
        // Clears the default engine factory so a manual engine set by one test is not picked up by
        // the web views of the next.
        ui::WebView::setDefaultEngineFactory({});
        CardsTest::TearDown();
    }

    // Puts the overlay over the host screen, as a screen does, and loads `url`.
    std::weak_ptr<ThreeDSecureView> open(const std::string& url, Outcomes& outcomes, bool withCard = true) {
        auto overlay = loadThreeDSecureView();
        EXPECT_TRUE(overlay);
        // An empty weak pointer when no view loads; the EXPECT above has already failed.
        if (!overlay) return {};
        overlay->setFrame(host->view()->bounds());
        // The host view now owns the overlay; the test keeps only a weak pointer, so expired()
        // later shows that the overlay removed itself.
        host->view()->addSubview(overlay);
        auto onError = outcomes.errors.block();
        auto onCharge = outcomes.charges.block();
        auto onCard = outcomes.cards.block();
        auto onCancel = outcomes.cancels.block();
        // Raw pointer into `outcomes`, valid only while it lives, so the overlay must be gone
        // before the test's Outcomes goes out of scope.
        auto* order = &outcomes.order;
        auto error = [onError, order](std::shared_ptr<RazuzError> e) {
            order->push_back("error");
            onError(std::move(e));
        };
        auto success = [onCharge, order](std::shared_ptr<PaymentChargeResponse> r) {
            order->push_back("charge");
            onCharge(std::move(r));
        };
        auto cancel = [onCancel, order] {
            order->push_back("cancel");
            onCancel();
        };
        // Without a card callback the three-argument load is used, the variant that reports only a
        // charge.
        if (withCard) {
            overlay->load(url, error, success, cancel, [onCard, order](std::shared_ptr<CardDetails> c) {
                order->push_back("card");
                onCard(std::move(c));
            });
        } else {
            overlay->load(url, error, success, cancel);
        }
        return overlay;
    }

    // A page of the issuer that sends the browser to `location`.
    std::string issuerPageRedirectingTo(const std::string& location, const std::string& path = "/issuer/start") {
        server.route("GET", path, FakeReply{302, {{"Location", location}}, ""});
        // baseURL() ends in a slash, so the path's leading one is dropped: "/issuer/start" becomes
        // baseURL() + "issuer/start".
        return server.baseURL() + path.substr(1);
    }

    std::shared_ptr<ManualWebEngine> useManualEngine() {
        auto engine = std::make_shared<ManualWebEngine>();
        // Every WebView created from now on gets this same engine, through which the test answers
        // navigation by hand.
        ui::WebView::setDefaultEngineFactory([engine] { return engine; });
        return engine;
    }

    void tapDismiss(const std::weak_ptr<ThreeDSecureView>& overlay) {
        auto view = overlay.lock();
        ASSERT_TRUE(view);
        EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close", view)));
    }

    // The overlay fades for 0.3 seconds, then leaves the screen and is freed.
    void expectClosedAndFreed(const std::weak_ptr<ThreeDSecureView>& overlay) {
        ui.advance(0.3);
        ui.drain();
        EXPECT_TRUE(overlay.expired());
    }
};

}  // namespace

TEST_F(ThreeDSecure, ASuccessfulReturnReportsTheChargeThenTheCardAndCloses) {
    Outcomes outcomes;
    auto url = issuerPageRedirectingTo(kReturnURL +
                                       "?statusCode=200&statusDescription=Approved&referenceNumber=REF-1"
                                       "&merchantRefNumber=M-REF&paymentMethod=CARD&razuzFee=2.5&orderAmount=100"
                                       "&paymentAmount=102.5&shippingFees=abc&signature=SIG&token=tok-9"
                                       "&lastFourDigits=4242&creationDate=1700000000000&customerMail=a%40b.io");
    auto overlay = open(url, outcomes);
    waitUntil([&] { return outcomes.total() > 0; });

    EXPECT_EQ(outcomes.order, (std::vector<std::string>{"charge", "card"}));
    const auto& charge = outcomes.charges.calls.at(0);
    EXPECT_EQ(charge->statusCode, 200);
    EXPECT_EQ(charge->statusDescription, "Approved");
    EXPECT_EQ(charge->referenceNumber, "REF-1");
    EXPECT_EQ(charge->merchantRefNumber, "M-REF");
    EXPECT_EQ(charge->paymentMethod, "CARD");
    EXPECT_EQ(charge->customerMail, "a@b.io");
    EXPECT_EQ(charge->signature, "SIG");  // kept for the host; not checked here
    EXPECT_EQ(charge->razuzFees, 2.5);
    EXPECT_EQ(charge->orderAmount, 100);
    EXPECT_EQ(charge->paymentAmount, 102.5);
    EXPECT_FALSE(charge->shippingFees);  // not a number
    EXPECT_EQ(charge->expirationTime, 0);
    EXPECT_FALSE(charge->walletQr);
    EXPECT_FALSE(charge->nextAction);

    const auto& card = outcomes.cards.calls.at(0);
    ASSERT_TRUE(card->cardDetails);
    // The query has no brand, so the brand is empty while token, last four and creation date are
    // read from it.
    EXPECT_EQ(card->cardDetails->brand, "");
    EXPECT_EQ(card->cardDetails->token, "tok-9");
    EXPECT_EQ(card->cardDetails->lastFourDigits, "4242");
    EXPECT_EQ(card->cardDetails->creationDate, 1700000000000);
    EXPECT_EQ(card->statusCode, 200);
    EXPECT_FALSE(card->nextAction);

    // Zero right after the outcome: the fade starts at once, and the overlay leaves only after 0.3
    // seconds.
    EXPECT_EQ(overlay.lock()->alpha(), 0);  // fading out
    expectClosedAndFreed(overlay);
    // Still two after the fade: closing reports nothing more.
    EXPECT_EQ(outcomes.total(), 2u);
}

TEST_F(ThreeDSecure, AnyOtherStatusReportsAnErrorOnly) {
    const std::string kPageFailed = "The card issuer's page could not be shown.";
    struct Case {
        const char* query;
        std::optional<int64_t> code;
        std::optional<std::string> message;
    };
    // The first case shows that "0200", though it reads as code 200, is reported as an error, not
    // as a charge.
    const std::vector<Case> cases{
        {"?statusCode=0200&statusDescription=Declined", 200, "Declined"},
        {"?statusCode=51&statusDescription=Insufficient%20funds", 51, "Insufficient funds"},
        // No status, or no words: the one code of a failed page, with the page's words when it gave some.
        {"?statusDescription=No%20status", 116, "No status"},
        {"?statusCode=&statusDescription=Empty", 116, "Empty"},
        {"?statusCode=51", 116, kPageFailed},
        {"?statusCode=51&statusDescription=", 116, kPageFailed},
        {"", 116, kPageFailed},
        {"/done", 116, kPageFailed},
    };
    // Each case gets its own issuer path, so a route set by an earlier case cannot answer.
    int page = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        Outcomes outcomes;
        auto overlay =
            open(issuerPageRedirectingTo(kReturnURL + c.query, "/issuer/p" + std::to_string(page++)), outcomes);
        waitUntil([&] { return outcomes.total() > 0; });
        ASSERT_EQ(outcomes.order, std::vector<std::string>{"error"});
        EXPECT_EQ(outcomes.errors.calls[0]->errorCode, c.code);
        EXPECT_EQ(outcomes.errors.calls[0]->message, c.message);
        // Statuses read from the return address are never network errors.
        EXPECT_FALSE(outcomes.errors.calls[0]->networkError);
        expectClosedAndFreed(overlay);
        EXPECT_EQ(outcomes.total(), 1u);
    }
}

TEST_F(ThreeDSecure, TheChargeOnlyVariantReportsWithoutACard) {
    Outcomes outcomes;
    auto overlay = open(issuerPageRedirectingTo(kReturnURL + "?statusCode=200"), outcomes, false);
    waitUntil([&] { return outcomes.total() > 0; });
    EXPECT_EQ(outcomes.order, std::vector<std::string>{"charge"});
    const auto& charge = outcomes.charges.calls.at(0);
    EXPECT_EQ(charge->razuzFees, 0.0);  // missing amounts read as 0
    EXPECT_EQ(charge->orderAmount, 0.0);
    EXPECT_EQ(charge->paymentAmount, 0.0);
    // Missing amounts read as 0, unlike a present value that is no number, which stays unset as in
    // the first test.
    EXPECT_EQ(charge->shippingFees, 0.0);
    expectClosedAndFreed(overlay);
}

TEST_F(ThreeDSecure, TheReturnAddressSeenByEveryCallbackIsReportedOnce) {
    auto engine = useManualEngine();
    Outcomes outcomes;
    auto overlay = open("https://issuer.example/acs", outcomes);
    ui.drain();
    ASSERT_EQ(engine->requests().size(), 1u);
    // The overlay makes a single request for the issuer page, with a 60-second timeout.
    EXPECT_EQ(engine->requests()[0].timeoutInterval, 60);

    // Policy question, provisional start and finish all see the return address.
    EXPECT_TRUE(engine->navigate(kReturnURL + "?statusCode=200&token=t"));
    engine->finish();
    // A second return address with another status, seen through a redirect, is ignored because the
    // first one already decided.
    EXPECT_TRUE(engine->redirect(kReturnURL + "?statusCode=500"));
    engine->finish();
    ui.drain();
    EXPECT_EQ(outcomes.order, (std::vector<std::string>{"charge", "card"}));

    // A failure after the outcome changes nothing, and the fading overlay's
    // dismiss button can no longer be pressed.
    engine->failProvisional("late");
    auto view = overlay.lock();
    EXPECT_REFUSED_BECAUSE(ui.tap(ui.find<ui::Button>("Close", view)), "transparent");
    view.reset();
    EXPECT_EQ(outcomes.order, (std::vector<std::string>{"charge", "card"}));
    expectClosedAndFreed(overlay);
}

TEST_F(ThreeDSecure, OtherPagesReportNothingAndTheCustomerMayGiveUp) {
    // The issuer's challenge page arrives over the wire and waits for the customer.
    server.route("GET", "/issuer/challenge", FakeReply::text(200, "<html>enter the code</html>"));
    Outcomes outcomes;
    auto overlay = open(issuerPageRedirectingTo(server.baseURL() + "issuer/challenge"), outcomes);
    auto web = std::dynamic_pointer_cast<Authentication3DSView>(overlay.lock())->webView;
    // Waits for the script the overlay runs on the loaded page; exactly one is expected, the
    // touch-callout style.
    waitUntil([&] { return !web->evaluatedScripts().empty(); });
    EXPECT_EQ(web->evaluatedScripts(), std::vector<std::string>{"document.body.style.webkitTouchCallout='none';"});
    ui.advance(1);
    ui.drain();
    EXPECT_EQ(outcomes.total(), 0u);
    // A second later nothing is reported and the overlay is still opaque.
    EXPECT_EQ(overlay.lock()->alpha(), 1);
    // Dropped so the test holds no reference into the overlay before checking that it is freed.
    web.reset();
    tapDismiss(overlay);
    EXPECT_EQ(outcomes.order, std::vector<std::string>{"cancel"});
    expectClosedAndFreed(overlay);

    // An address that merely contains the return address is another page.
    auto engine = useManualEngine();
    Outcomes others;
    auto second = open("https://issuer.example/acs", others);
    ui.drain();
    EXPECT_TRUE(engine->navigate("https://issuer.example/next?back=" + kReturnURL + "?statusCode=200"));
    engine->finish();
    // The same query on an address that is not the return address is also just another page.
    EXPECT_TRUE(engine->navigate("http://zidedova.io/3d?statusCode=200"));
    engine->finish();
    EXPECT_EQ(others.total(), 0u);
    EXPECT_EQ(second.lock()->alpha(), 1);
    tapDismiss(second);
    EXPECT_EQ(others.order, std::vector<std::string>{"cancel"});
    expectClosedAndFreed(second);
}

TEST_F(ThreeDSecure, ANavigationFailureBeforeAnyOutcomeIsTheOutcome) {
    // Over the wire: the issuer's page cannot be reached.
    {
        Outcomes outcomes;
        // Port 1 on the loopback address refuses the connection, so the load fails over the wire.
        auto overlay = open("http://127.0.0.1:1/acs", outcomes);
        waitUntil([&] { return outcomes.total() > 0; });
        ASSERT_EQ(outcomes.order, std::vector<std::string>{"error"});
        // As an API request to a server that refuses: the person reads the
        // component's words for it, not the transport's.
        EXPECT_EQ(outcomes.errors.calls[0]->errorCode, 102);
        EXPECT_EQ(outcomes.errors.calls[0]->message, "The server refused the connection.");
        EXPECT_EQ(outcomes.errors.calls[0]->networkError, NetworkError::ConnectionRefused);
        expectClosedAndFreed(overlay);
        EXPECT_EQ(outcomes.total(), 1u);
    }
    // By hand: neither the engine's code nor its text travels; later steps change nothing.
    auto engine = useManualEngine();
    Outcomes outcomes;
    auto overlay = open("https://issuer.example/acs", outcomes);
    ui.drain();
    // Only the first failure counts; the second failure and the later return address add nothing.
    engine->failProvisional("The Internet connection appears to be offline.");
    engine->failProvisional("again");
    EXPECT_TRUE(engine->navigate(kReturnURL + "?statusCode=200"));
    ASSERT_EQ(outcomes.order, std::vector<std::string>{"error"});
    EXPECT_EQ(outcomes.errors.calls[0]->errorCode, rawValue(ErrorCode::issuerPageFailed));
    EXPECT_EQ(outcomes.errors.calls[0]->message, "The card issuer's page could not be shown.");
    EXPECT_FALSE(outcomes.errors.calls[0]->networkError);
    expectClosedAndFreed(overlay);
}

TEST_F(ThreeDSecure, CancellingBeforeTheOutcomeIsTheOutcome) {
    auto engine = useManualEngine();
    Outcomes outcomes;
    auto overlay = open("https://issuer.example/acs", outcomes);
    ui.drain();
    tapDismiss(overlay);
    EXPECT_EQ(outcomes.order, std::vector<std::string>{"cancel"});
    // Zero at once: cancelling starts the same fade as an outcome.
    EXPECT_EQ(overlay.lock()->alpha(), 0);
    // The page returning while the overlay fades reports nothing more.
    engine->navigate(kReturnURL + "?statusCode=200");
    EXPECT_EQ(outcomes.order, std::vector<std::string>{"cancel"});
    expectClosedAndFreed(overlay);
}

TEST_F(ThreeDSecure, AnAddressThatIsNoURLLoadsNothingAndWaitsForTheCustomer) {
    auto engine = useManualEngine();
    Outcomes outcomes;
    // An empty string is no URL: no request reaches the engine even after five seconds, and the
    // overlay waits for Close.
    auto overlay = open("", outcomes);
    ui.advance(5);
    ui.drain();
    EXPECT_TRUE(engine->requests().empty());
    EXPECT_EQ(outcomes.total(), 0u);
    tapDismiss(overlay);
    EXPECT_EQ(outcomes.order, std::vector<std::string>{"cancel"});
    expectClosedAndFreed(overlay);
}

TEST(ReturnAddress, ReadsOnlyWhatTheQueryCarries) {
    // With no address, none of the three readers gives a result.
    EXPECT_FALSE(chargeResponse(std::nullopt));
    EXPECT_FALSE(cardDetails(std::nullopt));
    EXPECT_FALSE(razuzError(std::nullopt));

    auto card = cardDetails(net::URL::fromString(kReturnURL + "?statusCode=200"));
    ASSERT_TRUE(card && card->cardDetails);
    // A success status alone gives card details with empty last four, creation date 0 and no token
    // or card number.
    EXPECT_EQ(card->cardDetails->lastFourDigits, "");
    EXPECT_EQ(card->cardDetails->creationDate, 0);
    EXPECT_FALSE(card->cardDetails->token);
    EXPECT_FALSE(card->cardDetails->cardNumber);

    // Worked values: 1e2 reads as 100, -3 keeps its sign, +4.5 reads as 4.5, and nan is refused
    // and left unset.
    auto charge = chargeResponse(net::URL::fromString(kReturnURL + "?statusCode=200&orderAmount=1e2&razuzFee=-3"
                                                                   "&paymentAmount=nan&shippingFees=+4.5"));
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->orderAmount, 100);
    EXPECT_EQ(charge->razuzFees, -3);
    EXPECT_FALSE(charge->paymentAmount);
    EXPECT_EQ(charge->shippingFees, 4.5);

    auto error = razuzError(net::URL::fromString(kReturnURL + "?statusCode=12x&statusDescription=Odd"));
    ASSERT_TRUE(error);
    // A status that is not wholly a number, 12x, falls back to issuerPageFailed, while the
    // description is still kept.
    EXPECT_EQ(error->errorCode, rawValue(ErrorCode::issuerPageFailed));
    EXPECT_EQ(error->message, "Odd");
}
