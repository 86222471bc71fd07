// What the sandbox's status service says of an order the customer has been
// asked to pay (a wallet request, a code to scan, a reference to pay at an
// outlet, cash on delivery): waiting for the customer until the customer
// pays, through the sandbox's test helpers; no payment before any charge;
// paid after. The host's status check and the receipt's verification read
// those answers alike, and only paid is paid.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <httplib.h>

#include "examples/sandbox/SandboxHelpers.h"
#include "tests/sandbox/SandboxFixture.h"
#include "tests/support/UIDriver.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/services/PaymentInfo.h"

using namespace zidedova;
using test::SandboxTest;

namespace {

using ChargeReply = std::shared_ptr<PaymentChargeResponse>;
using Charge = std::function<void(PaymentInfo::ChargeCompletion)>;

// Base path of the sandbox's test helpers. customerDoes appends one of the four action paths below
// to it, so each action is written without a leading slash.
constexpr const char* kHelpers = "/zidedova-api/api/test-helpers/";
// Each action pays one kind of request. The status test also sends each one at a request of
// another kind, where it must be refused with 409 and leave the order waiting.
constexpr const char* kApproveWalletRequest = "wallet-requests/approve";
constexpr const char* kPayWalletQr = "wallet-qr/pay";
constexpr const char* kPayAtOutlet = "outlet-references/pay";
constexpr const char* kCollectOnDelivery = "cash-on-delivery/collect";

// Shared by the status tests and, through WalletReceipt, by the receipt test. It plays the
// customer over HTTP, plays the host through FrameworkHelper's status check, and makes charges
// through the fixture's await.
class SandboxPaymentStatus : public SandboxTest {
protected:
    // The customer's side, through a test helper signed with `key`.
    httplib::Result customerDoes(const std::string& action, const std::string& reference,
                             const std::string& key = test::kSecureKey) {
        // The signature is a digest of the merchant code, the reference and the key joined in that
        // order. Signing with another key, or over another reference, therefore gives a different
        // digest.
        nlohmann::json body{{"merchantCode", test::kMerchantCode}, {"referenceNumber", reference}};
        // An empty key leaves the signature field out of the body altogether, which is how the
        // unsigned case below is sent.
        if (!key.empty()) body["signature"] = sandbox::digest(test::kMerchantCode + reference + key, true);
        auto c = client();
        return c.Post(kHelpers + action, body.dump(), "application/json");
    }

    // The host asks the platform for the order's status.
    struct HostHeard {
        // When the check reports, error is set on failure and record on success. Both stay empty
        // if the success value holds anything other than a ChargeReply.
        ChargeReply record;
        std::shared_ptr<RazuzError> error;
    };
    // The merchant model is built from the same order and key. The callbacks capture locals by
    // reference, so the pump has to finish before heard is returned.
    HostHeard hostAsks(const std::string& order) {
        HostHeard heard;
        bool done = false;
        FrameworkHelper::shared().checkPaymentStatus(
            std::make_shared<LaunchMerchantModel>(test::kMerchantCode, order, test::kSecureKey), order,
            [&](std::shared_ptr<RazuzError> error) {
                heard.error = std::move(error);
                done = true;
            },
            [&](std::any value) {
                // any_cast on a pointer yields null rather than throwing when the value holds
                // another type, which leaves record empty.
                if (auto* record = std::any_cast<ChargeReply>(&value)) heard.record = *record;
                done = true;
            });
        // If the pump stops before either callback fires, the test fails here and the returned
        // HostHeard has neither a record nor an error.
        EXPECT_TRUE(pump.runUntil([&] { return done; }));
        return heard;
    }

