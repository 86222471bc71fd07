// The nearby-addresses screen as a customer uses it: the saved addresses
// (default first) with the chosen one marked, a courier for the chosen
// address, and where the choice goes: on to the checkout or back to the host.

#include "tests/addresses/places/PlacesFixture.h"
#include "zidedova/addresses/nearby/NearbyAddressViewController.h"
#include "zidedova/addresses/rows/AddressRows.h"
#include "zidedova/ui-kit/Localized.h"

using namespace zidedova;
using test::FakeReply;
using Mode = NearbyAddressViewController::ProceedMode;

namespace {

// The address book every test here loads. Aya (id 2) is the default and Badr (id 1) is not.
// Camilia has no id and no mobile; before any tap the list marks her row as the chosen one.
const char* kNearbyBook = R"([
  {"id":1,"isDefault":false,"receiverName":"Badr","receiverMobile":"0102","address":"Giza $#!$ Dokki"},
  {"id":2,"isDefault":true,"receiverName":"Aya","receiverMobile":"0101","address":"Cairo $#!$ Nasr City"},
  {"receiverName":"Camilia","address":"Alex"}
])";

// Each test routes the addresses reply before calling open, because open settles until the first
// load is over and then expects no progress overlay.
class NearbyAddresses : public test::PlacesTest {
protected:
    // Builds the screen from the "Address" storyboard and sets its mode before presenting it. The
    // mode decides where proceed goes: callBack hands the address back to the host,
    // proceedToPaymentDetails opens the checkout, and std::nullopt does nothing. It then presents
    // the screen over host and settles so the list load has finished.
    void open(std::optional<Mode> mode) {
        screen = std::dynamic_pointer_cast<NearbyAddressViewController>(
            ui::Storyboard("Address").instantiateViewController("NearbyAddressViewController"));
        ASSERT_TRUE(screen);
        // The mode has to be set before present: the screen may read it as soon as it appears.
        screen->mode = mode;
        host->present(screen, true);
        settle();
        EXPECT_FALSE(ui.progressVisible());
    }

    // Each address row as "<title> / <name> / <mark>".
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        // Only NearbyAddressDetailTableViewCell rows are read; other cells are skipped. A label
        // with no text reads as "", so the expected strings can still be compared.
        for (auto& cell : ui.cells(*screen->tableView.lock())) {
            auto row = std::dynamic_pointer_cast<NearbyAddressDetailTableViewCell>(cell);
            if (!row) continue;
            out.push_back(row->addressTypeLabel.lock()->text().value_or("") + " / " +
                          row->userNameLabel.lock()->text().value_or("") + " / " +
                          imageName(row->selectAddressButton.lock()->image(ui::ControlState::normal)));
        }
        return out;
    }

    // Taps the select mark of the row that shows `name`.
    void chooseAddress(const std::string& name) {
        // findRow finds the row by the name it shows. If that row is not an address cell, the cast
        // yields null and the assert stops this helper. The settle lets the list redraw the marks
        // before the caller reads them.
        auto row = std::dynamic_pointer_cast<NearbyAddressDetailTableViewCell>(ui.findRow({name}).cell);
        ASSERT_TRUE(row);
        ASSERT_ACCEPTED(ui.tap(row->selectAddressButton.lock()));
        settle();
    }

    // The screen holds doneButton weakly, so the lock yields null once the screen is gone.
    std::shared_ptr<ui::Button> doneButton() { return screen->doneButton.lock(); }

    // Frees-check for any test that leaves the screen open. It dismisses without animation, drops
    // the test's own strong pointer and settles. The two weak pointers taken first must then both
    // have expired, so anything still holding the screen or its view model fails the test.
    void closeAndExpectFreed() {
        std::weak_ptr<NearbyAddressViewController> weak = screen;
        std::weak_ptr<NearbyAddressesViewModel> weakModel = screen->controller()->viewModel;
        host->dismiss(false);
        // Without this reset the fixture's own pointer would keep the screen alive, and weak would
        // never expire.
        screen.reset();
        settle();
        EXPECT_EQ(ui.topViewController(), host);
        EXPECT_TRUE(weak.expired());
        EXPECT_TRUE(weakModel.expired());
    }

    // Set by open; each test holds this one strong reference and resets it before checking that
    // the screen is freed.
    std::shared_ptr<NearbyAddressViewController> screen;
};

TEST_F(NearbyAddresses, DefaultAddressesComeFirstAndTheChoiceGoesBackToTheHost) {
    server.route("GET", test::kAddressesPath, FakeReply::json(200, kNearbyBook));
    open(Mode::callBack);
    // Loading the list starts no location updates: the provider's start count stays at zero.
    EXPECT_EQ(provider->startCount, 0);  // the list needs no position
    EXPECT_TRUE(ui.find<ui::Label>(Localized::string("saved_address_in_same_area")));
    // Each row's number is its position in the list. The default row comes first, titled
    // default_address, so Badr and Camilia take "address 1" and "address 2".
    const std::string address = Localized::string("address");
    // No choice yet: the address without an id counts as the chosen one.
    EXPECT_EQ(rows(), (std::vector<std::string>{Localized::string("default_address") + " / Aya / unselected_card",
                                                address + " 1 / Badr / unselected_card",
                                                address + " 2 / Camilia / selected_card"}));
    // successes records what the screen reports to the host; the first entry is the loaded vector
    // of all three addresses.
    ASSERT_EQ(successes.size(), 1u);  // the loaded list
    auto loaded = std::any_cast<std::vector<std::shared_ptr<AddressList>>>(&successes[0]);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), 3u);

    // "Continue" with no choice does nothing.
    EXPECT_EQ(doneButton()->title(ui::ControlState::normal), "Continue");
    // Camilia's row shows as selected, yet Continue with no tap made stays on the screen and
    // reports nothing more.
    ASSERT_ACCEPTED(ui.tap("Continue"));
    EXPECT_EQ(ui.topViewController(), screen);
    EXPECT_EQ(successes.size(), 1u);

    // In callBack mode choosing an address sends no courier request; only the marks move.
    chooseAddress("Badr");
    EXPECT_EQ(rows(), (std::vector<std::string>{Localized::string("default_address") + " / Aya / unselected_card",
                                                address + " 1 / Badr / selected_card",
                                                address + " 2 / Camilia / unselected_card"}));
    EXPECT_TRUE(requestsTo(test::kCouriersPath).empty());  // no courier when handing back

    // The weak pointer is taken before the tap because the screen dismisses itself on Continue.
    std::weak_ptr<NearbyAddressViewController> weak = screen;
    ASSERT_ACCEPTED(ui.tap("Continue"));
    screen.reset();
    settle();
    ASSERT_EQ(successes.size(), 2u);
    auto chosen = std::any_cast<std::shared_ptr<AddressList>>(&successes[1]);
    ASSERT_TRUE(chosen && *chosen);
    EXPECT_EQ((*chosen)->id, 1);
    EXPECT_EQ(ui.topViewController(), host);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(errors.empty());
}

// Proceed in checkout mode needs a chosen address with an id. With no choice, proceed shows the
// emptyAddress toast. Choosing Camilia still sends the courier request (answered with an empty
// list), but proceed is refused with the same toast because she has no id.
TEST_F(NearbyAddresses, TheCheckoutNeedsAChosenAddressWithAnId) {
    server.route("GET", test::kAddressesPath, FakeReply::json(200, kNearbyBook));
    server.route("POST", test::kCouriersPath, FakeReply::json(200, "[]"));
    open(Mode::proceedToPaymentDetails);
    ASSERT_ACCEPTED(ui.tap(Localized::string("proceed")));
    EXPECT_EQ(ui.lastToast(), Localized::string("emptyAddress"));
    // Ten seconds of simulated time let the first toast expire, so the second toast cannot be the
    // leftover first one.
    ui.advance(10);  // the toast goes
    ASSERT_FALSE(ui.lastToast());

    chooseAddress("Camilia");
    // The courier request goes out asynchronously after the tap, so the loop is pumped until it
    // has been recorded.
    ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kCouriersPath).size() == 1; }));
    settle();
    EXPECT_FALSE(ui.progressVisible());
    ASSERT_ACCEPTED(ui.tap(Localized::string("proceed")));
    EXPECT_EQ(ui.lastToast(), Localized::string("emptyAddress"));
    EXPECT_EQ(ui.topViewController(), screen);
    closeAndExpectFreed();
}

