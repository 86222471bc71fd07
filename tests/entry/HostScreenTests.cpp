// The screens a host presents itself, opened through the public route: a
// person's session on each, and what reaches that presentation's callbacks
// (and nobody else's).

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/entry/EntryFixture.h"
#include "tests/support/FakePlatformServer.h"
#include "zidedova/entry/HostScreens.h"
#include "zidedova/platform/location/LocationManager.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/Localized.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// Path of the address endpoint on the fake server: GET returns the list, and DELETE with "/<id>"
// appended removes one entry, as the routes in the tests set up.
const std::string kAddresses = "/zidedova-api/api/customers/addresses";

// What one presentation hands to the host.
struct ScreenOutcomes {
    // One recorder per callback kind; each test reads count() and the delivered values in calls,
    // in arrival order, so calls[1] is the second delivery.
    Recorder<std::shared_ptr<RazuzError>> errors;
    Recorder<std::vector<std::shared_ptr<AddressList>>> lists;
    Recorder<std::shared_ptr<AddressList>> addresses;
    Recorder<VoucherSubmitionResponse> vouchers;
    // Wires each of the four callbacks to its recorder, so everything a presentation hands back to
    // the host is captured by this one object.
    HostScreenCallbacks callbacks() {
        HostScreenCallbacks c;
        c.onError = errors.block();
        c.onAddresses = lists.block();
        c.onAddress = addresses.block();
        c.onVoucher = vouchers.block();
        return c;
    }
    // Sums all four recorders, so a test can pin the exact number of callbacks and catch any extra
    // or stray one, such as a second error.
    size_t total() const { return errors.count() + lists.count() + addresses.count() + vouchers.count(); }
};

// Builds on EntryTest, which supplies the host screen, the ui driver and the checkout launch
// helpers used below.
class HostScreenRoute : public EntryTest {
protected:
    // The customer carries a token, and the address request must send it as a bearer Authorization
    // header, which the first test checks.
    std::shared_ptr<RazuzLaunchModel> customerModel() {
        auto customer = std::make_shared<LaunchCustomerModel>("Mona", "mona@example.com", "01001234567", "C1");
        customer->token = "tok-1";
        return std::make_shared<RazuzLaunchModel>(customer, std::make_shared<LaunchMerchantModel>("M1", "R1", "key"),
                                                  std::nullopt, std::nullopt);
    }

    // Opens the screen over the host without animation, using this fixture's server address,
    // language and currency. It returns the controller, or null when the screen is refused.
    std::shared_ptr<ui::ViewController> present(const HostScreen& screen, ScreenOutcomes& outcomes) {
        return presentScreen(host, screen, false, customerModel(), server.baseURL(), "en-gb", "EGP",
                             outcomes.callbacks());
    }

    // Pumps the UI loop until done holds, with a limit of 10, and fails the test if the limit
    // passes first. Draining afterwards lets pending UI work settle before the assertions run.
    void waitFor(const std::function<bool()>& done) {
        ASSERT_TRUE(ui.pump().runUntil(done, 10));
        ui.drain();
    }

    // Each test gets its own fake server, and its baseURL is the address every presentation
    // receives.
    FakePlatformServer server;
};

}  // namespace

