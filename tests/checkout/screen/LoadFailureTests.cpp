// A checkout that cannot even load (the platform down, a wrong merchant code,
// a refused start of the payment): no transaction happened, so there is no
// receipt and no payment outcome; the host hears one error at once, with the
// failure's kind, and hears the checkout is up only once it is; the person
// reads what happened in their language and tries again or leaves.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "tests/support/TestCertificates.h"
#include "zidedova/platform/ui/AlertController.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// Fixture for checkouts whose load fails. On top of CheckoutScreenTest's server, ui and callbacks,
// it adds a signed launch model, a reader for the alert on screen, and a check that no payment
// outcome was reported.
class LoadFailure : public CheckoutScreenTest {
protected:
    std::shared_ptr<RazuzLaunchModel> signedLaunch() {
        auto model = launchModel({});
        // Rebuilds the default model's customer, merchant and items with a launch signature. The
        // tests here pair this model with a routed start-payment reply, which the load then
        // requests alongside the merchant's data.
        auto signedModel = std::make_shared<RazuzLaunchModel>(model->customer(), model->merchant(),
                                                              model->chargeItems(), std::string("launch-signature"));
        // Kept false to match the .skipReceipt = false that every launch in this file passes.
        signedModel->skipReceipt = false;
        return signedModel;
    }

    // What the person sees of the failure, title then message.
    std::pair<std::string, std::string> alertShown() const {
        auto alert = ui.alert();
        // With no alert up this returns two empty strings, so comparing it against an expected
        // title and message fails the check instead of dereferencing null. A missing title or
        // message reads as "".
        if (!alert) return {};
        return {alert->title().value_or(""), alert->message().value_or("")};
    }

    // A load failure means no transaction happened, so callbacks.order must stay empty and no
    // receipt may be showing.
    void expectNoPaymentOutcome() {
        EXPECT_TRUE(callbacks.order.empty()) << "a payment outcome for a payment never made";
        EXPECT_FALSE(receiptShown());
    }
};

}  // namespace

