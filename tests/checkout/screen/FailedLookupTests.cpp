// A request that fails while nothing has been charged (the bank plans on
// picking a saved card, the couriers, the customer's points, the saved-cards
// list, a coupon check, a card added from the chooser, and before the
// checkout the address form's map lookup) keeps the screen: the person is
// told what failed and how to go on, and goes on; the host hears only of the
// one payment that follows, once.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/entry/HostScreens.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/location/LocationManager.h"
#include "zidedova/platform/location/MapsServiceSettings.h"
#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/records/addresses/ShippingInfo.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// HTML body for the 503 case; it is not JSON either, so the failure cannot pass as a parse.
const char* kUnavailable = "<html><body>Service Unavailable</body></html>";
// The default saved-cards list every case starts with: one card, token tok-4242.
const char* kSavedCard =
    R"({"statusCode":200,"cards":[{"brand":"Visa","lastFourDigits":"4242","token":"tok-4242"}]})";
// The list once the platform has kept the card whose reply was cut.
const char* kSavedCardsWithAdded =
    R"({"statusCode":200,"cards":[{"brand":"Visa","lastFourDigits":"4242","token":"tok-4242"},)"
    R"({"brand":"Visa Card","lastFourDigits":"1111","token":"tok-1111"}]})";
// Reply to adding a card. Unlike the list replies, "cards" here is a single object, not an array.
const char* kAddedCard =
    R"({"statusCode":200,"cards":{"brand":"Visa Card","lastFourDigits":"1111","token":"tok-1111"}})";
// Geocoding reply whose level-one administrative area is the name the governorates route returns
// for CAI. It serves both as the body that gets cut off and as the reply that succeeds on retry.
const char* kGeocodedCairo =
    R"({"results":[{"address_components":[{"long_name":"Cairo","types":["administrative_area_level_1"]}]}]})";

// Selects which request a case breaks. `addedCard` and `addedCardKept` fail the same POST and
// differ only in whether the later cards list includes the new card.
enum class Failing { bankPlans, couriers, points, savedCards, coupon, addedCard, addedCardKept, mapLookup };

// How the request fails.
enum class Trigger {
    unavailable,  // a 503 with an HTML page
    cutReply,     // the reply (a good one) cut off on its way
    notJSON,      // a 200 whose body is not JSON
};

// Turns a trigger into a reply. `goodBody` is used only for `cutReply`, so a cut reply carries a
// body that would parse if it arrived whole. The final `return {}` is reached only for a value
// outside the enum.
FakeReply failing(Trigger trigger, const std::string& goodBody) {
    switch (trigger) {
    case Trigger::unavailable:
        return FakeReply::json(503, kUnavailable);
    case Trigger::cutReply: {
        auto reply = FakeReply::json(200, goodBody);
        reply.dropConnection = true;
        return reply;
    }
    case Trigger::notJSON:
        // Status 200 with a non-JSON body, so only parsing can reveal the failure.
        return FakeReply::text(200, "<html><body>Welcome</body></html>");
    }
    return {};
}

struct LookupCase {
    const char* name;
    Failing failing;
    Trigger trigger;
    // Matched by `told` against toasts and the current alert's title, and in the saved-cards case
    // also against a label on the panel.
    const char* told;  // what the person reads: a toast, or the title of an alert offering to try again
};

