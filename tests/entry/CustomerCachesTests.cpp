/*
 * Checks that the customer caches in LoyaltyInfo and ShippingInfo survive a relaunch only while
 * the merchant code and every customer identifier stay the same. Each case launches, fills the
 * caches as a finished checkout would, launches again from the host, and then checks whether all
 * six fields were emptied. The fixture dismisses whatever the host shows before each launch and
 * keeps every launch's callbacks alive. TearDown empties both singletons so that no test sees
 * another's values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "tests/entry/EntryFixture.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/CustomerInputViewController.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

struct Who {
    // The defaults form one customer, and each case changes a single field from here.
    std::optional<std::string> merchantCode = "M-1";
    std::optional<std::string> profileId = "p-1";
    std::optional<std::string> mobile = "01000000001";
    std::optional<std::string> email = "a@example.com";
};

// Passing false, as the second test does, makes the launch show the customer-input screen first.
std::shared_ptr<RazuzLaunchModel> modelFor(const Who& who, bool skipCustomerInput = true) {
    auto model = std::make_shared<RazuzLaunchModel>(
        std::make_shared<LaunchCustomerModel>("Name", who.email, who.mobile, who.profileId),
        std::make_shared<LaunchMerchantModel>(who.merchantCode, "ref", "key"), std::nullopt, std::nullopt);
    model->skipCustomerInput = skipCustomerInput;
    return model;
}

// What a checkout leaves behind for its customer.
void fillCaches() {
    auto& loyalty = LoyaltyInfo::shared();
    loyalty.customerInfo = CustomerLoyaltyInfo{};
    loyalty.loyaltyPoints = 120;
    loyalty.loyaltyPointsMonetary = 12;
    loyalty.voucher = std::make_shared<PromoCodeParams>("SAVE10", "105223", 50.0);
    loyalty.discountAmount = 10;
    ShippingInfo::shared().selectedCourier = std::make_shared<Courier>();
}

// Returns true only when all six fields that fillCaches sets are unset, so a partial clear reads
// as not cleared.
bool cachesEmpty() {
    const auto& loyalty = LoyaltyInfo::shared();
    return !loyalty.customerInfo && !loyalty.loyaltyPoints && !loyalty.loyaltyPointsMonetary && !loyalty.voucher &&
           !loyalty.discountAmount && !ShippingInfo::shared().selectedCourier;
}

class CustomerCaches : public EntryTest {
protected:
    void relaunch(std::shared_ptr<RazuzLaunchModel> model) {
        // Dismisses, without animation, whatever an earlier launch left on the host, so the new
        // launch presents from the host itself.
        if (auto shown = host->presentedViewController()) shown->dismiss(false);
        launches.emplace_back();
        launchCheckout(launches.back(), std::move(model));
    }
    // emplace_back on a list never moves earlier elements, so recorders handed to earlier launches
    // stay at their addresses.
    std::list<CheckoutCallbacks> launches;  // the launches' callbacks outlive them
    void TearDown() override {
        LoyaltyInfo::shared().resetCustomerState();
        ShippingInfo::shared().resetCustomerState();
        EntryTest::TearDown();
    }
};

}  // namespace

TEST_F(CustomerCaches, KeptForTheSameMerchantAndCustomerClearedForAnother) {
    auto with = [](std::function<void(Who&)> change) {
        Who who;
        change(who);
        return who;
    };
    struct Case {
        const char* name;
        Who first;
        Who second;
        bool cleared;
    };
    // The last case shows that an empty profile id and an absent one count as the same customer.
    const Case cases[] = {
        {"same merchant and customer", Who{}, Who{}, false},
        {"another merchant", Who{}, with([](Who& w) { w.merchantCode = "M-2"; }), true},
        {"another profile id", Who{}, with([](Who& w) { w.profileId = "p-2"; }), true},
        {"another mobile", Who{}, with([](Who& w) { w.mobile = "01000000002"; }), true},
        {"another e-mail", Who{}, with([](Who& w) { w.email = "b@example.com"; }), true},
        {"empty and absent profile id", with([](Who& w) { w.profileId = ""; }),
         with([](Who& w) { w.profileId = std::nullopt; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch(modelFor(c.first));
        fillCaches();
        relaunch(modelFor(c.second));
        EXPECT_EQ(cachesEmpty(), c.cleared);
    }

    relaunch(modelFor(Who{}));
    fillCaches();
    relaunch(nullptr);  // no launch model: an empty customer, no merchant
    EXPECT_TRUE(cachesEmpty());
}

TEST_F(CustomerCaches, ContactDetailsTypedOnTheCustomerInputScreenMakeANewOwner) {
    // Every customer field is empty, and passing false below makes the customer-input screen
    // appear.
    Who anonymous{"M-1", "", "", ""};
    relaunch(modelFor(anonymous, false));
    fillCaches();  // left by an earlier customer of this merchant's device
    auto input = presentedBy<CustomerInputViewController>(host);
    ASSERT_TRUE(input);
    continueAs(*input, "someone@example.com", "01000000009");
    ASSERT_TRUE(input->presentedViewController());
    // Typing contact details makes a new owner, so the caches filled before are emptied by the
    // time the next screen is shown.
    EXPECT_TRUE(cachesEmpty());

    // The next anonymous launch is someone else again.
    fillCaches();
    input->dismiss(false);
    // The owner now holds the typed details, which the anonymous model does not match, so this
    // relaunch empties the caches again.
    relaunch(modelFor(anonymous, false));
    EXPECT_TRUE(cachesEmpty());
}
