#pragma once
// A host that launches the real checkout against the fake platform server,
// the host's callbacks recorded in the order they ran, and a person's actions
// on the checkout.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/FakePlatformServer.h"
#include "tests/support/ServerPaths.h"
#include "tests/support/UIDriver.h"
#include "zidedova/checkout/payment-details/InstallmentRows.h"
#include "zidedova/checkout/payment-details/PaymentDetailsViewController.h"
#include "zidedova/checkout/receipt/PaymentReceiptViewController.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"

namespace zidedova::test {

inline const std::string kReturn3DS = "https://zidedova.io/3d";

inline const char* kMethods =
    R"({"paymentMethods":[{"code":"DirIvUvado","name":"Reference number"},{"code":"PayUsingCC","name":"Card"},)"
    R"({"code":"MWALLET","name":"Wallet"}]})";
inline const char* kPaid = R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-1","paymentMethod":"CARD"})";

struct LaunchOptions {
    bool skipReceipt = true;
    bool allowVoucher = false;
    bool customerToken = false;  // a registered customer paying by saved card
    bool enable3Ds = false;
    bool beneficiaryWallet = false;  // launchAVL
    std::string language = "en-gb";
    std::string currency = "EGP";
    std::string baseURL;      // another platform's address; the fixture's server when empty
    bool untilLoaded = true;  // false: the launch returns with the checkout still loading
    bool withoutPreCompletion = false;  // a host that gives no pre-completion callback
};

// The host's callbacks, each counted, in the order they ran (all on the main thread).
struct HostCallbacks {
    std::vector<std::string> order;
    std::vector<std::shared_ptr<RazuzError>> errors;
    std::vector<std::any> completed;
    std::vector<std::any> successes;
    std::vector<std::shared_ptr<RazuzError>> preCompletionErrors;
    // The launch's completion, with the status it reported each time.
    std::vector<std::optional<RazuzSDKStatusCode>> completions;
    // Runs as each payment attempt is reported completed, when set.
    std::function<void()> whenCompleted;

