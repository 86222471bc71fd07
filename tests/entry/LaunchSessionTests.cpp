// A person's session across launches: the component's real screens against
// the fake platform, each launch with callbacks of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/FakePlatformServer.h"
#include "tests/support/ServerPaths.h"
#include "tests/support/SharedStateFixture.h"
#include "tests/support/UIDriver.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/entry/HostScreens.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/ui-kit/CustomerInputViewController.h"
#include "zidedova/ui-kit/LaunchOutcome.h"
#include "zidedova/ui-kit/PickerViewController.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

const char* kCardOnly = R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"}]})";
const std::string kIssuerReturnAddress = "https://zidedova.io/3d";

using Calls = std::vector<std::string>;

// What one launch's host hears, in order: the callback's name, then the
// error's code or the charge's reference number.
struct Heard {
    Calls calls;
    std::shared_ptr<RazuzError> lastError;
    // What the host does once it has been told a success.
    std::function<void()> afterSuccess;
    // What the host does in any of its callbacks, by the callback's name.
    std::function<void(const std::string&)> hostCode;

    std::function<void(std::optional<RazuzSDKStatusCode>)> completion() {
        return [this](std::optional<RazuzSDKStatusCode>) {
            calls.push_back("completion");
            if (hostCode) hostCode("completion");
        };
    }
    std::function<void(std::shared_ptr<RazuzError>)> error(std::string name) {
        return [this, name](std::shared_ptr<RazuzError> error) {
            lastError = error;
            calls.push_back(name + " " + (error && error->errorCode ? std::to_string(*error->errorCode) : "-"));
            if (hostCode) hostCode(name);
        };
    }
    std::function<void(std::any)> value(std::string name) {
        return [this, name](std::any value) {
            const auto* charge = std::any_cast<std::shared_ptr<PaymentChargeResponse>>(&value);
            const auto* failure = std::any_cast<std::shared_ptr<RazuzError>>(&value);
            if (charge && *charge)
                calls.push_back(name + " " + (*charge)->referenceNumber.value_or("-"));
            else if (failure && *failure)
                calls.push_back(name + " failed");
            else
                calls.push_back(name);
            if (name == "success" && afterSuccess) afterSuccess();
            if (hostCode) hostCode(name);
        };
    }
};

