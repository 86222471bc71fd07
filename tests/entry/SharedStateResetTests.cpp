#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "tests/entry/EntryFixture.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/location/MapsServiceSettings.h"
#include "zidedova/platform/ui/KeyboardManager.h"
#include "zidedova/platform/ui/Pasteboard.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/records/addresses/Courier.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/records/requests/PromoCodeParams.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/LaunchOutcome.h"
#include "zidedova/ui-kit/ThemeManager.h"
#include "zidedova/ui-kit/ThemeStyle.h"
#include "zidedova/ui-kit/Toast.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

using SharedStateReset = EntryTest;

// Only the process-wide reset puts the entry object back: a host that could
// call it with a checkout up would leave that launch without its end.
template <class Entry>
concept ResetByAnyone = requires(Entry& entry) { entry.reset(); };
static_assert(!ResetByAnyone<FrameworkHelper>);

// Nor can a host reach a step of a launch, or what its screens share with it:
// with a checkout open, either would let it charge another order, rebind the
// open launch's callbacks or report an outcome of its own.
template <class Entry>
concept StepsReachable = requires(Entry& entry) { entry.prepareHostScreen(nullptr, nullptr, false, {}, {}, {}); } ||
                         requires(Entry& entry) { entry.launchPaymentDetails(false, {}, {}, {}, {}, {}); } ||
                         requires(Entry& entry) { entry.disposeBag; } || requires(Entry& entry) { entry.error; } ||
                         requires(Entry& entry) { entry.success; } || requires(Entry& entry) { entry.paymentCompleted; } ||
                         requires(Entry& entry) { entry.baseController; } ||
                         requires(Entry& entry) { entry.openedScreen; } ||
                         requires(Entry& entry) { entry.navigationController; } ||
                         requires(Entry& entry) { entry.successCardBlock; };
static_assert(!StepsReachable<FrameworkHelper>);

// Every process-wide object changed the way a launch, a host or a test would, then one reset.
TEST_F(SharedStateReset, OneCallPutsEveryProcessWideObjectBack) {
    CheckoutCallbacks callbacks;
    launchCheckout(callbacks);
    auto checkout = presentedBy<ui::ViewController>(host);
    ASSERT_TRUE(checkout);
    // Kept as the checkout keeps its launch's outcome.
    auto outcome = LaunchOutcome::open();
    ASSERT_TRUE(outcome);
    // A host screen's binding to the entry's streams.
    LaunchChannels::shared().disposeBag.insert(
        LaunchChannels::shared().error.subscribe([](const std::shared_ptr<RazuzError>&) {}));
    ASSERT_TRUE(LaunchChannels::shared().error.hasObservers());
    replaceWithPlainController("Merchant", "CustomerInputViewController");

    auto& state = SDKInitializeModel::shared();
    state.merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9");
    state.customer = std::make_shared<LaunchCustomerModel>("n", "e", "m", "C1");
    state.skipReceipt = false;
    state.signature = "SIG";
    auto& configuration = RazuzSDKConfigurationManager::shared();
    configuration.serverAddress = "http://h/";
    configuration.configurationsDictionary["k"] = std::any(1);
    configuration.enable3Ds = true;
    LoyaltyInfo::shared().voucher = std::make_shared<PromoCodeParams>("save10", "105223", 200);
    LoyaltyInfo::shared().discountAmount = 5;
    ShippingInfo::shared().selectedCourier = std::make_shared<Courier>();
    ThemeManager::shared().themeStyle = std::make_shared<ThemeStyle>(
        ui::Color(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    ToastManager::shared().duration = 9;
    ToastManager::shared().isQueueEnabled = true;
    ui::KeyboardManager::shared().enable = true;
    ui::Pasteboard::general().setString("4111");
    ui::ProgressHUD::show("wait");
    location::MapsServiceSettings::shared().key = "maps-key";
    BaseApiManager::setRequestTimeout(5);

    resetSharedState();

    EXPECT_EQ(SDKInitializeModel::shared().toJson(), SDKInitializeModel().toJson());
    EXPECT_FALSE(state.merchant);
    EXPECT_FALSE(state.customer);
    EXPECT_TRUE(configuration.configurationsDictionary.empty());
    EXPECT_FALSE(configuration.serverAddress);
    EXPECT_FALSE(configuration.enable3Ds);
    EXPECT_FALSE(LoyaltyInfo::shared().voucher);
    EXPECT_FALSE(LoyaltyInfo::shared().discountAmount);
    EXPECT_FALSE(ShippingInfo::shared().selectedCourier);
    EXPECT_FALSE(ThemeManager::shared().themeStyle);
    EXPECT_EQ(ToastManager::shared().duration, 3.0);
    EXPECT_FALSE(ToastManager::shared().isQueueEnabled);
    EXPECT_FALSE(ui::KeyboardManager::shared().enable);
    EXPECT_FALSE(ui::Pasteboard::general().string());
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_TRUE(location::MapsServiceSettings::shared().key.empty());
    EXPECT_EQ(BaseApiManager::requestTimeout(), 300);
    // The entry object keeps no subscription, screen or callback of the launch.
    EXPECT_FALSE(LaunchChannels::shared().error.hasObservers());
    EXPECT_FALSE(LaunchChannels::shared().success.hasObservers());
    EXPECT_FALSE(LaunchChannels::shared().paymentCompleted.hasObservers());
    EXPECT_TRUE(LaunchChannels::shared().baseController.expired());
    EXPECT_FALSE(LaunchChannels::shared().successCardBlock);
    EXPECT_FALSE(LaunchChannels::shared().errorCardBlock);
    // The component's own screen is back in place of the one that replaced it.
    auto input = ui::Storyboard("Merchant").instantiateViewController("CustomerInputViewController");
    EXPECT_TRUE(std::dynamic_pointer_cast<CustomerInputViewController>(input));
    // No launch is open, and the one that was tells its host nothing, even once its checkout closes.
    EXPECT_FALSE(LaunchOutcome::open());
    checkout->dismiss(false);
    checkout.reset();
    ui.drain();
    EXPECT_EQ(callbacks.total(), 1u);  // the completion, before the reset
}

TEST(SharedStateRegistryTest, ARegistrationUnderTheSameNameReplacesTheEarlierOne) {
    int first = 0, second = 0;
    SharedStateRegistry::add("test.counter", [&] { first++; });
    SharedStateRegistry::add("test.counter", [&] { second++; });
    resetSharedState();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    SharedStateRegistry::add("test.counter", nullptr);
    resetSharedState();
    EXPECT_EQ(second, 1);
}

// The host owns its screen: the component does not keep it alive after the host lets it go.
TEST_F(SharedStateReset, TheEntryObjectHoldsTheHostsScreenWeakly) {
    auto other = std::make_shared<ui::ViewController>();
    std::weak_ptr<ui::ViewController> weakOther = other;
    host->present(other, false);  // a screen of the host's own, on screen
    CardCallbacks callbacks;
    FrameworkHelper::shared().launchCardManager(other, nullptr, "http://127.0.0.1:1/", "en-gb", "EGP", false,
                                                callbacks.error.block(), nullptr, callbacks.dismiss());
    EXPECT_EQ(LaunchChannels::shared().baseController.lock(), other);
    host->dismiss(false);
    other.reset();
    ui.drain();
    EXPECT_TRUE(weakOther.expired());
    EXPECT_TRUE(LaunchChannels::shared().baseController.expired());
}

}  // namespace