TEST_F(HostScreenRoute, TheAddressBookReportsItsListsToThisPresentationOnly) {
    server.route("GET", kAddresses, FakeReply::json(200, R"([
        {"id":1,"isDefault":true,"receiverName":"Ali","address":"Cairo $#!$ Nasr City"},
        {"id":2,"receiverName":"Badr","address":"Giza $#!$ Dokki"}])"));
    server.route("DELETE", kAddresses + "/2", FakeReply::json(200, "{}"));

    // A checkout is launched and dismissed first so its callbacks exist, and the end of the test
    // can show they heard nothing from the address book.
    CheckoutCallbacks earlier;
    launchCheckout(earlier);
    presentedBy<ui::ViewController>(host)->dismiss(false);
    ui.drain();

    ScreenOutcomes outcomes;
    // Only this weak pointer outlives the block, so once the book is closed its expiry shows
    // nothing else keeps the screen alive.
    std::weak_ptr<ui::ViewController> weakBook;
    {
        auto book = present(HostScreens::addressBook, outcomes);
        ASSERT_TRUE(book);
        weakBook = book;
        EXPECT_EQ(ui.topViewController(), book);
    }
    // The first list delivery comes from the initial load: the two routed rows.
    waitFor([&] { return outcomes.lists.count() == 1; });
    EXPECT_EQ(outcomes.lists.calls[0].size(), 2u);
    EXPECT_TRUE(ui.findRow({"Badr"}).cell);
    // The request went to the presentation's server, for its customer.
    ASSERT_EQ(server.requestCount("GET", kAddresses), 1u);
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer tok-1");

    // There is one Remove button per row, so index 1 belongs to the second row, id 2, which
    // matches the routed DELETE.
    auto removeButtons = ui.findAll<ui::Button>("Remove");
    ASSERT_EQ(removeButtons.size(), 2u);
    ASSERT_ACCEPTED(ui.tap(removeButtons[1]));
    ASSERT_ACCEPTED(ui.tap("Remove"));  // the confirmation
    // After the deletion the book reports its list again, and this second delivery holds only the
    // row with id 1.
    waitFor([&] { return outcomes.lists.count() == 2; });
    ASSERT_EQ(outcomes.lists.calls[1].size(), 1u);
    EXPECT_EQ(outcomes.lists.calls[1][0]->id, 1);

    // The earlier checkout heard nothing of the address book.
    EXPECT_EQ(earlier.success.count(), 0u);
    EXPECT_EQ(earlier.error.count(), 0u);
    // Exactly two deliveries, the list from the load and the list after the removal, with no error
    // and no address or voucher.
    EXPECT_EQ(outcomes.total(), 2u);

    ASSERT_ACCEPTED(ui.tap("back"));
    ui.drain();
    // Going back released the screen.
    EXPECT_TRUE(weakBook.expired());

    // What a screen pushes into the framework's streams reaches neither this
    // closed presentation nor a later checkout launch, whose outcome has one owner.
    CheckoutCallbacks later;
    launchCheckout(later);
    // Injects an error straight into the shared launch stream. The later checkout and the closed
    // presentation must both ignore it.
    LaunchChannels::shared().error.onNext(std::make_shared<RazuzError>(114, "later", std::nullopt));
    ui.drain();
    EXPECT_EQ(later.error.count(), 0u);
    EXPECT_EQ(outcomes.total(), 2u);
    // Closes the later checkout so the host has nothing presented when the test ends.
    presentedBy<ui::ViewController>(host)->dismiss(false);
    ui.drain();
}

TEST_F(HostScreenRoute, TheNearbyAddressesHandTheChosenAddressBackAndClose) {
    server.route("GET", kAddresses, FakeReply::json(200, R"([
        {"id":1,"isDefault":true,"receiverName":"Ali","address":"Cairo $#!$ Nasr City"},
        {"id":2,"receiverName":"Badr","address":"Giza $#!$ Dokki"}])"));
    // A manual provider that is already authorized, so the nearby screen can load without asking
    // for location permission. It is installed globally and cleared at the end of the test.
    auto provider = std::make_shared<location::ManualLocationProvider>();
    provider->status = location::AuthorizationStatus::authorizedWhenInUse;
    location::LocationManager::setProvider(provider);

    ScreenOutcomes outcomes;
    std::weak_ptr<ui::ViewController> weakNearby = present(HostScreens::nearbyAddresses, outcomes);
    ASSERT_FALSE(weakNearby.expired());
    // Waits for the list and for the progress indicator to go away, so the rows are ready to tap.
    waitFor([&] { return outcomes.lists.count() == 1 && !ui.progressVisible(); });
    auto row = ui.findRow({"Badr"});
    // The second row shows exactly one button, the mark that selects it.
    auto marks = ui.visible<ui::Button>(row.cell);
    ASSERT_EQ(marks.size(), 1u);
    ASSERT_ACCEPTED(ui.tap(marks[0]));
    ASSERT_ACCEPTED(ui.tap("Continue"));
    // Continue hands back the marked address and closes the screen by itself, with no extra tap.
    // Afterwards the host is on top and the weak pointer has expired.
    waitFor([&] { return outcomes.addresses.count() == 1; });
    EXPECT_EQ(outcomes.addresses.calls[0]->id, 2);
    EXPECT_EQ(ui.topViewController(), host);
    EXPECT_TRUE(weakNearby.expired());
    // One list delivery from the load plus one chosen address.
    EXPECT_EQ(outcomes.total(), 2u);
    // Clears the global provider so later tests don't inherit it.
    location::LocationManager::setProvider(nullptr);
}