class LaunchSession : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        registerComponentScenes();
        server.route("GET", kMerchantPath, FakeReply::json(200, kCardOnly));
        host = std::make_shared<ui::ViewController>();
        ui.show(host);
    }

    void TearDown() override {
        // The tests' hosts are gone: what their launches would still tell ends in silence.
        resetSharedState();
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
        ui::WebView::setDefaultEngineFactory({});
        resetSharedState();
        ui.drain();
    }

    // An order of `quantity` shirts at 100.
    static std::shared_ptr<RazuzLaunchModel> order(const std::string& reference, int64_t quantity,
                                                   bool skipReceipt = true) {
        auto customer = std::make_shared<LaunchCustomerModel>("Mona", "mona@example.com", "01000000000", "C1");
        ChargeItemList items{std::make_shared<ChargeItemsParamsModel>("i1", "Shirt", 100, quantity)};
        auto model = std::make_shared<RazuzLaunchModel>(customer,
                                                        std::make_shared<LaunchMerchantModel>("M1", reference, "key-9"),
                                                        items, std::nullopt, false, std::optional<bool>(false));
        model->skipReceipt = skipReceipt;
        return model;
    }

    void launchCheckout(Heard& heard, std::shared_ptr<RazuzLaunchModel> model, bool beneficiaryWallet = false) {
        startCheckout(heard, std::move(model), beneficiaryWallet);
        waitForServer();
    }

    void startCheckout(Heard& heard, std::shared_ptr<RazuzLaunchModel> model, bool beneficiaryWallet = false) {
        auto& helper = FrameworkHelper::shared();
        if (beneficiaryWallet)
            helper.launchAVL(host, true, false, std::nullopt, nullptr, std::move(model), server.baseURL(), "en-gb",
                             "EGP", false, heard.completion(), heard.error("preCompletion"), heard.error("error"),
                             heard.value("paymentCompleted"), heard.value("success"));
        else
            helper.launchAnonymousSDK(host, true, false, std::nullopt, nullptr, std::move(model), server.baseURL(),
                                      "en-gb", "EGP", false, false, heard.completion(), heard.error("preCompletion"),
                                      heard.error("error"), heard.value("paymentCompleted"), heard.value("success"));
    }

    void launchCards(Heard& heard, bool manager) {
        auto launch = manager ? &FrameworkHelper::launchCardManager : &FrameworkHelper::launchCardTokenizer;
        auto model = order("R-T", 1);
        model->customer()->token = "bearer-1";  // the card screens are a registered customer's
        (FrameworkHelper::shared().*launch)(
            host, model, server.baseURL(), "en-gb", "EGP", true, heard.error("error"),
            [&heard](SavedCard) { heard.calls.push_back("addedCard"); },
            [&heard] { heard.calls.push_back("dismiss"); });
        waitForServer();
    }

    void presentAddressBook(Heard& heard) {
        HostScreenCallbacks callbacks;
        callbacks.onError = heard.error("onError");
        presentScreen(host, HostScreens::addressBook, false, order("R-H", 1), server.baseURL(), "en-gb", "EGP",
                      callbacks);
        waitForServer();
    }

    void waitForServer() {
        ui.advance(1);
        ui.drain();
        for (int round = 0; round < 10 && ui::ProgressHUD::isVisible(); ++round) {
            ASSERT_TRUE(ui.pump().runUntil([] { return !ui::ProgressHUD::isVisible(); })) << "still loading";
            ui.drain();
        }
        ui.advance(1);
        ui.drain();
    }

    // Each charge answered for the order it was sent for.
    void routeCharge(const std::string& reference) {
        server.route("POST", kChargePath, [reference](const RecordedRequest& request) {
            nlohmann::json reply{{"statusCode", 200},
                                 {"merchantRefNumber", request.jsonBody().value("merchantRefNum", "")},
                                 {"referenceNumber", reference},
                                 {"paymentMethod", "CARD"}};
            return FakeReply::json(200, reply.dump());
        });
    }

    void payByCard() {
        EXPECT_ACCEPTED(ui.type("Card number", "4111111111111111"));
        EXPECT_ACCEPTED(ui.type("MM/YY", "1230"));
        EXPECT_ACCEPTED(ui.type("CVV", "123"));
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        waitForServer();
    }

    std::string total() {
        for (const auto& row : ui.rowTexts())
            if (!row.empty() && row[0] == "Total") return row.back();
        return "";
    }

    std::vector<RecordedRequest> charges() const {
        std::vector<RecordedRequest> found;
        for (const auto& request : server.requests())
            if (request.method == "POST" && request.path == kChargePath) found.push_back(request);
        return found;
    }

    FakePlatformServer server;
    UIDriver ui;
    std::shared_ptr<ui::ViewController> host;
};

}  // namespace