TEST_F(NearbyAddresses, TheChosenAddressGoesToTheCheckoutWithItsCourier) {
    // Builds one courier object; options is a raw JSON array spliced in unquoted.
    const auto courierJson = [](const char* code, const char* name, const char* options) {
        return std::string(R"({"code":")") + code + R"(","name":")" + name + R"(","deliveryDataModel":)" + options +
               "}";
    };
    const std::string sameAndNext =
        R"([{"name":"Same Day","shippingFees":30},{"name":"Next Day","shippingFees":15},{"name":"No fee"}])";
    struct Case {
        const char* name;
        FakeReply reply;
        std::vector<std::string> courierOptions;  // empty: no courier picker
        // The courier picker row to tap. It is used only when courierOptions is not empty, as is
        // deliveryRow.
        int courierRow;
        std::vector<std::string> deliveryOptions;
        int deliveryRow;
        std::optional<std::string> courier;  // "<code> <name>: <option names>" given to the checkout
        std::optional<std::string> toast;
    };
    // One courier with one option goes straight through with no picker. Two couriers show a
    // courier picker, then a delivery picker for the one picked. One courier with two options
    // still shows both pickers. A failed search shows its statusDescription and hands no courier
    // on. Fees are shown to two places: Same Day's 30 reads "Same Day - 30.00 EGP".
    std::vector<Case> cases{
        {"one courier, one option",
         FakeReply::json(200, "[" + courierJson("ARX", "Aramex", R"([{"name":"Express","shippingFees":25}])") + "]"),
         {},
         0,
         {},
         0,
         "ARX Aramex: Express",
         std::nullopt},
        {"two couriers",
         FakeReply::json(200, "[" + courierJson("ARX", "Aramex", R"([{"name":"Express","shippingFees":25}])") + "," +
                                  courierJson("BST", "Bosta", sameAndNext.c_str()) + "]"),
         {"Aramex", "Bosta"},
         1,
         {"Same Day - 30.00 EGP", "Next Day - 15.00 EGP"},
         0,
         "BST Bosta: Same Day",
         std::nullopt},
        {"one courier, two options",
         FakeReply::json(200, "[" + courierJson("BST", "Bosta", sameAndNext.c_str()) + "]"),
         {"Bosta"},
         0,
         {"Same Day - 30.00 EGP", "Next Day - 15.00 EGP"},
         1,
         "BST Bosta: Next Day",
         std::nullopt},
        {"courier search failed",
         FakeReply::json(500, R"({"statusDescription":"No couriers today"})"),
         {},
         0,
         {},
         0,
         std::nullopt,
         "No couriers today"},
    };
    // The addresses reply stays the same for every case. The courier route is replaced per case,
    // and the recorded requests are cleared so that requestsTo counts only this case's request.
    server.route("GET", test::kAddressesPath, FakeReply::json(200, kNearbyBook));
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("POST", test::kCouriersPath, c.reply);
        server.clearRequests();
        open(Mode::proceedToPaymentDetails);
        chooseAddress("Aya");
        ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kCouriersPath).size() == 1; }));
        settle();
        // The courier request carries the fixture's bearer token.
        EXPECT_EQ(requestsTo(test::kCouriersPath)[0].header("Authorization"), "Bearer tok-abc");
        EXPECT_FALSE(ui.progressVisible());
        EXPECT_EQ(ui.lastToast(), c.toast);
        if (!c.courierOptions.empty()) {
            auto couriers = ui.top<PickerViewController>();
            ASSERT_TRUE(couriers);
            EXPECT_EQ(options(couriers), c.courierOptions);
            pick(couriers, c.courierRow);
            settle();
            auto deliveries = ui.top<PickerItemViewController>();
            ASSERT_TRUE(deliveries);
            EXPECT_EQ(options(deliveries), c.deliveryOptions);
            pick(deliveries, c.deliveryRow);
            settle();
        }
        ASSERT_EQ(ui.topViewController(), screen);
        ASSERT_ACCEPTED(ui.tap(Localized::string("proceed")));
        // Proceed opens test::StandInPaymentDetails on top, carrying Aya (id 2) and
        // ControllerType::paymentWithAddress in every case.
        auto checkout = ui.top<test::StandInPaymentDetails>();
        ASSERT_TRUE(checkout);
        ASSERT_TRUE(checkout->address);
        EXPECT_EQ(checkout->address->id, 2);
        EXPECT_EQ(checkout->controllerType, ControllerType::paymentWithAddress);
        // The courier given to the checkout is rendered as "<code> <name>: <options>", with "?"
        // for missing fields, so a case compares one string. It stays nullopt when no courier was
        // given, as in the failed search. With the picks above, Bosta and Next Day render as "BST
        // Bosta: Next Day".
        std::optional<std::string> given;
        if (auto& courier = checkout->courier) {
            std::string text = courier->code.value_or("?") + " " + courier->name.value_or("?") + ":";
            for (auto& option :
                 courier->deliveryDataModelObjects.value_or(std::vector<std::shared_ptr<DeliveryDataModel>>{})) {
                text += " " + option->name.value_or("?");
            }
            given = text;
        }
        EXPECT_EQ(given, c.courier);
        // Each case closes its screen and proves it freed before the next case opens a new one.
        closeAndExpectFreed();
    }
}