TEST_F(HostScreenRoute, TheDeliveryChooserShowsOverTheHostScreenAndHandsBackTheTappedAddress) {
    // These rows carry an area and a city instead of a plain address. The chooser titles each row
    // as area then city, which is how the row is found below.
    server.route("GET", kAddresses, FakeReply::json(200, R"([
        {"id":1,"receiverName":"Ali","area":{"namePrimaryLang":"Maadi","nameSecondaryLang":"Maadi"},"city":{"namePrimaryLang":"Cairo","nameSecondaryLang":"Cairo"}},
        {"id":2,"receiverName":"Badr","area":{"namePrimaryLang":"Dokki","nameSecondaryLang":"Dokki"},"city":{"namePrimaryLang":"Giza","nameSecondaryLang":"Giza"}}
    ])"));
    ScreenOutcomes outcomes;
    std::weak_ptr<ui::ViewController> weakChooser = present(HostScreens::deliveryLocation, outcomes);
    ASSERT_FALSE(weakChooser.expired());
    waitFor([&] { return ui.topViewController() == weakChooser.lock() && !ui.progressVisible(); });
    // findRow throws DriverError while the row is not there yet; the lambda turns that into false
    // so the wait keeps polling.
    waitFor([&] {
        try {
            return ui.findRow({"Dokki Giza"}).cell != nullptr;
        } catch (const ui::DriverError&) {
            return false;
        }
    });
    // The last visible button in the row is the one that hands its address back.
    auto buttons = ui.visible<ui::Button>(ui.findRow({"Dokki Giza"}).cell);
    ASSERT_FALSE(buttons.empty());
    ASSERT_ACCEPTED(ui.tap(buttons.back()));
    waitFor([&] { return outcomes.addresses.count() == 1; });
    EXPECT_EQ(outcomes.addresses.calls[0]->id, 2);
    EXPECT_EQ(outcomes.errors.count(), 0u);
    // Choosing an address does not close the chooser; the Close tap does. The loop then runs a
    // fixed 0.5 with a condition that never holds, so the dismissal can finish.
    ASSERT_ACCEPTED(ui.tap("Close"));
    ui.pump().runUntil([] { return false; }, 0.5);
    ui.drain();
    EXPECT_EQ(ui.topViewController(), host);
    EXPECT_TRUE(weakChooser.expired());
}

TEST_F(HostScreenRoute, AFailedLoadReachesTheErrorCallbackOnceAndTheToast) {
    // A 500 reply whose statusDescription becomes the error message the host and the toast both
    // see.
    server.route("GET", kAddresses, FakeReply::json(500, R"({"statusCode":500,"statusDescription":"Down"})"));
    ScreenOutcomes outcomes;
    ASSERT_TRUE(present(HostScreens::addressBook, outcomes));
    waitFor([&] { return outcomes.errors.count() == 1; });
    // Extra loop time after the first error, so a duplicate error delivery would show up in the
    // total.
    ui.pump().runUntil([] { return false; }, 0.1);
    ui.drain();
    EXPECT_EQ(outcomes.errors.calls[0]->message, "Down");
    EXPECT_EQ(ui.lastToast(), "Down");
    EXPECT_EQ(outcomes.total(), 1u);
}