TEST_F(LaunchSession, AfterACheckoutHasClosedEachLaunchHearsOnlyItsOwnOutcome) {
    Heard checkout;
    routeCharge("REF-A");
    launchCheckout(checkout, order("R-A", 2));
    payByCard();
    ASSERT_FALSE(host->presentedViewController()) << ui.screenText();
    const Calls checkoutHeard{"completion", "paymentCompleted REF-A", "success REF-A"};
    EXPECT_EQ(checkout.calls, checkoutHeard);

    // The card tokenizer: the issuer's page turns the card down, the person closes the form.
    auto engine = std::make_shared<ManualWebEngine>();
    ui::WebView::setDefaultEngineFactory([engine] { return engine; });
    server.route("POST", kCardsPath,
                 FakeReply::json(200, R"({"nextAction":{"redirectUrl":")" + server.baseURL() + R"(issuer"}})"));
    Heard tokenizer;
    launchCards(tokenizer, false);
    EXPECT_ACCEPTED(ui.type("Card Number", "4111111111111111"));
    EXPECT_ACCEPTED(ui.type("MM/YY", "0430"));
    EXPECT_ACCEPTED(ui.type("CVV", "123"));
    EXPECT_ACCEPTED(ui.type("Confirm CVV", "123"));
    EXPECT_ACCEPTED(ui.tap(ui.byId<ui::Button>("terms")));
    EXPECT_ACCEPTED(ui.tap("Add Card"));
    waitForServer();
    ASSERT_TRUE(ui.webView()) << ui.screenText();
    engine->navigate(kIssuerReturnAddress + "?statusCode=51&statusDescription=Declined");
    waitForServer();
    EXPECT_ACCEPTED(ui.tap("Close"));
    waitForServer();
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_EQ(tokenizer.calls, (Calls{"error 51", "dismiss"}));

    // A beneficiary-wallet transfer of 150.
    routeCharge("REF-C");
    Heard wallet;
    launchCheckout(wallet, order("R-C", 1), true);
    EXPECT_ACCEPTED(ui.type("Sender name", "Ali"));
    EXPECT_ACCEPTED(ui.type("Amount", "150"));
    EXPECT_ACCEPTED(ui.tap(ui.find<ui::TextField>("Transfer purpose")));
    waitForServer();
    auto picker = ui.top<PickerViewController>();
    ASSERT_TRUE(picker);
    ASSERT_ACCEPTED(ui.spin(picker->picker.lock(), 1));
    ASSERT_ACCEPTED(ui.tap("Close"));
    waitForServer();
    payByCard();
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_EQ(wallet.calls, (Calls{"completion", "paymentCompleted REF-C", "success REF-C"}));

    // Neither later launch reached the first checkout's host, nor the transfer the tokenizer's.
    EXPECT_EQ(checkout.calls, checkoutHeard);
    EXPECT_EQ(tokenizer.calls, (Calls{"error 51", "dismiss"}));
}

TEST_F(LaunchSession, WhileACheckoutIsOpenEveryOtherLaunchIsRefusedAndItPaysItsOwnOrder) {
    Heard first;
    routeCharge("REF-A");
    launchCheckout(first, order("R-A", 2, /*skipReceipt*/ false));
    auto shown = host->presentedViewController();
    ASSERT_TRUE(shown);
    EXPECT_EQ(total(), "200.00 EGP");

    // Another order, each of the other launches and a status check, while the
    // first checkout is on screen and again while its receipt is: each is
    // refused through its own error callback, sends nothing, and the first is
    // left as it was.
    auto everyLaunchIsRefused = [&](const char* moment) {
        SCOPED_TRACE(moment);
        struct Attempt {
            const char* name;
            std::function<void(Heard&)> launch;
            const char* heardAs;
        };
        const std::vector<Attempt> attempts{
            {"checkout", [&](Heard& h) { launchCheckout(h, order("R-B", 1)); }, "preCompletion 120"},
            {"beneficiary wallet", [&](Heard& h) { launchCheckout(h, order("R-B", 1), true); }, "preCompletion 120"},
            {"card tokenizer", [&](Heard& h) { launchCards(h, false); }, "error 120"},
            {"card manager", [&](Heard& h) { launchCards(h, true); }, "error 120"},
            {"address book", [&](Heard& h) { presentAddressBook(h); }, "onError 120"},
            {"status check",
             [&](Heard& h) {
                 FrameworkHelper::shared().checkPaymentStatus(
                     std::make_shared<LaunchMerchantModel>("M1", "R-0", "key-9"), "R-0", h.error("error"),
                     h.value("success"));
                 waitForServer();
             },
             "error 120"},
        };
        const auto sentBefore = server.requests().size();
        const auto heardBefore = first.calls;
        const auto screenBefore = ui.screenText();
        for (const auto& attempt : attempts) {
            SCOPED_TRACE(attempt.name);
            Heard second;
            attempt.launch(second);
            EXPECT_EQ(second.calls, Calls{attempt.heardAs});
            ASSERT_TRUE(second.lastError);
            EXPECT_EQ(second.lastError->message,
                      "Another launch of the component is still on screen: try again once its screens have closed");
        }
        EXPECT_EQ(server.requests().size(), sentBefore);
        EXPECT_EQ(first.calls, heardBefore);
        EXPECT_EQ(ui.screenText(), screenBefore);
        EXPECT_EQ(host->presentedViewController(), shown);
    };

    everyLaunchIsRefused("the checkout is open");
    EXPECT_EQ(total(), "200.00 EGP");
    payByCard();
    auto sent = charges();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].jsonBody().value("amount", 0.0), 200);
    EXPECT_EQ(sent[0].jsonBody().value("merchantRefNum", ""), "R-A");
    EXPECT_EQ(first.calls, (Calls{"completion", "paymentCompleted REF-A"}));

    everyLaunchIsRefused("its receipt is shown");
    // Told of the success, the host launches its next order: the first
    // checkout has closed by then, and the next opens with its own total.
    Heard next;
    first.afterSuccess = [&] {
        EXPECT_FALSE(host->presentedViewController());
        startCheckout(next, order("R-B", 1));
    };
    EXPECT_ACCEPTED(ui.tap("Done"));
    waitForServer();
    const Calls firstHeard{"completion", "paymentCompleted REF-A", "success REF-A"};
    EXPECT_EQ(first.calls, firstHeard);
    EXPECT_EQ(total(), "100.00 EGP");
    EXPECT_EQ(next.calls, Calls{"completion"});
}