TEST_F(LoadFailure, ThePlatformDownIsToldInThePersonsLanguageAndTryingAgainOnceItIsBackLoadsTheCheckout) {
    struct Case {
        std::string language;
        std::pair<std::string, std::string> shown;
        std::string tryAgain;
    };
    // Each case pairs a language with the alert's expected title and message and the localised
    // label of its retry button. answerAlert finds the button by that text.
    const std::vector<Case> cases{
        {"en-gb", {"The checkout could not be loaded", "The server refused the connection."}, "Try again"},
        {"ar-eg", {"تعذّر تحميل صفحة الدفع", "رفض الخادم الاتصال."}, "حاول مرة أخرى"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        callbacks = {};
        server.clearRequests();
        // With the server stopped, the load's connection is refused. The host's one error
        // therefore carries NetworkError::ConnectionRefused.
        server.stop();
        launch({.skipReceipt = false, .language = c.language});
        EXPECT_EQ(alertShown(), c.shown) << ui.screenText();
        // Exactly one pre-completion error and no completion: the host hears the failure once and
        // is not told the checkout is up.
        ASSERT_EQ(callbacks.preCompletionErrors.size(), 1u);
        EXPECT_EQ(callbacks.preCompletionErrors[0]->networkError, NetworkError::ConnectionRefused);
        EXPECT_TRUE(callbacks.completions.empty()) << "up before anything loaded";
        expectNoPaymentOutcome();

        // Still down: asked again, told again; the host already knows.
        EXPECT_ACCEPTED(ui.answerAlert(c.tryAgain));
        // Retrying while the server is still down shows the same alert again, but the host's error
        // count stays at 1.
        waitForServer();
        EXPECT_EQ(alertShown(), c.shown);
        EXPECT_EQ(callbacks.preCompletionErrors.size(), 1u);

        // Once the server is back, the next retry loads the checkout. The alert is gone, rows are
        // shown, and one success completion arrives. The error count is still the single one from
        // the first failure.
        server.restart();
        EXPECT_ACCEPTED(ui.answerAlert(c.tryAgain));
        waitForServer();
        EXPECT_FALSE(ui.alert());
        EXPECT_EQ(ui.rowTexts().size() > 1, true) << ui.screenText();
        EXPECT_EQ(callbacks.completions, (std::vector<std::optional<RazuzSDKStatusCode>>{RazuzSDKStatusCode::success}));
        EXPECT_EQ(callbacks.preCompletionErrors.size(), 1u);
        expectNoPaymentOutcome();

        // Only the English pass pays, because the method is chosen by its English label.
        if (c.language == "en-gb") {
            // The checkout now takes a payment as any other.
            server.route("POST", kChargePath, FakeReply::json(200, kPaid));
            chooseMethod("Reference number");
            confirm();
            EXPECT_EQ(callbacks.order, std::vector<std::string>{"paymentCompleted"});
        }
        // Each pass closes the checkout and lets the main queue run, so the next pass starts with
        // nothing presented.
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
    }
}

TEST_F(LoadFailure, APlatformWhoseCertificateIsNotTrustedIsToldAsSuchAndNothingIsSentToIt) {
    FakePlatformServer untrusted(makeSelfSignedIdentity("IP:127.0.0.1"));
    untrusted.route("GET", kMerchantPath, FakeReply::json(200, kMethods));
    launch({.skipReceipt = false, .baseURL = untrusted.baseURL()});
    EXPECT_EQ(alertShown(), (std::pair<std::string, std::string>{"The checkout could not be loaded",
                                                                 "The server's certificate is not trusted."}))
        << ui.screenText();
    ASSERT_EQ(callbacks.preCompletionErrors.size(), 1u);
    EXPECT_EQ(callbacks.preCompletionErrors[0]->networkError, NetworkError::ServerCertificateUntrusted);
    EXPECT_TRUE(callbacks.completions.empty()) << "up before anything loaded";
    expectNoPaymentOutcome();
    EXPECT_EQ(untrusted.requests().size(), 0u) << "sent to a peer that was not verified";
}

// Merchant-lookup and payment-start failures each yield one pre-completion error that carries the
// platform's status code and description. Closing the alert then dismisses and frees the checkout
// without any further callback.
TEST_F(LoadFailure, AWrongMerchantOrARefusedStartIsOneErrorAtOnceAndLeavingTellsNothingMore) {
    struct Case {
        const char* name;
        FakeReply merchant;
        std::optional<FakeReply> initialisation;  // with a launch signature
        int64_t code;
        std::string shown;
    };
    // In the unreadable case, the body "<html>" cannot be parsed as JSON. The host gets 102, and
    // the person sees a generic sentence instead of a platform description.
    const std::vector<Case> cases{
        {"wrong merchant code",
         FakeReply::json(404, R"({"statusCode":404,"statusDescription":"No merchant has this code"})"), std::nullopt,
         404, "No merchant has this code"},
        {"start refused", FakeReply::json(200, kMethods),
         FakeReply::json(400, R"({"statusCode":400,"statusDescription":"The amount is missing"})"), 400,
         "The amount is missing"},
        {"both fail", FakeReply::json(404, R"({"statusCode":404,"statusDescription":"No merchant has this code"})"),
         FakeReply::json(404, R"({"statusCode":404,"statusDescription":"No merchant has this code"})"), 404,
         "No merchant has this code"},
        {"unreadable reply", FakeReply::json(500, "<html>"), std::nullopt, 102,
         "The server's reply could not be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks = {};
        server.route("GET", kMerchantPath, c.merchant);
        // The model stays null unless the case has a start-payment reply. Only then is that path
        // routed and the signed model launched.
        std::shared_ptr<RazuzLaunchModel> model;
        if (c.initialisation) {
            server.route("POST", kInitPaymentPath, *c.initialisation);
            model = signedLaunch();
        }
        launch({.skipReceipt = false}, model);
        // Running the queued launch work and then waiting for the server lets both requests come
        // back before the alert is read.
        ui.advance(1);
        waitForServer();
        EXPECT_EQ(alertShown().first, "The checkout could not be loaded");
        EXPECT_EQ(alertShown().second, c.shown);
        ASSERT_EQ(callbacks.preCompletionErrors.size(), 1u);
        EXPECT_EQ(callbacks.preCompletionErrors[0]->errorCode, c.code);
        EXPECT_TRUE(callbacks.completions.empty());
        expectNoPaymentOutcome();

        // A weak pointer taken before Close lets the test prove afterwards that nothing else keeps
        // the dismissed checkout alive.
        std::weak_ptr<ui::ViewController> shown = checkout.lock();
        EXPECT_ACCEPTED(ui.answerAlert("Close"));
        ui.advance(1);
        ui.drain();
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_TRUE(shown.expired());
        EXPECT_EQ(callbacks.preCompletionErrors.size(), 1u);
        expectNoPaymentOutcome();
    }
}

TEST_F(LoadFailure, TryingAgainAsksOnlyForWhatFailedAndTheCheckoutIsUpOnceBothArrived) {
    int initialisations = 0;
    // The first start-payment request is answered 503 "Busy" and every later one with the payment
    // id. The counter lives in the test and is touched only by this handler.
    server.route("POST", kInitPaymentPath, [&](const RecordedRequest&) {
        return ++initialisations == 1 ? FakeReply::json(503, R"({"statusCode":503,"statusDescription":"Busy"})")
                                      : FakeReply::json(200, R"("PAY-1")");
    });
    launch({.skipReceipt = false}, signedLaunch());
    ui.advance(1);
    waitForServer();
    EXPECT_EQ(alertShown().second, "Busy");
    EXPECT_TRUE(callbacks.completions.empty());
    EXPECT_ACCEPTED(ui.answerAlert("Try again"));
    waitForServer();
    EXPECT_FALSE(ui.alert());
    // The retry resends only the request that failed: the merchant's data is fetched once, and the
    // start is sent twice.
    EXPECT_EQ(sent("GET", kMerchantPath).size(), 1u);
    EXPECT_EQ(sent("POST", kInitPaymentPath).size(), 2u);
    EXPECT_EQ(callbacks.completions, (std::vector<std::optional<RazuzSDKStatusCode>>{RazuzSDKStatusCode::success}));
    // The error from the failed first try remains the only one, even though the retry then reports
    // success.
    EXPECT_EQ(callbacks.preCompletionErrors.size(), 1u);
}

// Covered by the progress overlay from the moment the launch returns, before
// the main queue's next turn, until what a payment needs has arrived.
TEST_F(LoadFailure, TheCheckoutIsCoveredFromItsLaunchUntilItHasLoaded) {
    server.route("POST", kInitPaymentPath, FakeReply::json(200, R"("PAY-1")"));
    // With untilLoaded false, launch returns without waiting for the load, so the overlay can be
    // checked before any reply is handled.
    launch({.skipReceipt = false, .untilLoaded = false}, signedLaunch());
    EXPECT_TRUE(ui.progressVisible());
    // While the overlay is up it absorbs taps, so Confirm Payment is refused with the overlay as
    // the reason.
    EXPECT_REFUSED_BECAUSE(ui.tap("Confirm Payment"), "progress overlay");
    EXPECT_TRUE(callbacks.completions.empty());

    ui.advance(1);
    waitForServer();
    EXPECT_FALSE(ui.progressVisible());
    EXPECT_EQ(callbacks.completions, (std::vector<std::optional<RazuzSDKStatusCode>>{RazuzSDKStatusCode::success}));
}

TEST_F(LoadFailure, ALoadedCheckoutTellsTheHostItIsUpOnce) {
    server.route("POST", kInitPaymentPath, FakeReply::json(200, R"("PAY-1")"));
    launch({.skipReceipt = false}, signedLaunch());
    ui.advance(1);
    waitForServer();
    EXPECT_EQ(callbacks.completions, (std::vector<std::optional<RazuzSDKStatusCode>>{RazuzSDKStatusCode::success}));
    EXPECT_TRUE(callbacks.preCompletionErrors.empty());
}

// The person reads the component's own localised message, while the error handed to the host keeps
// the platform's English description.
TEST_F(LoadFailure, InArabicAWrongMerchantReadsAsTheComponentsWordAndTheHostGetsThePlatformsOwn) {
    server.route("GET", kMerchantPath,
                 FakeReply::json(404, R"({"statusCode":404,"statusDescription":"No merchant has this code"})"));
    launch({.skipReceipt = false, .language = "ar-eg"});
    EXPECT_EQ(alertShown(),
              (std::pair<std::string, std::string>{"تعذّر تحميل صفحة الدفع", "لم تتمكن خدمة الدفع من إتمام الطلب."}));
    ASSERT_EQ(callbacks.preCompletionErrors.size(), 1u);
    EXPECT_EQ(callbacks.preCompletionErrors[0]->message, "No merchant has this code");
    EXPECT_ACCEPTED(ui.answerAlert("إغلاق"));
    ui.advance(1);
    ui.drain();
    EXPECT_FALSE(host->presentedViewController());
    expectNoPaymentOutcome();
}

TEST_F(LoadFailure, TheAlertComesAloneWhileTheOtherRequestIsStillOnItsWay) {
    // Either request may fail first, while the platform still works on the other.
    std::atomic<bool> answer{false};
    // The destructor sets answer on scope exit. A held handler on the server thread therefore
    // stops spinning even when an ASSERT ends the test early.
    struct Release {
        std::atomic<bool>& answer;
        ~Release() { answer = true; }
    } release{answer};
    // Wraps a reply in a handler that polls answer every 5 ms and returns only after it is set.
    // This keeps one request open while the other one fails.
    auto held = [&answer](FakeReply reply) {
        return [&answer, reply](const RecordedRequest&) {
            while (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return reply;
        };
    };
    const FakeReply refused =
        FakeReply::json(404, R"({"statusCode":404,"statusDescription":"No merchant has this code"})");
    // Both orders are covered: the merchant lookup fails while the start is held, then the start
    // fails while the lookup is held.
    for (bool merchantFails : {true, false}) {
        SCOPED_TRACE(merchantFails ? "the merchant fails first" : "the start fails first");
        answer = false;
        if (merchantFails) {
            server.route("GET", kMerchantPath, refused);
            server.route("POST", kInitPaymentPath, held(FakeReply::json(200, R"("PAY-1")")));
        } else {
            server.route("GET", kMerchantPath, held(FakeReply::json(200, kMethods)));
            server.route("POST", kInitPaymentPath, refused);
        }
        // The launch returns once the overlay is gone: with the alert, not with the other reply.
        launch({.skipReceipt = false}, signedLaunch());
        EXPECT_EQ(alertShown().first, "The checkout could not be loaded");
        EXPECT_FALSE(ui.progressVisible()) << ui.screenText();
        // The other reply arrives under the alert: still no overlay over it.
        answer = true;
        // After release, this waits until the held request is recorded. It then runs the main
        // queue for half a second with a predicate that never holds, so the late reply is handled
        // before the alert and overlay are checked.
        ASSERT_TRUE(ui.pump().runUntil([&] {
            return sent(merchantFails ? "POST" : "GET", merchantFails ? kInitPaymentPath : kMerchantPath).size() == 1;
        }));
        (void)ui.pump().runUntil([] { return false; }, 0.5);
        ui.drain();
        EXPECT_TRUE(ui.alert());
        EXPECT_FALSE(ui.progressVisible()) << ui.screenText();
        EXPECT_ACCEPTED(ui.answerAlert("Close"));
        ui.advance(1);
        ui.drain();
        EXPECT_FALSE(host->presentedViewController());
        // Cleared so the next pass's sent() count starts at zero; otherwise the == 1 wait above
        // would never be met.
        server.clearRequests();
    }
}

TEST_F(LoadFailure, APersonLeavesAStalledLoadWithBackAndTheHostHearsItOnceAndNothingOfTheLateReply) {
    std::atomic<bool> answer{false};
    // Same release guard as above: this test's stalled handlers are let go on every exit path.
    struct Release {
        std::atomic<bool>& answer;
        ~Release() { answer = true; }
    } release{answer};
    // The platform takes the request and answers only once the person has gone.
    auto stalled = [&answer](FakeReply reply) {
        return [&answer, reply](const RecordedRequest&) {
            while (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return reply;
        };
    };
    // heard is the expected error code. It is 106, with the cancel message, when the stalled load
    // was the first one. It is 404 when a failed load came first: the host already heard that
    // error, and Back adds none.
    struct Case {
        const char* name;
        bool signedLaunch;
        bool failedBefore;  // the first load failed, and the person tried again
        int64_t heard;
    };
    const std::vector<Case> cases{
        {"the merchant's data stalls", false, false, 106},
        {"the payment's start stalls", true, false, 106},
        {"trying again stalls after a failure", false, true, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks = {};
        answer = false;
        server.clearRequests();
        const std::string path = c.signedLaunch ? kInitPaymentPath : kMerchantPath;
        const std::string method = c.signedLaunch ? "POST" : "GET";
        // The merchant path is answered normally first, then the case's own path is made to stall.
        // When failedBefore is set, the merchant path is overridden to 404, and only after that
        // failure is it re-routed to stall before Try again.
        server.route("GET", kMerchantPath, FakeReply::json(200, kMethods));
        server.route(method, path,
                     stalled(c.signedLaunch ? FakeReply::json(200, R"("PAY-1")") : FakeReply::json(200, kMethods)));
        if (c.failedBefore)
            server.route("GET", kMerchantPath,
                         FakeReply::json(404, R"({"statusCode":404,"statusDescription":"No merchant has this code"})"));
        launch({.skipReceipt = false, .untilLoaded = false}, c.signedLaunch ? signedLaunch() : nullptr);
        if (c.failedBefore) {
            waitForServer();
            server.route("GET", kMerchantPath, stalled(FakeReply::json(200, kMethods)));
            EXPECT_ACCEPTED(ui.answerAlert("Try again"));
        }
        // This waits until the stalled request has reached the server (the second request when a
        // failed load came first), so Back is tapped while it is still outstanding.
        ASSERT_TRUE(
            ui.pump().runUntil([&] { return server.requestCount(method, path) == (c.failedBefore ? 2u : 1u); }));
        ui.drain();

        // Nothing can be paid yet, but the person is not held: Back is within reach.
        EXPECT_TRUE(ui.progressVisible());
        EXPECT_REFUSED_BECAUSE(ui.tap("Confirm Payment"), "progress overlay");
        std::weak_ptr<ui::ViewController> shown = checkout.lock();
        EXPECT_ACCEPTED(ui.tap("Back"));
        ui.advance(1);
        ui.drain();
        // Closed and freed; the requests it left waiting hold it weakly.
        EXPECT_FALSE(host->presentedViewController());
        // The checkout is freed even though a request is still waiting, which shows that pending
        // requests do not own it.
        EXPECT_TRUE(shown.expired()) << "the checkout was not freed";
        EXPECT_FALSE(ui.progressVisible());
        ASSERT_EQ(callbacks.preCompletionErrors.size(), 1u);
        EXPECT_EQ(callbacks.preCompletionErrors[0]->errorCode, c.heard);
        if (c.heard == 106) EXPECT_EQ(callbacks.preCompletionErrors[0]->message, "User has cancelled the flow");
        EXPECT_TRUE(callbacks.completions.empty());
        expectNoPaymentOutcome();

        // The reply comes after all: it finds nobody to tell.
        answer = true;
        (void)ui.pump().runUntil([] { return false; }, 0.5);
        // Once released, the late reply must not produce a second error, a completion, an alert or
        // an overlay.
        ui.drain();
        EXPECT_EQ(callbacks.preCompletionErrors.size(), 1u);
        EXPECT_TRUE(callbacks.completions.empty());
        EXPECT_FALSE(ui.alert());
        EXPECT_FALSE(ui.progressVisible());
        expectNoPaymentOutcome();
    }
}

// Unlike a stalled load, a charge or a status check in flight keeps Back refused. The lost charge
// ends as a payment outcome, not as a load error.
TEST_F(LoadFailure, BackStaysOutOfReachWhileAChargeOrTheOrdersStatusCheckIsOut) {
    RazuzSDKConfigurationManager::shared().setStatusCheckBound(6);
    std::atomic<bool> answer{false};
    struct Release {
        std::atomic<bool>& answer;
        ~Release() { answer = true; }
    } release{answer};
    launch({.skipReceipt = false});
    // The charge's reply is lost once it comes: the platform is then asked about the order.
    server.route("POST", kChargePath, [&answer](const RecordedRequest&) {
        while (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The charge is held until released, then its connection closes without a reply, so its
        // outcome is unknown and the status check follows.
        FakeReply lost;
        lost.closeWithoutReply = true;
        return lost;
    });
    std::atomic<bool> answerCheck{false};
    struct ReleaseCheck {
        std::atomic<bool>& answer;
        ~ReleaseCheck() { answer = true; }
    } releaseCheck{answerCheck};
    // The status check is also held, so Back can be tried while it is out. Once released, it
    // answers 404 "No payment was made".
    server.route("POST", kCheckPaymentPath, [&answerCheck](const RecordedRequest&) {
        while (!answerCheck) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return FakeReply::json(404, R"({"statusCode":404,"statusDescription":"No payment was made"})");
    });
    typeCard();
    EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
    // Back is tried only after the charge has reached the server, so the refusal happens while the
    // charge is truly in flight.
    ASSERT_TRUE(ui.pump().runUntil([&] { return server.requestCount("POST", kChargePath) == 1; }));
    ui.drain();
    EXPECT_REFUSED_BECAUSE(ui.tap("Back"), "progress overlay");

    answer = true;
    // After the charge's connection closes, the checkout asks for the order's status. Back stays
    // refused, and the host has heard nothing yet.
    ASSERT_TRUE(ui.pump().runUntil([&] { return server.requestCount("POST", kCheckPaymentPath) == 1; }));
    ui.drain();
    EXPECT_REFUSED_BECAUSE(ui.tap("Back"), "progress overlay");
    EXPECT_TRUE(checkoutShown());
    EXPECT_TRUE(callbacks.order.empty());
    EXPECT_TRUE(callbacks.preCompletionErrors.empty());

    // After the 404 answer, the host hears paymentCompleted and no pre-completion error.
    answerCheck = true;
    settleThroughPauses();
    EXPECT_EQ(callbacks.order, std::vector<std::string>{"paymentCompleted"});
    EXPECT_TRUE(callbacks.preCompletionErrors.empty());
}
