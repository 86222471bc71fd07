// The bank plans belong to one merchant and customer: a launch for another
// forgets them, a launch for the same keeps them.

#include <list>

#include "tests/entry/EntryFixture.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/services/InstallmentPlansInfo.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// Builds a launch in which only the merchant code varies; the customer details are the same every
// time.
std::shared_ptr<RazuzLaunchModel> launchFor(const std::string& merchantCode) {
    auto model = std::make_shared<RazuzLaunchModel>(
        std::make_shared<LaunchCustomerModel>("Name", "a@example.com", "01000000001", "p-1"),
        std::make_shared<LaunchMerchantModel>(merchantCode, "ref", "key"), std::nullopt, std::nullopt);
    model->skipCustomerInput = true;
    return model;
}

class PlansOwner : public EntryTest {
protected:
    void relaunch(std::shared_ptr<RazuzLaunchModel> model) {
        // Closes whatever checkout is on screen, without animation, before the next launch.
        if (auto shown = host->presentedViewController()) shown->dismiss(false);
        launches.emplace_back();
        launchCheckout(launches.back(), std::move(model));
    }
    // A list never moves its elements on emplace_back, so each earlier launch's callbacks stay at
    // the same address while later ones are added.
    std::list<CheckoutCallbacks> launches;
};

TEST_F(PlansOwner, AnotherMerchantsLaunchForgetsThePlans) {
    relaunch(launchFor("M-1"));
    // Places a one-entry plan list on the shared record after the first launch for M-1.
    InstallmentPlansInfo::shared().plansData = std::vector<InstallmentPlansData>(1);
    relaunch(launchFor("M-1"));
    EXPECT_TRUE(InstallmentPlansInfo::shared().plansData);
    relaunch(launchFor("M-2"));
    // A launch for merchant M-2 clears the plans, where the repeat launch for M-1 left them in
    // place.
    EXPECT_FALSE(InstallmentPlansInfo::shared().plansData);
}

}  // namespace