    // An error fails the test with its message, yet the record is still returned so that the
    // caller's ASSERT_TRUE can stop the test.
    ChargeReply charge(const Charge& start) {
        auto outcome = await<ChargeReply>(start);
        EXPECT_FALSE(outcome.error) << (outcome.error ? outcome.error->message.value_or("") : "");
        return outcome.record;
    }
};

TEST_F(SandboxPaymentStatus, TheHostsStatusCheckTellsWaitingFromPaidFromNoPaymentForEveryRequestMethod) {
    // Each case pairs one way of charging with the helper action that pays it, a helper action
    // meant for another method, and the checks on what its waiting answer carries.
    struct Case {
        const char* name;
        Charge charge;
        const char* pays;         // the customer's action that pays it
        const char* anotherWay;   // an action for another kind of request
        std::function<void(const PaymentChargeResponse&)> carries;  // what the waiting answer carries
    };
    // Every case charges 250, and the waiting and paid answers must repeat the amount and
    // reference from the charge reply. The QR check calls rfind at position 0, which matches only
    // at the start, so it is a prefix test.
    const Case cases[] = {
        {"wallet request",
         [](auto done) { PaymentInfo::shared().payByWallet(std::string(test::kCustomerMobile), 250, nullptr, done); },
         kApproveWalletRequest, kPayWalletQr, [](const auto& r) { EXPECT_EQ(r.paymentMethod, "MWALLET"); }},
        {"wallet QR code", [](auto done) { PaymentInfo::shared().payByWalletQRCode(250, nullptr, done); },
         kPayWalletQr, kApproveWalletRequest,
         [](const auto& r) { EXPECT_EQ(r.walletQr.value_or("").rfind("data:image/png;base64,", 0), 0u); }},
        {"reference to pay at an outlet", [](auto done) { PaymentInfo::shared().payByRefNumber(250, nullptr, 1, done); },
         kPayAtOutlet, kCollectOnDelivery, [](const auto& r) { EXPECT_GT(r.expirationTime.value_or(0), 1.7e12); }},
        {"cash on delivery", [](auto done) { PaymentInfo::shared().payCashOnDelivery(250, nullptr, done); },
         kCollectOnDelivery, kPayAtOutlet, [](const auto& r) { EXPECT_EQ(r.paymentMethod, "CashOnDelivery"); }},
    };
    // Each case launches a fresh order, order-status-1 to order-status-4, so an earlier case's
    // payment cannot answer a later case's status check.
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string order = "order-status-" + std::to_string(++number);
        launch(order);

        // Nothing charged yet: no payment.
        auto none = hostAsks(order);
        // Before any charge, the host gets an error with platform code PAYMENT_NOT_FOUND and no
        // record at all.
        EXPECT_FALSE(none.record);
        ASSERT_TRUE(none.error);
        EXPECT_EQ(none.error->platformCode, "PAYMENT_NOT_FOUND");

        // The request's own reply, then the platform holds it for the customer.
        auto request = charge(c.charge);
        ASSERT_TRUE(request);
        // The charge reply itself says 200, while the status check for the same order says 202
        // until the customer pays.
        EXPECT_EQ(request->statusCode, 200);
        auto waiting = hostAsks(order);
        ASSERT_FALSE(waiting.error) << waiting.error->message.value_or("");
        ASSERT_TRUE(waiting.record);
        EXPECT_EQ(waiting.record->statusCode, 202);
        EXPECT_EQ(waiting.record->type, "PaymentStatusResponse");
        EXPECT_EQ(waiting.record->merchantRefNumber, order);
        EXPECT_EQ(waiting.record->referenceNumber, request->referenceNumber);
        EXPECT_EQ(waiting.record->paymentAmount, request->paymentAmount);
        // The status answer carries its own signature, which must differ from the charge reply's
        // even though the reference and amount are equal.
        EXPECT_NE(waiting.record->signature, request->signature);
        c.carries(*waiting.record);

        // The customer pays it the way it asks for, and only once.
        const std::string reference = request->referenceNumber.value_or("");
        // The other method's helper is refused with 409 and the order stays at 202, so only the
        // matching action moves it on.
        auto wrongWay = customerDoes(c.anotherWay, reference);
        ASSERT_TRUE(wrongWay);
        EXPECT_EQ(wrongWay->status, 409);
        EXPECT_EQ(hostAsks(order).record->statusCode, 202);
        auto pays = customerDoes(c.pays, reference);
        ASSERT_TRUE(pays);
        EXPECT_EQ(pays->status, 200) << pays->body;

        // Once paid, the check answers 200 with the same reference, and the record no longer
        // carries a QR image.
        auto paid = hostAsks(order);
        ASSERT_FALSE(paid.error) << paid.error->message.value_or("");
        ASSERT_TRUE(paid.record);
        EXPECT_EQ(paid.record->statusCode, 200);
        EXPECT_EQ(paid.record->referenceNumber, request->referenceNumber);
        EXPECT_FALSE(paid.record->walletQr);
        // A second payment of the same reference is refused with 409, so each order is paid once.
        auto again = customerDoes(c.pays, reference);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 409);
    }
}