// Makes googletest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class FailedLookup : public CheckoutScreenTest, public ::testing::WithParamInterface<LookupCase> {
protected:
    // `locateInTheAddressForm` replaces the process-wide location provider and maps settings. They
    // are reset before the base teardown so later tests start from defaults.
    void TearDown() override {
        location::LocationManager::setProvider(nullptr);
        location::MapsServiceSettings::shared() = location::MapsServiceSettings();
        CheckoutScreenTest::TearDown();
    }

    // A delivery to the launch's address, paid by a typed card.
    std::shared_ptr<RazuzLaunchModel> deliveryLaunch() {
        // Unlike the delivery tests' model, the address text has no separator, and the service
        // type is fixed to DELIVERY.
        const char* text =
            R"({"customer":{"customerName":"Mona","customerEmail":"m@x.io","customerMobile":"01000000000"},)"
            R"("merchant":{"merchantCode":"M1","merchantRefNum":"R1","secureKey":"key-9","serviceType":"DELIVERY"},)"
            R"("chargeItems":[{"itemId":"i1","price":100,"quantity":1}],)"
            R"("shippingAddress":{"id":7,"address":"12 Tahrir St","receiverName":"Mona","governorate":{"id":1,"code":"CAI"}},)"
            R"("paymentWithCardToken":false,"skipReceipt":true,"skipCustomerInput":true,"allowVoucher":false})";
        json::DecodeContext context;
        auto decoded = RazuzLaunchModel::fromJson(json::Json::parse(text), context);
        EXPECT_TRUE(decoded);
        return decoded ? std::make_shared<RazuzLaunchModel>(*decoded) : nullptr;
    }

    // True when the text is any current toast or the title of the alert on screen. `ui.alert()`
    // may be empty, which counts as not told.
    bool told(const std::string& text) const {
        auto toasts = ui.toasts();
        if (std::find(toasts.begin(), toasts.end(), text) != toasts.end()) return true;
        auto alert = ui.alert();
        return alert && alert->title() == text;
    }

    // Picks the chooser's card ending in `lastFour`, then closes the chooser.
    void pickCardEndingIn(const std::string& lastFour) {
        // Card rows are found by the "xxxx-" prefix plus the last four digits, as the chooser
        // lists them.
        auto row = ui.findRow({"xxxx-" + lastFour});
        ASSERT_TRUE(row.cell) << ui.screenText();
        EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Choose this card", row.cell)));
        waitForServer();
        // The Close button is searched only inside `chooseCardView`, so another visible Close
        // cannot be tapped by mistake.
        EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close", screen()->chooseCardView)));
        ui.advance(1);
        waitForServer();
    }

    // The host opens the address book and the person the form in it, then
    // asks for their current location, which the maps service is asked about.
    void locateInTheAddressForm() {
        // A manual provider that already reports when-in-use authorization; the test hands it a
        // fix itself later, through `deliver`.
        auto provider = std::make_shared<location::ManualLocationProvider>();
        provider->status = location::AuthorizationStatus::authorizedWhenInUse;
        location::LocationManager::setProvider(provider);
        auto base = server.baseURL();
        // Drops the last character of the server's base URL before using it as the maps address.
        location::MapsServiceSettings::shared().baseAddress = base.substr(0, base.size() - 1);
        location::MapsServiceSettings::shared().key = "maps-key";
        // An empty address book and a single governorate, so the form has one place for the
        // geocoded area to match.
        server.route("GET", kAddressesPath, FakeReply::json(200, "[]"));
        server.route("GET", "/zidedova-api/api/lookups/govs",
                     FakeReply::json(200, R"([{"code":"CAI","namePrimaryLang":"Cairo","id":1,"cityDataModels":[]}])"));
        auto customer = launchModel({.customerToken = true});
        HostScreenCallbacks heard;
        // Errors the address book reports are recorded as "screen error" in `callbacks.order`, so
        // the later check that the order is empty also catches them.
        heard.onError = [this](std::shared_ptr<RazuzError> error) {
            callbacks.record("screen error");
            callbacks.errors.push_back(error);
        };
        ASSERT_TRUE(presentScreen(host, HostScreens::addressBook, false, customer, server.baseURL(), "en-gb", "EGP",
                                  heard));
        waitForServer();
        ASSERT_ACCEPTED(ui.tap("Add a new address"));
        ui.advance(1);
        waitForServer();
        // The form is held weakly, so the final identity check compares against whatever is still
        // alive.
        form = ui.topViewController();
        // Reusable so the retry repeats the same steps. It waits until the geocode POST count
        // exceeds `asked`, then bumps `asked`, so each call waits for its own new request (first
        // call 0 to 1, retry 1 to 2). It then pumps 0.2 s with a predicate that is never true, to
        // let the reply be handled.
        locate = [this, provider] {
            EXPECT_ACCEPTED(ui.tap("Use my current location"));
            provider->deliver({location::Location{{30.0444, 31.2357}}});
            ASSERT_TRUE(ui.pump().runUntil([&] { return server.requestCount("POST", kGeocodePath) > asked; }));
            ++asked;
            (void)ui.pump().runUntil([] { return false; }, 0.2);
            ui.drain();
        };
        locate();
    }

    std::weak_ptr<ui::ViewController> form;  // the address form, for the map lookup
    std::function<void()> locate;
    size_t asked = 0;
};

}  // namespace

