// Launches with a missing host screen or a server address the component must
// not talk to: each ends with one error through the host's error callback,
// shows nothing, sends nothing and leaves the settings as they were.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/entry/EntryFixture.h"
#include "tests/support/FakePlatformServer.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/entry/HostScreens.h"
#include "zidedova/entry/LaunchChecks.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

struct BadInput {
    const char* what;
    bool withHost;
    std::optional<std::string> address;
    int64_t code;
};

const BadInput kBadInputs[] = {
    {"no host screen", false, "http://127.0.0.1:1/", 204},
    {"no address at all", true, std::nullopt, 203},
    {"empty address", true, "", 203},
    {"a file address", true, "file:///etc/", 203},
    {"an ftp address", true, "ftp://example.com/", 203},
    {"no scheme", true, "example.com/", 203},
    {"a relative path", true, "new/", 203},
    {"spaces", true, "http://exa mple.com/", 203},
    {"CR LF", true, "http://example.com/\r\nX-Injected: 1", 203},
    {"no host", true, "https:///path/", 203},
    {"user information", true, "https://pay.example.com@elsewhere.example/", 203},
};

}  // namespace

using LaunchInputs = EntryTest;

TEST(LaunchChecks, AcceptsOnlyAbsoluteHttpAddressesWithAHost) {
    for (const char* good : {"http://127.0.0.1:8080/", "https://pay.example.com", "HTTPS://Pay.Example.com/api/",
                             "http://[::1]:9/", "https://pay.example.com/?x=1"})
        EXPECT_TRUE(isUsableServerAddress(good)) << good;
    for (const auto& bad : kBadInputs) {
        if (!bad.address || !bad.withHost) continue;  // the screen case has a fine address
        EXPECT_FALSE(isUsableServerAddress(*bad.address)) << bad.what;
    }
    EXPECT_FALSE(isUsableServerAddress("http://[::1/"));
    EXPECT_FALSE(isUsableServerAddress("http://h\t/"));
}

TEST_F(LaunchInputs, EveryLaunchEndsWithOneErrorAndShowsAndChangesNothing) {
    auto& configuration = RazuzSDKConfigurationManager::shared();
    auto& helper = FrameworkHelper::shared();
    for (const auto& input : kBadInputs) {
        SCOPED_TRACE(input.what);
        configuration.serverAddress = "https://before.example/";
        configuration.appLanguage = "before";
        auto on = input.withHost ? host : nullptr;

        CheckoutCallbacks checkout, wallet;
        helper.launchAnonymousSDK(on, true, false, std::nullopt, nullptr, nullptr, input.address, "en-gb", "EGP", true,
                                  false, checkout.completion.block(), checkout.preCompletion.block(),
                                  checkout.error.block(), checkout.paymentCompleted.block(), checkout.success.block());
        helper.launchAVL(on, true, false, std::nullopt, nullptr, nullptr, input.address, "en-gb", "EGP", true,
                         wallet.completion.block(), wallet.preCompletion.block(), wallet.error.block(),
                         wallet.paymentCompleted.block(), wallet.success.block());
        CardCallbacks tokenizer, manager;
        helper.launchCardTokenizer(on, nullptr, input.address, "en-gb", "EGP", true, tokenizer.error.block(),
                                   tokenizer.addedCard.block(), tokenizer.dismiss());
        helper.launchCardManager(on, nullptr, input.address, "en-gb", "EGP", true, manager.error.block(),
                                 manager.addedCard.block(), manager.dismiss());
        Recorder<std::shared_ptr<RazuzError>> screenErrors;
        HostScreenCallbacks route;
        route.onError = screenErrors.block();
        EXPECT_FALSE(presentScreen(on, HostScreens::addressBook, false, nullptr, input.address, "en-gb", "EGP", route));
        ui.drain();

        for (auto* callbacks : {&checkout, &wallet}) {
            ASSERT_EQ(callbacks->preCompletion.count(), 1u);
            EXPECT_EQ(callbacks->preCompletion.calls[0]->errorCode, input.code);
            EXPECT_EQ(callbacks->total(), 1u);  // never the success completion
        }
        for (auto* errors : {&tokenizer.error, &manager.error, &screenErrors}) {
            ASSERT_EQ(errors->count(), 1u);
            EXPECT_EQ(errors->calls[0]->errorCode, input.code);
            EXPECT_FALSE(errors->calls[0]->message.value_or("").empty());
        }
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_EQ(configuration.serverAddress, "https://before.example/");
        EXPECT_EQ(configuration.appLanguage, "before");
    }
}

TEST_F(LaunchInputs, ACheckoutWithoutAPreCompletionHandlerHearsItThroughItsErrorCallback) {
    CheckoutCallbacks checkout;
    FrameworkHelper::shared().launchAnonymousSDK(nullptr, true, false, std::nullopt, nullptr, nullptr,
                                                 "http://127.0.0.1:1/", "en-gb", "EGP", true, false,
                                                 checkout.completion.block(), {}, checkout.error.block(),
                                                 checkout.paymentCompleted.block(), checkout.success.block());
    ASSERT_EQ(checkout.error.count(), 1u);
    EXPECT_EQ(checkout.error.calls[0]->errorCode, 204);
    EXPECT_EQ(checkout.total(), 1u);
}

TEST_F(LaunchInputs, AStatusCheckSendsNothingToAnAddressThatIsNotThePlatforms) {
    FakePlatformServer server;
    auto port = std::to_string(server.port());
    for (const std::string& address : std::vector<std::string>{"file:///tmp/", "http://127.0.0.1:" + port + "/\r\n",
                                                               "ftp://127.0.0.1:" + port + "/"}) {
        SCOPED_TRACE(address);
        RazuzSDKConfigurationManager::shared().serverAddress = address;
        Recorder<std::shared_ptr<RazuzError>> errors;
        Recorder<std::any> results;
        FrameworkHelper::shared().checkPaymentStatus(std::make_shared<LaunchMerchantModel>("M", "R", "K"), "ORD-1",
                                                     errors.block(), results.block());
        ui.drain();
        ASSERT_EQ(errors.count(), 1u);
        EXPECT_EQ(errors.calls[0]->errorCode, 203);
        EXPECT_EQ(results.count(), 0u);
    }
    EXPECT_TRUE(server.requests().empty());
}
