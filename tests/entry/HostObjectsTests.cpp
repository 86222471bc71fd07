// What a host does to a launch from outside: the objects it passed, changed
// after the call, and calls from its other threads. Each judged by what the
// platform received and what the host heard.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/entry/HostScreens.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/ui-kit/CustomerInputViewController.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

class HostObjects : public CheckoutScreenTest {
protected:
    std::string totalShown() {
        for (const auto& row : ui.rowTexts())
            if (!row.empty() && row[0] == "Total") return row.back();
        return "";
    }

    // The host's call, made on a thread of its own; returns once that call has.
    static void fromAnotherThread(const std::function<void()>& call) {
        std::thread worker(call);
        worker.join();
    }
};

struct LaterChange {
    const char* name;
    std::function<void(RazuzLaunchModel&)> change;
};

}  // namespace

TEST_F(HostObjects, WhatTheHostChangesInItsObjectsAfterTheLaunchChangesNothingOfIt) {
    const LaterChange changes[] = {
        {"the order number (the object reused for the next order)",
         [](RazuzLaunchModel& model) { model.merchant()->merchantRefNum = "R2"; }},
        {"an item's price and quantity", [](RazuzLaunchModel& model) {
             model.chargeItems()->front()->price = 150;
             model.chargeItems()->front()->quantity = 3;
         }},
        {"the customer's e-mail and mobile", [](RazuzLaunchModel& model) {
             model.customer()->customerEmail = "next@example.com";
             model.customer()->customerMobile = "01999999999";
         }},
        {"the merchant code", [](RazuzLaunchModel& model) { model.merchant()->merchantCode = "M-OTHER"; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        callbacks = {};
        server.route("POST", kChargePath, FakeReply::json(200, kPaid));
        auto model = launchModel(LaunchOptions());
        launch(LaunchOptions(), model);  // the receipt skipped
        EXPECT_EQ(totalShown(), "200.00 EGP");

        // After the checkout has loaded, before the person confirms.
        c.change(*model);
        typeCard();
        confirm();

        auto charges = sent("POST", kChargePath);
        ASSERT_EQ(charges.size(), 1u) << ui.screenText();
        auto body = charges[0].jsonBody();
        EXPECT_EQ(body.value("merchantCode", ""), "M1");
        EXPECT_EQ(body.value("merchantRefNum", ""), "R1");
        EXPECT_EQ(body.value("amount", 0.0), 200);
        EXPECT_EQ(body.value("customerEmail", ""), "mona@example.com");
        EXPECT_EQ(body.value("customerMobile", ""), "01000000000");
        // One end, paid, for the launched order.
        EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
        ASSERT_EQ(callbacks.successes.size(), 1u);
        ASSERT_TRUE(chargeIn(callbacks.successes[0]));
        EXPECT_EQ(chargeIn(callbacks.successes[0])->merchantRefNumber, "R1");
        EXPECT_TRUE(callbacks.preCompletionErrors.empty());
    }
}

TEST_F(HostObjects, WhatThePersonTypesAtCustomerInputStaysInTheLaunchThoughTheyCancel) {
    auto model = launchModel(LaunchOptions());
    model->skipCustomerInput = false;
    std::vector<std::shared_ptr<RazuzError>> ended;
    FrameworkHelper::shared().launchAnonymousSDK(
        host, true, false, std::nullopt, nullptr, model, server.baseURL(), "en-gb", "EGP", false, false, nullptr,
        [&](std::shared_ptr<RazuzError> error) { ended.push_back(error); }, nullptr, nullptr, nullptr);
    auto input = std::dynamic_pointer_cast<CustomerInputViewController>(host->presentedViewController());
    ASSERT_TRUE(input);
    EXPECT_ACCEPTED(ui.type(input->emailTextField.lock(), "typed@example.com"));
    EXPECT_ACCEPTED(ui.type(input->mobileNumberTextField.lock(), "01234567890"));
    EXPECT_ACCEPTED(ui.tap(input->loginBtn.lock()));
    auto shown = std::dynamic_pointer_cast<PaymentDetailsViewController>(input->presentedViewController());
    ASSERT_TRUE(shown);
    checkout = shown;
    shown.reset();
    waitForServer();
    EXPECT_EQ(sent("GET", kMerchantPath).size(), 1u);

    // The person goes back from the checkout, then cancels the customer input.
    EXPECT_ACCEPTED(ui.tap("Back"));
    ui.advance(1);
    ui.drain();
    EXPECT_ACCEPTED(ui.tap("Cancel"));
    ui.advance(1);
    ui.drain();
    input.reset();
    EXPECT_FALSE(host->presentedViewController());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]->errorCode, 106);
    EXPECT_TRUE(sent("POST", kChargePath).empty());

    EXPECT_EQ(model->customer()->customerEmail, "mona@example.com");
    EXPECT_EQ(model->customer()->customerMobile, "01000000000");
}