TEST_F(HostScreenRoute, ABoughtVoucherReachesThePointsScreensPresentation) {
    // The wallet account has a balance of 900, against the voucher's loyaltyPointCost of 500 in
    // the program list below.
    auto info = nlohmann::ordered_json{
        {"customerName", "Mona"},
        {"walletAccounts",
         {{{"accountTypeCode", "LYA"}, {"accountId", "A7"}, {"balance", 900}, {"monetaryValue", "90"}}}}};
    server.route("GET", "/zidedova-api/api/customers/auth-data", FakeReply::json(200, info.dump()));
    server.route("GET", "/zidedova-api/api/merchant/promo/customer-points", FakeReply::json(200, "{}"));
    server.route("GET", "/zidedova-api/api/merchant/promo/customer-vouchers", FakeReply::json(200, "{}"));
    server.route("GET", "/zidedova-api/api/merchant/promo/program/vouchers", FakeReply::json(200, R"([
        {"id":11,"gift":{"giftType":"PURCHASE_VOUCHER","cashAmount":100,"loyaltyPointCost":500,"customerPrice":100},
         "loyaltyProgram":{"id":7}}])"));
    // Payment data for the buy reply; discountInfo.promoCode is the value the test later reads
    // from the delivered voucher.
    auto data = nlohmann::ordered_json{{"amount", 0},
                                       {"status", "PAID"},
                                       {"transactionCreationDate", 1709258700000},
                                       {"fcrn", "F1"},
                                       {"zidedOvamentId", "Z1"},
                                       {"bankPaymentId", "B1"},
                                       {"gatewayPaymentId", "G1"},
                                       {"customerProperties",
                                        {{"CUSTOMER_MOBILE", "01001234567"},
                                         {"CustRefNum", "C1"},
                                         {"ignoreBillExpirationCheck", "false"},
                                         {"TrxDate", "x"}}},
                                       {"gatewayPaymentDate", 0},
                                       {"extraBillInfo", ""},
                                       {"discountInfo", {{"promoCode", "SAVE15"}, {"discountAmount", 15}}}};
    auto reply = nlohmann::ordered_json{
        {"type", "VOUCHER"},           {"billTypeCode", 1}, {"shippingFees", 0}, {"cashOnDeliveryExtraFees", 0},
        {"pmtInfoValDataModel", data}, {"orderFees", 0},    {"statusCode", 200}, {"statusDescription", "OK"},
        {"basketPayment", false},      {"messagCode", "M"}, {"requestUID", "R"}, {"asyncReqUID", "A"}};
    server.route("POST", "/zidedova-api/api/merchant/promo/vouchers/buy", FakeReply::json(200, reply.dump()));

    ScreenOutcomes outcomes;
    ASSERT_TRUE(present(HostScreens::myPoints, outcomes));
    // Button titles come from Localized, so the test follows the current strings instead of fixed
    // text.
    const auto create = Localized::string("create_voucher"), buy = Localized::string("create_voucher_btn");
    waitFor([&] { return !ui.findAll<ui::Button>(create).empty() && !ui.progressVisible(); });
    ASSERT_ACCEPTED(ui.tap(create));
    waitFor([&] { return !ui.findAll<ui::Button>(buy).empty() && !ui.progressVisible(); });
    ASSERT_ACCEPTED(ui.tap(buy));
    waitFor([&] { return outcomes.vouchers.count() == 1; });
    // Gives a duplicate voucher delivery time to arrive before the total is checked.
    ui.pump().runUntil([] { return false; }, 0.1);
    ui.drain();
    EXPECT_EQ(outcomes.vouchers.calls[0].pmtInfoValDataModel.discountInfo.promoCode, "SAVE15");
    EXPECT_EQ(outcomes.total(), 1u);
}

TEST_F(HostScreenRoute, WhatCannotBeShownIsRefusedWithAReason) {
    // Each case is a label for the trace, the screen to request, and the error code its refusal
    // must carry.
    struct Case {
        const char* what;
        HostScreen screen;
        int64_t code;
    };
    // Unknown screens, and screens that only their own launches open, are refused with 204. The QR
    // code without its charge is refused with 203.
    for (const auto& c : {Case{"an unknown scene", HostScreen{"Address", "NoSuchViewController"}, 204},
                          // The component's other screens exist, but only their launches open them.
                          Case{"the checkout", HostScreen{"Merchant", "PaymentDetailsViewController"}, 204},
                          Case{"the receipt", HostScreen{"Merchant", "PaymentReceiptViewController"}, 204},
                          Case{"the card form", HostScreen{"CardDetails", "AddCardViewController"}, 204},
                          Case{"the QR code without its charge", HostScreens::qrCode, 203}}) {
        SCOPED_TRACE(c.what);
        ScreenOutcomes outcomes;
        EXPECT_FALSE(present(c.screen, outcomes));
        ASSERT_EQ(outcomes.errors.count(), 1u);
        EXPECT_EQ(outcomes.errors.calls[0]->errorCode, c.code);
        EXPECT_FALSE(host->presentedViewController());
        // The server is shared across all cases, so this cumulative check shows that no refused
        // case sent any request.
        EXPECT_TRUE(server.requests().empty());
    }
}