TEST_F(LaunchSession, ACheckoutClosedWhileItsChargeWaitsKeepsItsOutcomeAndTheNextLaunchWaitsForIt) {
    Heard first;
    launchCheckout(first, order("R-A", 2));
    auto reply = FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R-A","referenceNumber":"REF-A","paymentMethod":"CARD"})");
    reply.delaySeconds = 0.5;
    server.route("POST", kChargePath, reply);
    EXPECT_ACCEPTED(ui.type("Card number", "4111111111111111"));
    EXPECT_ACCEPTED(ui.type("MM/YY", "1230"));
    EXPECT_ACCEPTED(ui.type("CVV", "123"));
    EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
    ui.drain();
    // The host leaves the page before the platform has answered.
    host->dismiss(false);
    ui.drain();
    ASSERT_FALSE(host->presentedViewController());

    Heard second;
    launchCheckout(second, order("R-B", 1));
    EXPECT_EQ(second.calls, Calls{"preCompletion 120"});
    ASSERT_TRUE(second.lastError);
    EXPECT_EQ(second.lastError->message,
              "A closed checkout's payment is still waiting for its outcome: try again once that checkout's outcome "
              "has reached its callbacks");
    EXPECT_FALSE(host->presentedViewController());

    ASSERT_TRUE(ui.pump().runUntil([&] { return first.calls.size() == 3; }, 10));
    ui.drain();
    EXPECT_EQ(first.calls, (Calls{"completion", "paymentCompleted REF-A", "success REF-A"}));

    Heard third;
    launchCheckout(third, order("R-B", 1));
    EXPECT_EQ(total(), "100.00 EGP");
    EXPECT_EQ(third.calls, Calls{"completion"});
    EXPECT_EQ(first.calls.size(), 3u);
    EXPECT_EQ(charges().size(), 1u);
}