// Every case shares a succeeding charge route and a one-card list. The switch breaks one request
// and drives the screen to it. The common checks follow, then each case goes on as the person was
// told. Except for the map lookup, every case then ends in exactly one charge.
TEST_P(FailedLookup, KeepsTheScreenSaysWhatFailedAndThePersonGoesOn) {
    const auto& c = GetParam();
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    server.route("GET", kCardsPath, FakeReply::json(200, kSavedCard));
    const bool kept = c.failing == Failing::addedCardKept;
    switch (c.failing) {
    // Offering installments makes picking a saved card ask for bank plans; exactly one plans
    // request is expected, with no automatic retry.
    case Failing::bankPlans:
        server.route("GET", kMerchantPath,
                     FakeReply::json(200, R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},)"
                                          R"({"code":"Installment","name":"Installments"}]})"));
        server.route("GET", kPlansPath, failing(c.trigger, "[]"));
        launch({.skipReceipt = true, .customerToken = true});
        chooseMethod("Card");
        waitForServer();
        pickSavedCard();
        EXPECT_EQ(sent("GET", kPlansPath).size(), 1u);
        break;
    case Failing::couriers:
        server.route("GET", kMerchantPath,
                     FakeReply::json(200, R"({"shippingStatus":"Shippment","merchantData":{"nameEnglish":"Shop"},)"
                                          R"("paymentMethods":[{"code":"PayUsingCC","name":"Card"}]})"));
        server.route("POST", kCouriersPath, failing(c.trigger, "[]"));
        launch({}, deliveryLaunch());
        break;
    // Offering points makes the launch itself ask for the customer's auth data, which is the
    // request that fails here.
    case Failing::points:
        server.route("GET", kMerchantPath,
                     FakeReply::json(200, R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},)"
                                          R"({"code":"Loyalty","name":"Points"}]})"));
        server.route("GET", kAuthDataPath, failing(c.trigger, "{}"));
        launch({.skipReceipt = true, .customerToken = true});
        EXPECT_EQ(sent("GET", kAuthDataPath).size(), 1u);
        break;
    case Failing::savedCards:
        // Overrides the default cards route, so the chooser's first load is the one that fails.
        server.route("GET", kCardsPath, failing(c.trigger, kSavedCard));
        launch({.skipReceipt = true, .customerToken = true});
        chooseMethod("Card");
        waitForServer();
        break;
    case Failing::coupon:
        server.route("POST", kCouponPath, failing(c.trigger, R"({"discountAmount":15})"));
        launch({.skipReceipt = true, .allowVoucher = true, .customerToken = true});
        EXPECT_ACCEPTED(ui.type("Voucher code", "save15"));
        EXPECT_ACCEPTED(ui.tap("Apply"));
        waitForServer();
        break;
    case Failing::addedCard:
    case Failing::addedCardKept:
        // The platform keeps the card (when it does) before its reply fails.
        server.route("POST", kCardsPath, failing(c.trigger, kAddedCard));
        launch({.skipReceipt = true, .customerToken = true});
        chooseMethod("Card");
        waitForServer();
        // The route is swapped only after the chooser's first load. The reload that follows the
        // failed add then lists card 1111, as if the platform had kept it.
        if (kept) server.route("GET", kCardsPath, FakeReply::json(200, kSavedCardsWithAdded));
        addCardFromTheChooser();
        break;
    case Failing::mapLookup:
        server.route("POST", kGeocodePath, failing(c.trigger, kGeocodedCairo));
        locateInTheAddressForm();
        break;
    }
    // Runs queued UI work so toasts and alerts raised by the failure are on screen before they are
    // checked.
    ui.drain();

    EXPECT_TRUE(told(c.told)) << ui.screenText();
    // The map lookup fails inside the address form, not the checkout, so there it is the form that
    // must stay on top.
    if (c.failing == Failing::mapLookup) {
        EXPECT_EQ(ui.topViewController(), form.lock()) << "the form did not stay";
    } else {
        EXPECT_TRUE(checkoutShown()) << ui.screenText();
    }
    EXPECT_FALSE(receiptShown());
    EXPECT_TRUE(callbacks.order.empty()) << "the host heard of a failed request";
    EXPECT_TRUE(callbacks.preCompletionErrors.empty());

    // The person goes on as told.
    switch (c.failing) {
    case Failing::couriers: {
        // Without its courier a delivery is not paid: its fee would be missing.
        EXPECT_ACCEPTED(ui.answerAlert("OK"));
        typeCard();
        confirm();
        EXPECT_TRUE(sent("POST", kChargePath).empty());
        auto asked = ui.alert();
        ASSERT_TRUE(asked) << ui.screenText();
        EXPECT_EQ(asked->title(), "Delivery options must load before you can pay");
        // Asked again, the couriers come: their fee is part of what is paid.
        server.route("POST", kCouriersPath,
                     FakeReply::json(200, R"([{"code":"A1","name":"Aramex","deliveryDataModelObjects":)"
                                          R"([{"name":"Express","shippingFees":30,"tax":2}]}])"));
        EXPECT_ACCEPTED(ui.answerAlert("Try again"));
        waitForServer();
        // Two courier requests in total: the one that failed and the retry.
        EXPECT_EQ(sent("POST", kCouriersPath).size(), 2u);
        EXPECT_NO_THROW(ui.find<ui::Label>("Aramex")) << ui.screenText();
        confirm();
        ASSERT_TRUE(ShippingInfo::shared().selectedCourier);
        EXPECT_EQ(ShippingInfo::shared().selectedCourier->code, "A1");
        break;
    }
    case Failing::bankPlans:
    case Failing::points:
        // In full: no plan, no points.
        if (c.failing == Failing::points) {
            chooseMethod("Card");
            waitForServer();
            pickSavedCard();
        }
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        // Answers the alert that follows Confirm Payment with OK, filling its single field with
        // 987.
        EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
        waitForServer();
        break;
    case Failing::savedCards:
        // The panel says so where the cards would be: not an empty wallet.
        EXPECT_NO_THROW(ui.find<ui::Label>(c.told)) << ui.screenText();
        // While the list has failed, the previously saved card must not appear, so the panel is
        // not mistaken for an empty wallet.
        EXPECT_TRUE(ui.findAll<ui::Label>("xxxx-4242").empty());
        server.route("GET", kCardsPath, FakeReply::json(200, kSavedCard));
        EXPECT_ACCEPTED(ui.tap("Try again"));
        waitForServer();
        EXPECT_TRUE(ui.findAll<ui::Label>(c.told).empty()) << ui.screenText();
        pickSavedCard();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
        waitForServer();
        break;
    case Failing::coupon:
        server.route("POST", kCouponPath, FakeReply::json(200, R"({"discountAmount":15})"));
        EXPECT_ACCEPTED(ui.tap("Apply"));
        waitForServer();
        // The label's 15.0 comes from the retried reply's discountAmount of 15.
        EXPECT_NO_THROW(ui.find<ui::Label>("Voucher applied with 15.0 OFF")) << ui.screenText();
        chooseMethod("Card");
        waitForServer();
        pickSavedCard();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
        waitForServer();
        break;
    case Failing::addedCard:
    case Failing::addedCardKept:
        // The chooser under the form asked the platform again: a card it
        // kept is there to pick, and is not added twice.
        EXPECT_EQ(sent("GET", kCardsPath).size(), 2u);
        EXPECT_EQ(sent("POST", kCardsPath).size(), 1u);
        EXPECT_ACCEPTED(ui.tap("Close"));
        ui.advance(1);
        ui.drain();
        // The new card's row exists only when the reloaded list included it.
        EXPECT_EQ(!ui.findAll<ui::Label>("xxxx-1111").empty(), kept) << ui.screenText();
        pickCardEndingIn(kept ? "1111" : "4242");
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
        waitForServer();
        break;
    case Failing::mapLookup:
        // Asked again, the place fills the form; nothing is paid here.
        server.route("POST", kGeocodePath, FakeReply::json(200, kGeocodedCairo));
        locate();
        // `rfind(prefix, 0) == 0` checks that the last toast starts with the text; `value_or("")`
        // makes a missing toast fail the check.
        EXPECT_EQ(ui.lastToast().value_or("").rfind("Filled in from your location.", 0), 0u) << ui.screenText();
        EXPECT_TRUE(callbacks.order.empty());
        // Returns before the charge checks, since nothing is paid from the address form.
        return;
    }

    auto charges = sent("POST", kChargePath);
    ASSERT_EQ(charges.size(), 1u);
    // A missing installmentPlanId reads as 0, which is what is expected: even after the plans
    // failed, the payment is in full.
    EXPECT_EQ(charges[0].jsonBody().value("installmentPlanId", 0), 0) << charges[0].body;
    // Only the added-card cases pin the token: the kept card's tok-1111 when it was listed again,
    // otherwise the original tok-4242.
    if (c.failing == Failing::addedCard || kept)
        EXPECT_EQ(charges[0].jsonBody().value("cardToken", ""), kept ? "tok-1111" : "tok-4242");
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
    ASSERT_EQ(callbacks.successes.size(), 1u);
    auto paid = chargeIn(callbacks.successes[0]);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->referenceNumber, "REF-1");
    EXPECT_TRUE(callbacks.errors.empty());
}

