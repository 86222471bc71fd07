#pragma once
// A host screen, the fake platform and launch state for the card tests, and
// helpers that act on the card screens as a person would.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/CallbackRecorder.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/SharedStateFixture.h"
#include "tests/support/UIDriver.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/crypto/Sha256.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/services/CardInfo.h"
#include "zidedova/ui-kit/LaunchScreens.h"

namespace zidedova::test {

inline const std::string kCardTokenPath = "/zidedova-api/api/cards/cardToken";
inline const std::string kReturnURL = "https://zidedova.io/3d";

struct Counter {
    int count = 0;
    std::function<void()> block() {
        return [this] { ++count; };
    }
};

inline std::string upperHexDigest(const std::string& text) { return crypto::sha256Hex(text, true); }

// A saved-cards reply.
inline std::string cardsReply(const std::string& cardsJSON) {
    return R"({"statusCode":200,"cards":)" + cardsJSON + "}";
}

class CardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerComponentScenes();
        resetSharedState();
        RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
        setLaunchState(std::nullopt);
        host = std::make_shared<ui::ViewController>();
        ui.show(host);
    }

    void TearDown() override {
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
        resetSharedState();
    }

    // Merchant M1 with secure key "key-9", customer "Mona" with profile id C1.
    std::shared_ptr<RazuzLaunchModel> launchModel(std::optional<std::string> signature = std::nullopt) {
        auto customer = std::make_shared<LaunchCustomerModel>("Mona", "mona@example.com", "01000000000", "C1");
        customer->token = "bearer-1";
        return std::make_shared<RazuzLaunchModel>(customer, std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9"),
                                                  std::nullopt, std::move(signature));
    }

    void setLaunchState(std::optional<std::string> signature) {
        SDKInitializeModel::shared().configure(launchModel(std::move(signature)), false);
    }

    // Pumps until `done()`, then lets whatever was queued behind it run.
    void waitUntil(const std::function<bool()>& done) {
        ASSERT_TRUE(ui.pump().runUntil(done)) << "timed out";
        ui.drain();
    }

    // A checkout the host launches from a card launch's end callback: what
    // it found still shown when told, what the checkout told (it must outlive
    // the launch), what refused the launch at once (a failure to load later
    // is no refusal) and what opened.
    struct CheckoutFromCallback {
        std::vector<int64_t> heard, refused;
        std::shared_ptr<ui::ViewController> shownWhenTold, opened;
    };
    void launchCheckoutFrom(CheckoutFromCallback& launch) {
        launch.shownWhenTold = host->presentedViewController();
        auto hear = [&heard = launch.heard](std::shared_ptr<RazuzError> error) {
            heard.push_back(error ? error->errorCode.value_or(0) : 0);
        };
        FrameworkHelper::shared().launchAnonymousSDK(host, true, false, std::nullopt, nullptr, launchModel(),
                                                     server.baseURL(), "en-gb", "EGP", false, false, {}, hear, hear,
                                                     {}, {});
        launch.refused = launch.heard;
        launch.opened = host->presentedViewController();
    }
    // The card launch's `screen` had closed when the host heard, the checkout
    // opened from there; then the host closes it again.
    void expectCheckoutOpenedAfter(CheckoutFromCallback& launch, const std::string& screen) {
        EXPECT_FALSE(launch.shownWhenTold) << "the " << screen << " was still up when the host heard";
        EXPECT_EQ(launch.refused, std::vector<int64_t>{}) << "the checkout was refused";
        EXPECT_TRUE(std::dynamic_pointer_cast<PaymentDetailsScreen>(launch.opened)) << "the checkout did not open";
        launch.shownWhenTold.reset();
        launch.opened.reset();
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
    }

    size_t requestsTo(const std::string& method) const { return server.requestCount(method, kCardTokenPath); }

    RecordedRequest lastRequest() const {
        auto sent = server.requests();
        EXPECT_FALSE(sent.empty());
        return sent.empty() ? RecordedRequest{} : sent.back();
    }

    FakePlatformServer server;
    UIDriver ui;
    std::shared_ptr<ui::ViewController> host;
};

}  // namespace zidedova::test