// No launch is called here, so both the charge and the closing check on order-1 rely on the order
// the fixture sets up.
TEST_F(SandboxPaymentStatus, TheCustomersActionsAreSignedWithTheMerchantsKey) {
    auto request = charge([](auto done) { PaymentInfo::shared().payByRefNumber(250, nullptr, 1, done); });
    ASSERT_TRUE(request);
    const std::string reference = request->referenceNumber.value_or("");
    struct Case {
        const char* name;
        std::string reference, key;
        int status;
    };
    // No signature, or another key, gives 401, and a correct signature over an unknown reference
    // gives 404. None of the three pays the order, as the closing check shows.
    for (const auto& c : {Case{"unsigned", reference, "", 401}, Case{"another key", reference, "not-the-key", 401},
                          Case{"unknown reference", "999", test::kSecureKey, 404}}) {
        auto refused = customerDoes(kPayAtOutlet, c.reference, c.key);
        ASSERT_TRUE(refused) << c.name;
        EXPECT_EQ(refused->status, c.status) << c.name;
    }
    EXPECT_EQ(hostAsks("order-1").record->statusCode, 202);
}

TEST_F(SandboxPaymentStatus, ACustomerMadeAfreshHasThePointsOfTheDataFilesAgain) {
    // Reads the points balance through the component. -1 stands for no record, no loyalty account
    // or no balance.
    auto points = [this] {
        auto info = await<std::optional<CustomerLoyaltyInfo>>(
            [](auto done) { LoyaltyInfo::shared().getCustomerAuthData(done); });
        return info.record && info.record->loyaltyAccount() ? info.record->loyaltyAccount()->balance.value_or(-1) : -1;
    };
    // The second argument is true, as in the addresses test, where the same argument is labelled
    // withCustomerToken.
    launch("order-points", true);
    const double before = points();
    // Paying 250 with points must lower the balance, so the reset below has something to restore.
    ASSERT_TRUE(charge([](auto done) { PaymentInfo::shared().payWithLoyalty(250, nullptr, done); }));
    ASSERT_LT(points(), before);

    nlohmann::json body{{"merchantCode", test::kMerchantCode}, {"customerProfileId", test::kProfileId}};
    auto c = client();
    // The reset helper checks signatures like the other helpers: sent unsigned, it answers 401.
    auto unsigned_ = c.Post(std::string(kHelpers) + "customers/reset", body.dump(), "application/json");
    ASSERT_TRUE(unsigned_);
    EXPECT_EQ(unsigned_->status, 401);
    // Signed as the digest of the merchant code, the profile id and the key in that order. This is
    // the same layout customerDoes uses, with the profile id in place of the reference.
    body["signature"] = sandbox::digest(std::string(test::kMerchantCode) + test::kProfileId + test::kSecureKey, true);
    auto reset = c.Post(std::string(kHelpers) + "customers/reset", body.dump(), "application/json");
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->status, 200);
    EXPECT_EQ(points(), before);
}

// A person pays by wallet on the checkout's screens and verifies on the receipt.
class WalletReceipt : public SandboxPaymentStatus {
protected:
    // The base SetUp runs first. Then the scenes are registered and the host view controller is
    // shown, so open can present the checkout on it.
    void SetUp() override {
        SandboxPaymentStatus::SetUp();
        registerComponentScenes();
        host = std::make_shared<ui::ViewController>();
        ui.show(host);
    }

    // Dismisses without animation, then advances the driver's clock and drains, so the UI has
    // finished with the checkout before the base TearDown runs.
    void TearDown() override {
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
        SandboxPaymentStatus::TearDown();
    }

    // skipReceipt is set false so the checkout ends on the receipt screen, where Verify Payment
    // and Done are tapped.
    void open(const std::string& reference) {
        auto model = std::make_shared<RazuzLaunchModel>(
            customer(false), std::make_shared<LaunchMerchantModel>(test::kMerchantCode, reference, test::kSecureKey),
            ChargeItemList{std::make_shared<ChargeItemsParamsModel>("sku-shirt", "Cotton shirt", 250, 2)},
            std::nullopt, false, false);
        model->skipReceipt = false;
        // Of the five callbacks, only the last three are recorded: errors, completed values and
        // success values. chargeOf later looks in completed for the request and in successes for
        // the paid record.
        FrameworkHelper::shared().launchAnonymousSDK(
            host, true, false, std::nullopt, nullptr, model, server->baseURL(), "en-gb", "EGP", false, false,
            [](std::optional<RazuzSDKStatusCode>) {}, [](std::shared_ptr<RazuzError>) {},
            [this](std::shared_ptr<RazuzError> error) { errors.push_back(error); },
            [this](std::any value) { completed.push_back(value); },
            [this](std::any value) { successes.push_back(value); });
        settle();
    }