namespace {

// Messages shared by several triggers of the same request, so each trigger must produce the same
// wording.
const char* kSavedCardsNotLoaded = "Your saved cards could not be loaded. Tap Try again.";
const char* kVoucherNotChecked = "Your voucher code could not be checked. Tap Apply to try again.";
const char* kCardSaveUnknown =
    "We don't know yet whether your card was saved. Check your saved cards before you add it again.";
const char* kLocationLookupFailed =
    "We couldn't look up your location on the map. Tap Use my current location to try again.";

}  // namespace

// Saved cards, coupon, added card and map lookup are each tried with all three triggers; plans,
// couriers and points only with unavailable. The lambda uses each case's name as its test-name
// suffix.
INSTANTIATE_TEST_SUITE_P(
    BeforeAnyCharge, FailedLookup,
    ::testing::Values(
        LookupCase{"BankPlansOnPickingASavedCard", Failing::bankPlans, Trigger::unavailable,
                   "Installment plans could not be loaded. You can pay in full, or choose the card again to try "
                   "again."},
        LookupCase{"Couriers", Failing::couriers, Trigger::unavailable, "Delivery options could not be loaded"},
        LookupCase{"Points", Failing::points, Trigger::unavailable,
                   "Your points could not be loaded. You can pay another way."},
        LookupCase{"SavedCardsUnavailable", Failing::savedCards, Trigger::unavailable, kSavedCardsNotLoaded},
        LookupCase{"SavedCardsCut", Failing::savedCards, Trigger::cutReply, kSavedCardsNotLoaded},
        LookupCase{"SavedCardsNotJSON", Failing::savedCards, Trigger::notJSON, kSavedCardsNotLoaded},
        LookupCase{"CouponUnavailable", Failing::coupon, Trigger::unavailable, kVoucherNotChecked},
        LookupCase{"CouponCut", Failing::coupon, Trigger::cutReply, kVoucherNotChecked},
        LookupCase{"CouponNotJSON", Failing::coupon, Trigger::notJSON, kVoucherNotChecked},
        // Whether the platform kept the card is not known: the list is asked for again.
        LookupCase{"AddedCardUnavailable", Failing::addedCard, Trigger::unavailable, kCardSaveUnknown},
        LookupCase{"AddedCardCut", Failing::addedCard, Trigger::cutReply, kCardSaveUnknown},
        LookupCase{"AddedCardNotJSON", Failing::addedCard, Trigger::notJSON, kCardSaveUnknown},
        LookupCase{"AddedCardCutAfterThePlatformKeptIt", Failing::addedCardKept, Trigger::cutReply,
                   kCardSaveUnknown},
        LookupCase{"MapLookupUnavailable", Failing::mapLookup, Trigger::unavailable, kLocationLookupFailed},
        LookupCase{"MapLookupCut", Failing::mapLookup, Trigger::cutReply, kLocationLookupFailed},
        LookupCase{"MapLookupNotJSON", Failing::mapLookup, Trigger::notJSON, kLocationLookupFailed}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });
