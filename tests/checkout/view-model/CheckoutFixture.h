#pragma once
// A checkout view model driven as the payment-details screen drives it,
// against the fake platform server, with every outcome it publishes (and what
// the host hears) written into one log in the order it happened.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/FakePlatformServer.h"
#include "tests/support/ServerPaths.h"
#include "tests/support/SharedStateFixture.h"
#include "tests/support/UIDriver.h"
#include "zidedova/checkout/payment-details/CreditCardTableCellViewModel.h"
#include "zidedova/checkout/payment-details/PaymentDetailsViewModel.h"
#include "zidedova/ui-kit/LaunchOutcome.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/services/InstallmentPlansInfo.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/TextInputTableViewCell.h"

namespace zidedova::test {

inline const char* const kChargeOK = R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-9"})";

// The screen's side of the prompt: records what was asked and, when given an
// answer, stores it as the screen does and confirms again.
class FakePresenter : public PaymentInputPresenter {
public:
    void showAlert(const std::string& paymentMethodCode) override {
        asked.push_back(paymentMethodCode);
        if (answer) answer(paymentMethodCode);
    }
    std::vector<std::string> asked;
    std::function<void(const std::string&)> answer;
};

inline std::shared_ptr<PaymentMethods> method(const std::string& code) {
    auto m = std::make_shared<PaymentMethods>();
    m->code = code;
    return m;
}

inline SavedCard savedCard(const std::string& brand = "Visa") {
    SavedCard card;
    card.brand = brand;
    card.lastFourDigits = "4242";
    card.token = "card-token-1";
    return card;
}

class CheckoutTest : public SharedStateTest {
public:
    void SetUp() override {
        SharedStateTest::SetUp();
        RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
        RazuzSDKConfigurationManager::shared().setStatusCheckBound(6);
        driver.show(std::make_shared<ui::ViewController>());
        auto& state = SDKInitializeModel::shared();
        state.merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9");
        state.customer = std::make_shared<LaunchCustomerModel>("Mona", "m@x.io", "01000000000", "C1");
        state.chargeItems = ChargeItemList{std::make_shared<ChargeItemsParamsModel>("i1", "Shirt", 100, 2)};
        makeViewModel();
    }

    void TearDown() override {
        for (auto& d : subscriptions) d.dispose();
        subscriptions.clear();
        std::weak_ptr<PaymentDetailsViewModel> weak = vm;
        vm.reset();
        checkoutOpen.reset();
        driver.drain();
        EXPECT_TRUE(weak.expired());
        SharedStateTest::TearDown();
    }

    // A new view model with every outcome logged, as the screen binds them.
    void makeViewModel() {
        for (auto& d : subscriptions) d.dispose();
        subscriptions.clear();
        vm = PaymentDetailsViewModel::create();
        auto logOn = [this](rx::PublishSubject<PaymentDetailsViewModel::ChargeReply>& subject, std::string name) {
            subscriptions.push_back(subject.subscribe([this, name](const auto&) { log.push_back(name); }));
        };
        logOn(vm->payByRefNumberResponse, "refNumber");
        logOn(vm->payBySelectedCardResponse, "card");
        logOn(vm->payByR2PResponse, "r2p");
        logOn(vm->payUsingQRCodeResponse, "qr");
        logOn(vm->payByValUResponse, "valu");
        logOn(vm->payByLoyaltyResponse, "loyalty");
        subscriptions.push_back(
            vm->error.subscribe([this](const auto& e) { log.push_back("error:" + e->message.value_or("")); }));
        subscriptions.push_back(vm->lookupError.subscribe(
            [this](const auto& f) { log.push_back("lookupError:" + f.error->message.value_or("")); }));
        subscriptions.push_back(
            vm->loadError.subscribe([this](const auto& e) { log.push_back("loadError:" + e->message.value_or("")); }));
        subscriptions.push_back(vm->promoCodeResponse.subscribe([this](const auto&) { log.push_back("coupon"); }));
        // The launch's outcome, whose host logs each attempt; a checkout holds it open.
        LaunchOutcome::HostCallbacks host;
        host.paymentCompleted = [this](const std::any& value) {
            auto error = std::any_cast<std::shared_ptr<RazuzError>>(&value);
            log.push_back(error ? "host:" + (*error)->message.value_or("") : "host");
        };
        vm->outcome = LaunchOutcome::detached(host);
        checkoutOpen = vm->outcome->hold(LaunchOutcome::Screen::checkout);
    }

    void confirm(std::shared_ptr<CreditCardTableCellViewModel> cardRow = nullptr) {
        vm->confirmPayment(mobileRow, valuRow, vm->cvvForSelectedCard, vm->otpForValUPayment, cardRow, presenter);
    }

    // Pumps until no charge or request of the view model is waiting, then
    // once more so that a second outcome would show.
    void settle() {
        auto idle = [&] { return !vm->isChargeInFlight() && !vm->isLoading.value(); };
        // A status check that hears "not yet" asks again after a pause on the queue's clock.
        for (int turn = 0; turn < 10 && !driver.pump().runUntil(idle, 1); ++turn) driver.advance(3);
        ASSERT_TRUE(idle());
        driver.drain();
    }

    void replyToCharges(int status, const std::string& body) {
        server.route("POST", kChargePath, FakeReply::json(status, body));
    }

    std::vector<RecordedRequest> charges() const {
        std::vector<RecordedRequest> found;
        for (const auto& r : server.requests())
            if (r.path == kChargePath) found.push_back(r);
        return found;
    }

    // What kind of charge a body is: its method, and how the card travels.
    static std::string kind(const nlohmann::ordered_json& body) {
        std::string k = body.value("paymentMethod", "");
        if (body.contains("cardToken")) k += "/token";
        if (body.contains("cardNumber")) k += "/number";
        if (body.contains("debitMobileWalletNo")) k += "/wallet";
        if (body.contains("valUBillData") && body["valUBillData"].contains("otpValue")) k += "/otp";
        return k;
    }

    UIDriver driver;
    FakePlatformServer server;
    std::shared_ptr<PaymentDetailsViewModel> vm;
    std::shared_ptr<FakePresenter> presenter = std::make_shared<FakePresenter>();
    std::shared_ptr<TextInputCellViewModel> mobileRow;
    std::shared_ptr<TextInputCellViewModel> valuRow;
    std::vector<std::string> log;
    std::vector<rx::Disposable> subscriptions;
    // Stands for the open checkout screen the view model belongs to.
    std::shared_ptr<void> checkoutOpen;
};

inline std::shared_ptr<TextInputCellViewModel> inputRow(std::optional<std::string> value) {
    return std::make_shared<TextInputCellViewModel>(std::nullopt, std::move(value), std::any(), std::nullopt,
                                                    std::nullopt, std::nullopt, std::nullopt);
}

}  // namespace zidedova::test