TEST_F(HostObjects, EveryLaunchFromAnotherThreadIsRefusedOnTheMainQueueAndSendsNothing) {
    auto model = launchModel(LaunchOptions());
    const std::string address = server.baseURL();
    std::vector<std::shared_ptr<RazuzError>> heard;
    std::atomic<int> heardOffMain = 0;
    std::function<void(std::shared_ptr<RazuzError>)> onError = [&](std::shared_ptr<RazuzError> error) {
        if (!dispatch::MainQueue::main().isMainThread()) ++heardOffMain;
        heard.push_back(std::move(error));
    };
    struct Call {
        const char* name;
        std::function<void()> call;
    };
    auto& helper = FrameworkHelper::shared();
    const Call calls[] = {
        {"launchAnonymousSDK",
         [&] {
             helper.launchAnonymousSDK(host, true, false, std::nullopt, nullptr, model, address, "en-gb", "EGP", false,
                                       false, nullptr, onError, nullptr, nullptr, nullptr);
         }},
        {"launchAnonymousSDK without a pre-completion callback",
         [&] {
             helper.launchAnonymousSDK(host, true, false, std::nullopt, nullptr, model, address, "en-gb", "EGP", false,
                                       false, nullptr, nullptr, onError, nullptr, nullptr);
         }},
        {"launchAVL",
         [&] {
             helper.launchAVL(host, true, false, std::nullopt, nullptr, model, address, "en-gb", "EGP", false, nullptr,
                              onError, nullptr, nullptr, nullptr);
         }},
        {"launchCardTokenizer",
         [&] { helper.launchCardTokenizer(host, model, address, "en-gb", "EGP", false, onError, nullptr, nullptr); }},
        {"launchCardManager",
         [&] { helper.launchCardManager(host, model, address, "en-gb", "EGP", false, onError, nullptr, nullptr); }},
        {"presentScreen",
         [&] {
             HostScreenCallbacks told;
             told.onError = onError;
             presentScreen(host, HostScreens::addressBook, false, model, address, "en-gb", "EGP", told);
         }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        heard.clear();
        fromAnotherThread(c.call);
        EXPECT_TRUE(heard.empty()) << "told on the main queue, not on the caller's thread";
        ui.drain();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0]->errorCode, 121);
        EXPECT_EQ(heard[0]->message, std::string(rawValue(ErrorMessages::notOnMainThread)));
        EXPECT_EQ(heardOffMain, 0);
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_TRUE(server.requests().empty());
    }

    // Nothing was left open: the next launch, from the main thread, pays.
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch(LaunchOptions(), model);  // the receipt skipped
    typeCard();
    confirm();
    EXPECT_EQ(sent("POST", kChargePath).size(), 1u);
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
}

TEST_F(HostObjects, AStatusCheckFromAnotherThreadAsksForTheOrderAsGivenAndAnswersOnTheMainQueue) {
    server.route("POST", kCheckPaymentPath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"ORD-1","referenceNumber":"R-9"})"));
    RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
    auto merchant = std::make_shared<LaunchMerchantModel>("M-STATUS", "ORD-1", "secure-key");
    std::vector<std::any> answers;
    std::vector<std::shared_ptr<RazuzError>> failures;
    std::atomic<int> answeredOffMain = 0;
    fromAnotherThread([&] {
        FrameworkHelper::shared().checkPaymentStatus(
            merchant, "ORD-1",
            [&](std::shared_ptr<RazuzError> error) {
                if (!dispatch::MainQueue::main().isMainThread()) ++answeredOffMain;
                failures.push_back(std::move(error));
            },
            [&](std::any answer) {
                if (!dispatch::MainQueue::main().isMainThread()) ++answeredOffMain;
                answers.push_back(std::move(answer));
            });
        // The host reuses its merchant object at once.
        merchant->merchantCode = "M-NEXT";
    });
    ASSERT_TRUE(ui.pump().runUntil([&] { return answers.size() + failures.size() > 0; }));
    ui.drain();

    EXPECT_EQ(answeredOffMain, 0);
    EXPECT_TRUE(failures.empty());
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(chargeIn(answers[0]));
    EXPECT_EQ(chargeIn(answers[0])->referenceNumber, "R-9");
    auto asked = sent("POST", kCheckPaymentPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].jsonBody().value("merchantAccount", ""), "M-STATUS");
    EXPECT_EQ(asked[0].jsonBody().value("orderRefNo", ""), "ORD-1");
}

// A second thread of the host that runs the main queue (a worker waiting for
// its own status check, say) while the person pays: every try is refused and
// runs nothing, and the payment ends once, charged once.
TEST_F(HostObjects, AnotherThreadRunningTheQueueDuringACardPaymentIsRefusedAndThePaymentEndsOnce) {
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch(LaunchOptions(), launchModel(LaunchOptions()));  // the receipt skipped
    typeCard();
    std::atomic<bool> stop{false};
    std::atomic<int> tries{0}, refused{0};
    std::thread waiter([&] {
        auto& queue = dispatch::MainQueue::main();
        while (!stop.load()) {
            ++tries;
            try {
                queue.runUntil([] { return false; }, 0.001);
            } catch (const dispatch::WrongThread&) {
                ++refused;
            }
        }
    });
    while (tries.load() == 0) std::this_thread::yield();
    confirm();
    stop = true;
    waiter.join();

    EXPECT_EQ(refused.load(), tries.load()) << "the second thread ran the queue";
    EXPECT_EQ(sent("POST", kChargePath).size(), 1u);
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
}

#ifdef ZIDEDOVA_HOST_THREADS
// What a host's other threads may do from the process's first moment, each
// run a fresh process: a worker's any-thread call as its very first call
// while the UI thread makes its window (a race that crashed in some runs
// only), and a worker's status check before the UI thread ever ran the
// queue, after which the guide's launch opens.
TEST(HostThreads, AWorkersFirstCallNeitherCrashesNorTakesTheQueue) {
#if defined(__SANITIZE_THREAD__)
    const std::string runs = "10";  // ThreadSanitizer tells a race from one run
#else
    const std::string runs = "60";  // the crash showed in one run of four
#endif
    for (const std::string arguments : {"first-call reference", "first-call status", "status-then-launch"}) {
        SCOPED_TRACE(arguments);
        std::string command = std::string(ZIDEDOVA_HOST_THREADS) + " " +
                              (arguments == "status-then-launch" ? "3" : runs) + " " + arguments + " 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        EXPECT_EQ(pclose(pipe), 0) << output;
    }
}
#endif