namespace {

// What a host's callback does, once, when it first runs.
enum class HostAction { returns, throws, launchesNextOrder, checksPaymentStatus, dismissesItsScreen };
// How the launch goes, as the person and the platform make it.
enum class Ending {
    paidWithReceipt,
    paidReceiptSkipped,
    // The host closes the checkout while the charge waits; the reply says paid.
    paidAfterTheHostClosed,
    declinedWithReceipt,
    declinedReceiptSkipped,
    closedByThePerson,
    // Launched with the customer-input screen first, the checkout opened from
    // it on Continue; the receipt skipped.
    paidAfterTheCustomerInput,
    declinedAfterTheCustomerInput,
};

const char* name(HostAction action) {
    switch (action) {
    case HostAction::returns:
        return "returns";
    case HostAction::throws:
        return "throws";
    case HostAction::launchesNextOrder:
        return "launchesTheNextOrder";
    case HostAction::checksPaymentStatus:
        return "checksAPaymentStatus";
    case HostAction::dismissesItsScreen:
        return "dismissesItsScreen";
    }
    return "?";
}

const char* name(Ending ending) {
    switch (ending) {
    case Ending::paidWithReceipt:
        return "paidWithTheReceipt";
    case Ending::paidReceiptSkipped:
        return "paidReceiptSkipped";
    case Ending::paidAfterTheHostClosed:
        return "paidAfterTheHostClosed";
    case Ending::declinedWithReceipt:
        return "declinedWithTheReceipt";
    case Ending::declinedReceiptSkipped:
        return "declinedReceiptSkipped";
    case Ending::closedByThePerson:
        return "closedByThePerson";
    case Ending::paidAfterTheCustomerInput:
        return "paidAfterTheCustomerInputReceiptSkipped";
    case Ending::declinedAfterTheCustomerInput:
        return "declinedAfterTheCustomerInputReceiptSkipped";
    }
    return "?";
}

bool paid(Ending e) {
    return e == Ending::paidWithReceipt || e == Ending::paidReceiptSkipped || e == Ending::paidAfterTheHostClosed ||
           e == Ending::paidAfterTheCustomerInput;
}
bool declined(Ending e) {
    return e == Ending::declinedWithReceipt || e == Ending::declinedReceiptSkipped ||
           e == Ending::declinedAfterTheCustomerInput;
}
bool customerInputFirst(Ending e) {
    return e == Ending::paidAfterTheCustomerInput || e == Ending::declinedAfterTheCustomerInput;
}
bool receiptShown(Ending e) { return e == Ending::paidWithReceipt || e == Ending::declinedWithReceipt; }

// What the first launch's host hears, in order, when nothing its callbacks do changes it.
Calls heardFor(Ending ending) {
    if (paid(ending)) return {"completion", "paymentCompleted REF-A", "success REF-A"};
    if (declined(ending)) return {"completion", "paymentCompleted failed", "error 400"};
    return {"completion", "preCompletion 106"};
}

struct HostCallbackCase {
    std::string callback;  // as Heard names it
    HostAction action;
    Ending ending;
    friend void PrintTo(const HostCallbackCase& c, std::ostream* out) {
        *out << c.callback << " " << name(c.action) << " " << name(c.ending);
    }
};

// Each host callback, in each launch it runs in, doing each thing a host does there.
std::vector<HostCallbackCase> hostCallbackCases() {
    const std::vector<Ending> endings{Ending::paidWithReceipt,           Ending::paidReceiptSkipped,
                                      Ending::paidAfterTheHostClosed,    Ending::declinedWithReceipt,
                                      Ending::declinedReceiptSkipped,    Ending::closedByThePerson,
                                      Ending::paidAfterTheCustomerInput, Ending::declinedAfterTheCustomerInput};
    std::vector<HostCallbackCase> cases;
    for (const char* callback : {"completion", "paymentCompleted", "success", "error", "preCompletion"})
        for (auto ending : endings) {
            const auto heard = heardFor(ending);
            const bool runs = std::ranges::any_of(heard, [&](const std::string& call) {
                return call.starts_with(std::string(callback) + " ") || call == callback;
            });
            if (!runs) continue;
            for (auto action : {HostAction::returns, HostAction::throws, HostAction::launchesNextOrder,
                                HostAction::checksPaymentStatus, HostAction::dismissesItsScreen})
                cases.push_back({callback, action, ending});
        }
    return cases;
}

// An exception of the host's own.
struct HostFault : std::runtime_error {
    HostFault() : std::runtime_error("the host's own failure") {}
};

class HostCallbackTable : public LaunchSession, public ::testing::WithParamInterface<HostCallbackCase> {
protected:
    // Pumps until `done`, as a host's loop does: an exception a callback
    // threw reaches it, and the loop goes on.
    bool pumpUntil(const std::function<bool()>& done) {
        for (;;) {
            try {
                return ui.pump().runUntil(done, 10);
            } catch (const HostFault&) {
                ++reachedTheLoop;
            }
        }
    }
    void settle() {
        for (;;) {
            try {
                waitForServer();
                return;
            } catch (const HostFault&) {
                ++reachedTheLoop;
            }
        }
    }
    // A person's tap, after which the driver runs the queue as the host's loop would.
    template <typename Target>
    void tap(const Target& target) {
        try {
            EXPECT_ACCEPTED(ui.tap(target));
        } catch (const HostFault&) {
            ++reachedTheLoop;
        }
    }
    static size_t ends(const Heard& heard) {
        return std::ranges::count_if(heard.calls, [](const std::string& call) {
            return call.starts_with("success") || call.starts_with("error") || call.starts_with("preCompletion");
        });
    }