// A failed courier search reads in the person's language: the platform's
// English refusal on an English screen, the component's words on an Arabic one.
TEST_F(NearbyAddresses, AFailedCourierSearchReadsInThePersonsLanguage) {
    server.route("GET", test::kAddressesPath, FakeReply::json(200, kNearbyBook));
    server.route("POST", test::kCouriersPath, FakeReply::json(500, R"({"statusDescription":"No couriers today"})"));
    for (const char* language : {"en-gb", "ar-eg"}) {
        SCOPED_TRACE(language);
        // The language is set before open so the screen reads it. The same 500 reply shows its own
        // English words on en-gb and the localized ErrorMessages_platformRefused on ar-eg.
        RazuzSDKConfigurationManager::shared().appLanguage = language;
        open(Mode::proceedToPaymentDetails);
        chooseAddress("Aya");
        settle();
        EXPECT_EQ(ui.lastToast(), std::string(language) == "ar-eg"
                                      ? Localized::string("ErrorMessages_platformRefused")
                                      : std::string("No couriers today"));
        closeAndExpectFreed();
    }
}

TEST_F(NearbyAddresses, AnAddressAddedFromTheListIsListedAndNoPositionIsAskedFor) {
    server.route("GET", test::kAddressesPath, FakeReply::json(200, "[]"));
    serveGovernorates();
    // The authorization is notDetermined, so any request for a position would count a permission
    // request or show an alert; both counts must stay at zero.
    provider->status = location::AuthorizationStatus::notDetermined;
    open(std::nullopt);
    // Every saved address is listed whatever the position: none is asked for, so nothing asks for permission.
    EXPECT_FALSE(ui.alert());
    EXPECT_EQ(provider->alwaysAuthorizationRequests + provider->whenInUseAuthorizationRequests, 0);
    EXPECT_EQ(provider->startCount, 0);
    EXPECT_TRUE(rows().empty());

    // Without a mode the proceed button does nothing.
    ASSERT_ACCEPTED(ui.tap(Localized::string("proceed")));
    EXPECT_EQ(ui.topViewController(), screen);
    EXPECT_TRUE(ui.toasts().empty());

    // The add-address form opens over the list. Every field the form needs is filled before
    // saving, and the address type is "Home".
    ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>("addAddress")));
    settle();
    std::weak_ptr<AddAddressViewController> form = ui.top<AddAddressViewController>();
    ASSERT_FALSE(form.expired());
    auto table = form.lock()->tableView.lock();
    choose(*table, "Governorate", "Cairo");
    choose(*table, "City", "Nasr City");
    choose(*table, "Area", "District 7");
    choose(*table, "Street", "Abbas");
    type(*table, "Building", "12");
    ASSERT_ACCEPTED(ui.choose("Home"));
    table.reset();
    // Both routes are swapped just before saving: the POST answers with id 9, and the GET that
    // follows lists only that new address.
    server.route("POST", test::kAddressesPath, FakeReply::json(200, R"({"id":9,"receiverName":"Mona Adel"})"));
    server.route("GET", test::kAddressesPath,
                 FakeReply::json(200, R"([{"id":9,"receiverName":"Mona Adel","address":"Cairo $#!$ Nasr City"}])"));
    ASSERT_ACCEPTED(ui.tap(Localized::string("save_address")));
    settle();
    EXPECT_TRUE(form.expired());
    EXPECT_EQ(ui.topViewController(), screen);
    // Three requests go to the addresses path: the first GET, the save POST and the GET that
    // reloads the list.
    EXPECT_EQ(requestsTo(test::kAddressesPath).size(), 3u);  // the load, the save, the reload
    // Mona is the only row, so her number is 0; there is no default row ahead of her.
    EXPECT_EQ(rows(), (std::vector<std::string>{Localized::string("address") + " 0 / Mona Adel / unselected_card"}));
    // The reload after saving is not reported to the host, and showing the list again asks for no
    // permission.
    EXPECT_EQ(successes.size(), 1u);  // only the first load went to the host
    EXPECT_FALSE(ui.alert());         // nor when the list appeared again
    EXPECT_EQ(provider->startCount, 0);
    closeAndExpectFreed();
}

}  // namespace