    // Runs up to ten rounds of draining, waiting until no progress indicator shows, and advancing
    // the clock half a second. This lets work that starts only after earlier work ends also
    // finish; a pump that times out fails the test.
    void settle() {
        for (int round = 0; round < 10; ++round) {
            ui.drain();
            ASSERT_TRUE(ui.pump().runUntil([this] { return !ui.progressVisible(); }));
            ui.advance(0.5);
        }
        ui.drain();
    }

    bool shows(const std::string& text) { return ui.screenText().find(text) != std::string::npos; }

    // Returns the first value that holds a non-null ChargeReply, passing over values of other
    // types and empty pointers. Returns null when there is none.
    static ChargeReply chargeOf(const std::vector<std::any>& values) {
        for (const auto& value : values)
            if (auto* record = std::any_cast<ChargeReply>(&value); record && *record) return *record;
        return nullptr;
    }

    test::UIDriver ui;
    std::shared_ptr<ui::ViewController> host;
    std::vector<std::any> completed, successes;
    std::vector<std::shared_ptr<RazuzError>> errors;
};

TEST_F(WalletReceipt, VerifyPaymentConfirmsOnlyOnceTheCustomerPaidAndDoneHandsTheHostThePaidRecord) {
    constexpr const char* kNotReceived = "We haven't received your wallet payment yet.";
    constexpr const char* kConfirmed = "Your wallet payment is confirmed.";
    struct Case {
        const char* option;
        const char* pays;
    };
    int number = 0;
    for (const auto& c : {Case{"Send a payment request to my wallet", kApproveWalletRequest},
                          Case{"Scan a QR code", kPayWalletQr}}) {
        SCOPED_TRACE(c.option);
        // Clears what earlier cases recorded, so chargeOf and the error check see only this case's
        // callbacks.
        completed.clear(), successes.clear(), errors.clear();
        open("order-receipt-" + std::to_string(++number));
        // The select button is searched for inside the wallet row's cell, and this case's option
        // is then chosen on the next screen.
        auto row = ui.findRow({"Mobile wallet"});
        ASSERT_TRUE(row.cell);
        ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>("selectPaymentMethod", row.cell)));
        settle();
        ASSERT_ACCEPTED(ui.choose(c.option));
        settle();
        // The number field is filled only when the screen shows it, so the same steps serve both
        // options.
        if (shows("Wallet mobile number")) ASSERT_ACCEPTED(ui.type("Wallet mobile number", test::kCustomerMobile));
        ASSERT_ACCEPTED(ui.tap("Confirm Payment"));
        settle();
        // By now the request's reply has reached the host through the completed callback, before
        // any payment.
        auto request = chargeOf(completed);
        ASSERT_TRUE(request) << ui.screenText();

        // Straight after the request the customer has not paid: Verify says so again.
        EXPECT_TRUE(shows(kNotReceived)) << ui.screenText();
        // Verifying before the customer pays keeps the not-received message, shows no confirmation
        // and reports no error to the host.
        ASSERT_ACCEPTED(ui.tap("Verify Payment"));
        settle();
        EXPECT_TRUE(shows(kNotReceived)) << ui.screenText();
        EXPECT_FALSE(shows(kConfirmed));
        EXPECT_TRUE(errors.empty());

        // The customer pays with the helper that matches the chosen option, using the reference
        // from the request's reply.
        ASSERT_EQ(customerDoes(c.pays, request->referenceNumber.value_or(""))->status, 200);
        ASSERT_ACCEPTED(ui.tap("Verify Payment"));
        settle();
        EXPECT_TRUE(shows(kConfirmed)) << ui.screenText();
        EXPECT_FALSE(shows(kNotReceived));
        EXPECT_FALSE(shows("Scan this code"));  // nothing is left to scan
        EXPECT_REFUSED(ui.tap("Verify Payment"));

        // Done hands the host the paid status record through the success callback: status 200, the
        // request's reference and amount, and no QR image.
        ASSERT_ACCEPTED(ui.tap("Done"));
        settle();
        auto paid = chargeOf(successes);
        ASSERT_TRUE(paid);
        EXPECT_EQ(paid->statusCode, 200);
        EXPECT_EQ(paid->type, "PaymentStatusResponse");
        EXPECT_EQ(paid->referenceNumber, request->referenceNumber);
        EXPECT_EQ(paid->paymentAmount, request->paymentAmount);
        EXPECT_FALSE(paid->walletQr);
    }
}

}  // namespace