    int reachedTheLoop = 0;
};

}  // namespace

// Whatever a host's callback does (return, throw, launch its next order,
// check a payment's status, dismiss its screen), the launch ends as the
// platform says, once, and the next launch is accepted. A callback that runs
// while the launch is open finds it open; one that runs once the end is told
// (the end callbacks, and the attempt's callback once the checkout has closed)
// finds the component free.
TEST_P(HostCallbackTable, TheLaunchEndsAsThePlatformSaysWhateverTheCallbackDoes) {
    const auto& c = GetParam();
    const Ending ending = c.ending;
    if (paid(ending)) routeCharge("REF-A");
    if (declined(ending))
        server.route("POST", kChargePath,
                     FakeReply::json(400, R"({"statusCode":400,"statusDescription":"Card declined"})"));
    if (ending == Ending::paidAfterTheHostClosed) {
        auto late = FakeReply::json(
            200, R"({"statusCode":200,"merchantRefNumber":"R-A","referenceNumber":"REF-A","paymentMethod":"CARD"})");
        late.delaySeconds = 0.3;
        server.route("POST", kChargePath, late);
    }
    server.route("POST", kCheckPaymentPath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R-A","referenceNumber":"REF-S"})"));

    Heard first;
    Heard next;
    Heard status;
    bool acted = false;
    bool launchWasTold = false;
    first.hostCode = [&](const std::string& callback) {
        if (callback != c.callback || acted) return;
        acted = true;
        // Whether the launch's end was told and its guard released when the callback ran.
        launchWasTold = !LaunchOutcome::open();
        switch (c.action) {
        case HostAction::returns:
            return;
        case HostAction::throws:
            throw HostFault();
        case HostAction::launchesNextOrder:
            startCheckout(next, order("R-B", 1));
            return;
        case HostAction::checksPaymentStatus:
            FrameworkHelper::shared().checkPaymentStatus(std::make_shared<LaunchMerchantModel>("M1", "R-A", "key-9"),
                                                         "R-A", status.error("error"), status.value("success"));
            return;
        case HostAction::dismissesItsScreen:
            host->dismiss(false);
            return;
        }
    };

    auto launched = order("R-A", 2, /*skipReceipt*/ !receiptShown(ending));
    launched->skipCustomerInput = !customerInputFirst(ending);
    startCheckout(first, launched);
    settle();
    if (customerInputFirst(ending)) {
        // The person confirms their details, and the checkout opens over the customer input.
        auto input = std::dynamic_pointer_cast<CustomerInputViewController>(host->presentedViewController());
        ASSERT_TRUE(input) << ui.screenText();
        EXPECT_ACCEPTED(ui.replaceText(input->emailTextField.lock(), "mona@example.com"));
        EXPECT_ACCEPTED(ui.replaceText(input->mobileNumberTextField.lock(), "01000000000"));
        tap(input->loginBtn.lock());
        settle();
    }
    const auto firstScreen = host->presentedViewController();
    // Closed by the host from its completion callback: nothing is charged.
    const bool closedAtOnce = c.callback == "completion" && c.action == HostAction::dismissesItsScreen;
    if (!closedAtOnce) {
        ASSERT_TRUE(firstScreen) << ui.screenText();
        if (ending == Ending::closedByThePerson) {
            tap("Back");
        } else {
            EXPECT_ACCEPTED(ui.type("Card number", "4111111111111111"));
            EXPECT_ACCEPTED(ui.type("MM/YY", "1230"));
            EXPECT_ACCEPTED(ui.type("CVV", "123"));
            EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
            if (ending == Ending::paidAfterTheHostClosed) {
                ui.drain();
                host->dismiss(false);
            }
        }
        EXPECT_TRUE(pumpUntil([&] { return first.calls.size() >= 2; })) << ui.screenText();
        settle();
        // The person is done with the receipt, when it is still the first launch's.
        if (ends(first) == 0 && host->presentedViewController() == firstScreen && receiptShown(ending)) tap("Done");
    }
    EXPECT_TRUE(pumpUntil([&] { return ends(first) > 0; })) << ui.screenText();
    settle();

    // Heard once, as the platform said.
    const Calls heard = closedAtOnce ? Calls{"completion", "preCompletion 106"} : heardFor(ending);
    EXPECT_EQ(first.calls, heard);
    if (declined(ending) && !closedAtOnce) {
        ASSERT_TRUE(first.lastError);
        EXPECT_EQ(first.lastError->message, "Card declined");
    }
    EXPECT_EQ(charges().size(), closedAtOnce || ending == Ending::closedByThePerson ? 0u : 1u);

    // The callback ran, and whatever it threw reached the host's loop, once.
    EXPECT_TRUE(acted);
    EXPECT_EQ(reachedTheLoop, c.action == HostAction::throws ? 1 : 0);
    // An end callback runs once the end is told; the attempt's, once the receipt is up or the checkout has closed.
    const bool toldBeforeCallback =
        c.callback != "completion" && (c.callback != "paymentCompleted" || !receiptShown(ending)) && !closedAtOnce;
    EXPECT_EQ(launchWasTold, toldBeforeCallback);
    const bool nextOpened = c.action == HostAction::launchesNextOrder && toldBeforeCallback;
    EXPECT_EQ(LaunchOutcome::open() != nullptr, nextOpened);
    if (c.action == HostAction::checksPaymentStatus) {
        EXPECT_TRUE(pumpUntil([&] { return !status.calls.empty(); }));
        EXPECT_EQ(status.calls, toldBeforeCallback ? Calls{"success REF-S"} : Calls{"error 120"});
    }

    // The next launch is accepted: the one the callback made, or one made now.
    if (nextOpened) {
        EXPECT_EQ(next.calls, Calls{"completion"});
    } else {
        if (c.action == HostAction::launchesNextOrder) {
            EXPECT_EQ(next.calls, Calls{"preCompletion 120"});
        }
        Heard after;
        startCheckout(after, order("R-C", 1));
        settle();
        EXPECT_EQ(after.calls, Calls{"completion"});
    }
    EXPECT_EQ(total(), "100.00 EGP");
    EXPECT_EQ(first.calls, heard);
}

INSTANTIATE_TEST_SUITE_P(EachCallbackDoingEachThing, HostCallbackTable, ::testing::ValuesIn(hostCallbackCases()),
                         [](const ::testing::TestParamInfo<HostCallbackCase>& info) {
                             return info.param.callback + "_" + name(info.param.action) + "_" + name(info.param.ending);
                         });