    void record(const std::string& what) {
        EXPECT_TRUE(dispatch::MainQueue::main().isMainThread());
        order.push_back(what);
    }
};

inline std::shared_ptr<PaymentChargeResponse> chargeIn(const std::any& value) {
    auto reply = std::any_cast<std::shared_ptr<PaymentChargeResponse>>(&value);
    return reply ? *reply : nullptr;
}

inline std::shared_ptr<RazuzError> errorIn(const std::any& value) {
    auto error = std::any_cast<std::shared_ptr<RazuzError>>(&value);
    return error ? *error : nullptr;
}

class CheckoutScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        registerComponentScenes();
        server.route("GET", kMerchantPath, FakeReply::json(200, kMethods));
        // The platform's status of the order, until a test says it was paid.
        server.route("POST", kCheckPaymentPath,
                     FakeReply::json(404, R"({"statusCode":404,"code":"PAYMENT_NOT_FOUND","statusDescription":"No payment was made"})"));
        host = std::make_shared<ui::ViewController>();
        ui.show(host);
    }

    void TearDown() override {
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
        EXPECT_TRUE(checkout.expired()) << "the checkout was not freed";
        EXPECT_TRUE(rowBuilder.expired()) << "its controller was not freed";
        EXPECT_TRUE(viewModel.expired()) << "its view model was not freed";
        resetSharedState();
        // A test that drove the issuer's page by hand leaves the real engine to the next.
        ui::WebView::setDefaultEngineFactory({});
        ui.drain();
    }

    std::shared_ptr<RazuzLaunchModel> launchModel(const LaunchOptions& options) {
        auto customer = std::make_shared<LaunchCustomerModel>("Mona", "mona@example.com", "01000000000", "C1");
        if (options.customerToken) customer->token = "bearer-1";
        ChargeItemList items{std::make_shared<ChargeItemsParamsModel>("i1", "Shirt", 100, 2)};
        auto model = std::make_shared<RazuzLaunchModel>(
            customer, std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9"), items, std::nullopt,
            options.allowVoucher, options.customerToken ? std::optional<bool>(true) : std::optional<bool>(false));
        model->skipReceipt = options.skipReceipt;
        return model;
    }

    // The host launches the checkout; returns once the merchant's methods are shown.
    void launch(const LaunchOptions& options = {}, std::shared_ptr<RazuzLaunchModel> model = nullptr) {
        if (!model) model = launchModel(options);
        const std::string baseURL = options.baseURL.empty() ? server.baseURL() : options.baseURL;
        auto& helper = FrameworkHelper::shared();
        auto completion = [this](std::optional<RazuzSDKStatusCode> status) { callbacks.completions.push_back(status); };
        std::function<void(std::shared_ptr<RazuzError>)> preCompletion;
        if (!options.withoutPreCompletion)
            preCompletion = [this](std::shared_ptr<RazuzError> error) { callbacks.preCompletionErrors.push_back(error); };
        auto error = [this](std::shared_ptr<RazuzError> error) {
            callbacks.record("error");
            callbacks.errors.push_back(error);
        };
        auto completed = [this](std::any value) {
            callbacks.record("paymentCompleted");
            callbacks.completed.push_back(value);
            if (callbacks.whenCompleted) callbacks.whenCompleted();
        };
        auto success = [this](std::any value) {
            callbacks.record("success");
            callbacks.successes.push_back(value);
        };
        if (options.beneficiaryWallet) {
            helper.launchAVL(host, true, false, std::nullopt, nullptr, model, baseURL, options.language,
                             options.currency, options.enable3Ds, completion, preCompletion, error, completed, success);
        } else {
            helper.launchAnonymousSDK(host, true, false, std::nullopt, nullptr, model, baseURL, options.language,
                                      options.currency, options.enable3Ds, false, completion, preCompletion, error,
                                      completed, success);
        }
        auto screen = std::dynamic_pointer_cast<PaymentDetailsViewController>(host->presentedViewController());
        ASSERT_TRUE(screen) << "the checkout is not shown";
        checkout = screen;
        auto& controller = screen->controller();
        rowBuilder = std::static_pointer_cast<PaymentDetailsController>(controller.shared_from_this());
        viewModel = controller.viewModel;
        if (options.untilLoaded) waitForServer();
    }

    std::shared_ptr<PaymentDetailsViewController> screen() const { return checkout.lock(); }

    // Pumps until the overlay is gone and nothing waits on the server.
    void waitForServer() {
        ui.drain();
        for (int round = 0; round < 10 && ui::ProgressHUD::isVisible(); ++round) {
            ASSERT_TRUE(ui.pump().runUntil([] { return !ui::ProgressHUD::isVisible(); })) << "still loading";
            ui.drain();
        }
    }

    // Lets the status check's pauses pass, 3 s at a time on the queue's
    // clock, until the checkout waits on nothing.
    void settleThroughPauses() {
        ui.drain();
        auto waiting = [this] {
            auto model = viewModel.lock();
            return ui::ProgressHUD::isVisible() || (model && model->isChargeInFlight());
        };
        for (int turn = 0; turn < 20 && waiting(); ++turn) {
            const size_t asked = server.requestCount("POST", kCheckPaymentPath);
            ui.advance(3);
            ui.pump().runUntil(
                [&] { return !waiting() || server.requestCount("POST", kCheckPaymentPath) > asked; }, 5);
            ui.pump().runUntil([] { return false; }, 0.1);
        }
        settleAfterStatusCheck();
    }

    // Lets a second pass and pumps until the checkout waits on nothing, the
    // platform's status of the order included, and a second more.
    void settleAfterStatusCheck() {
        ui.advance(1);
        waitForServer();
        ui.advance(1);
        ui.drain();
    }

    // Taps the payment method shown as `name`.
    void chooseMethod(const std::string& name) {
        auto row = ui.findRow({name});
        ASSERT_TRUE(row.cell) << name;
        EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("selectPaymentMethod", row.cell)));
    }

    // Picks the one saved card in the chooser, then closes the chooser.
    void pickSavedCard() {
        EXPECT_ACCEPTED(ui.tap(ui.byId<ui::Button>("select_card")));
        waitForServer();
        auto chooser = screen() ? screen()->chooseCardView : nullptr;
        ASSERT_TRUE(chooser);
        EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close", chooser)));
        ui.advance(1);
        waitForServer();
        EXPECT_FALSE(screen()->chooseCardView);
    }

    // The tiles of the saved card's installment plans; null when none are shown.
    std::shared_ptr<ui::CollectionView> installmentTiles() {
        for (const auto& cell : ui.cells(*ui.table()))
            if (auto strip = std::dynamic_pointer_cast<InstallmentsTableViewCell>(cell)) return strip->collectionView.lock();
        return nullptr;
    }

    // The card form, from the chooser's Add New Card, filled and sent.
    void addCardFromTheChooser() {
        ASSERT_TRUE(screen()->chooseCardView);
        EXPECT_ACCEPTED(ui.tap("Add New Card"));
        ui.advance(1);
        ui.drain();
        EXPECT_ACCEPTED(ui.type("Card Number", "4111111111111111"));
        EXPECT_ACCEPTED(ui.type("MM/YY", "0427"));
        EXPECT_ACCEPTED(ui.type("CVV", "123"));
        EXPECT_ACCEPTED(ui.type("Confirm CVV", "123"));
        EXPECT_ACCEPTED(ui.tap(ui.byId<ui::Button>("terms")));
        EXPECT_ACCEPTED(ui.tap("Add Card"));
        waitForServer();
    }

    void typeCard(const std::string& number = "4111111111111111", const std::string& expiry = "1230",
                  const std::string& cvv = "123") {
        EXPECT_ACCEPTED(ui.type("Card number", number));
        EXPECT_ACCEPTED(ui.type("MM/YY", expiry));
        EXPECT_ACCEPTED(ui.type("CVV", cvv));
    }

    void confirm() {
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        waitForServer();
    }

    // Types a card and confirms; the platform asks for 3-D Secure and its page comes up.
    std::shared_ptr<ManualWebEngine> payIntoIssuersPage(const LaunchOptions& options = {.skipReceipt = false,
                                                                                        .enable3Ds = true}) {
        auto engine = std::make_shared<ManualWebEngine>();
        ui::WebView::setDefaultEngineFactory([engine] { return engine; });
        server.route("POST", kChargePath,
                     FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","nextAction":{"redirectUrl":")" + server.baseURL() +
                                              R"(issuer"}})"));
        launch(options);
        typeCard();
        confirm();
        EXPECT_TRUE(ui.webView()) << ui.screenText();
        return engine;
    }

    bool receiptShown() const {
        return std::dynamic_pointer_cast<PaymentReceiptViewController>(ui.topViewController()) != nullptr;
    }

    std::vector<RecordedRequest> sent(const std::string& method, const std::string& path) const {
        std::vector<RecordedRequest> found;
        for (const auto& r : server.requests())
            if (r.method == method && r.path == path) found.push_back(r);
        return found;
    }

    bool checkoutShown() const {
        auto shown = checkout.lock();
        return shown && shown->presentingViewController();
    }

    FakePlatformServer server;
    UIDriver ui;
    std::shared_ptr<ui::ViewController> host;
    std::weak_ptr<PaymentDetailsViewController> checkout;
    std::weak_ptr<PaymentDetailsController> rowBuilder;
    std::weak_ptr<PaymentDetailsViewModel> viewModel;
    HostCallbacks callbacks;
};

}  // namespace zidedova::test
