// The address form as a customer uses it: the rows of each form, the lookup
// cascade, the checks in their order, and what a save sends or hands on.

#include <nlohmann/json.hpp>

#include "tests/addresses/form/AddressFixture.h"
#include "tests/support/ServerPaths.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/RadioButton.h"
#include "zidedova/ui-kit/Localized.h"

using namespace zidedova;
using test::FakeReply;

namespace {
using test::kAddressesPath;

// The old-way governorate path, counted to check the tree is fetched once and served from the
// cache after that.
const std::string kGovsPath = "/zidedova-api/api/lookups/govs";

// The twelve rows of the registered add and edit forms, top to bottom, as describe renders them.
// The anonymous case reuses the first seven.
const std::vector<std::string> kAddRows{"head Address Details",
                                        "Governorate*",
                                        "City*",
                                        "Area*",
                                        "Street*",
                                        "Building*|Floor|Apartment",
                                        "Landmark",
                                        "head Personal Details",
                                        "Full name*",
                                        "Mobile number*",
                                        "address type",
                                        "toggle Make this my default address"};

// Adds the form under test and helpers to fill and save it. The form is kept as a member so
// closeAndExpectFreed can release the last strong reference the test holds.
class AddressForm : public test::AddressTest {
protected:
    // Opens the form, lets its lookups arrive, and answers its table.
    std::shared_ptr<ui::TableView> open(ControllerType type, AddAddressMode mode = AddAddressMode::registerCustomer,
                                        std::shared_ptr<AddressList> address = nullptr) {
        // settle runs before the table is returned, so the rows and pickers reflect the loaded
        // lookups.
        form = openForm(type, mode, std::move(address));
        settle();
        return form ? form->tableView.lock() : nullptr;
    }

    // Chooses the address in cascade order, then types a building and a floor. This passes every
    // address check and leaves name, mobile and address type as they were.
    void fillOldWayAddress(ui::TableView& table) {
        choose(table, "Governorate", "Cairo");
        choose(table, "City", "Nasr City");
        choose(table, "Area", "District 7");
        choose(table, "Street", "Abbas");
        type(table, "Building", "12");
        type(table, "Floor", "3");
    }

    void chooseAddressType(ui::TableView&, const std::string& type) { ASSERT_ACCEPTED(ui.choose(type)); }

    void save() {
        ASSERT_ACCEPTED(ui.tap(form->saveAddressButton.lock()));
        settle();
    }

    // Closes the form with its back button and checks it is gone.
    void closeAndExpectFreed() {
        // Weak pointers watch the form and its view model without keeping them alive. The test's
        // own reference is dropped and the loop settled before both must have expired, so any
        // other strong reference still holding either one fails the test.
        std::weak_ptr<AddAddressViewController> weakForm = form;
        std::weak_ptr<AddAddressViewModel> weakModel = form->controller()->viewModel;
        // A form already dismissed by a save has no presenter, so back is tapped only while the
        // form is still shown.
        if (form->presentingViewController()) {
            ASSERT_ACCEPTED(ui.tap("back"));
        }
        form.reset();
        settle();
        EXPECT_TRUE(weakForm.expired());
        EXPECT_TRUE(weakModel.expired());
    }

    std::shared_ptr<AddAddressViewController> form;
};

// Checks each controller type and mode for its row titles, header text and save button title. It
// also checks the checkout header height, whose view has subviews only when that height is
// non-zero.
TEST_F(AddressForm, EachFormShowsItsRowsTitleAndHeader) {
    serveGovernorates();
    struct Case {
        ControllerType type;
        AddAddressMode mode;
        std::vector<std::string> rows;
        std::string title;
        std::string save;
        double headerHeight;
    };
    // The anonymous form keeps the seven address rows and then only the address type: no
    // personal-details head, name, mobile or default toggle.
    auto anonymousRows = std::vector<std::string>(kAddRows.begin(), kAddRows.begin() + 7);
    anonymousRows.push_back("address type");
    // The payment-methods case expects an empty table while keeping the add title and save label.
    std::vector<Case> cases{
        {ControllerType::addAddress, AddAddressMode::registerCustomer, kAddRows, "Add address", "Save address", 0},
        {ControllerType::addAddress, AddAddressMode::anonymousCustomer, anonymousRows, "Add address", "Submit", 0},
        {ControllerType::shippingAddressAnonymous,
         AddAddressMode::registerCustomer,
         {"Governorate*", "City*", "Area*", "Street*", "Building*|Floor|Apartment", "Landmark", "Full name*",
          "Mobile number*", "Courier*", "Delivery type*"},
         "CHECKOUT",
         "Save address",
         60},
        {ControllerType::paymentMethods, AddAddressMode::registerCustomer, {}, "Add address", "Save address", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(rawValue(c.type) + " " + std::to_string(rawValue(c.mode)));
        auto table = open(c.type, c.mode);
        ASSERT_TRUE(table);
        EXPECT_EQ(rowTitles(*table), c.rows);
        EXPECT_EQ(form->labelHeader.lock()->text(), c.title);
        EXPECT_EQ(form->saveAddressButton.lock()->title(ui::ControlState::normal), c.save);
        EXPECT_EQ(form->heightCheckoutView.lock()->constant(), c.headerHeight);
        EXPECT_EQ(form->checkOutView.lock()->subviews().empty(), c.headerHeight == 0);
        if (c.type == ControllerType::addAddress && c.mode == AddAddressMode::registerCustomer) {
            EXPECT_EQ(valueOf(*table, "Full name"), "Mona Adel");  // the launch customer
            EXPECT_EQ(valueOf(*table, "Mobile number"), "01001234567");
            EXPECT_EQ(field(*table, "Mobile number")->keyboardType(), ui::KeyboardType::phonePad);
        }
        if (c.type == ControllerType::shippingAddressAnonymous) {
            EXPECT_EQ(valueOf(*table, "Full name"), "");
        }
        // Each form is closed inside the loop, so the next case opens a fresh one and every case
        // is checked for release.
        closeAndExpectFreed();
    }
    // The tree was fetched once, with the business entity; later forms used the cache.
    EXPECT_EQ(server.requestCount("GET", kGovsPath), 1u);
}

// The tree is put into the shared state before the form opens, so the edit form fills its rows
// without a request; the zero count further down checks this.
TEST_F(AddressForm, TheEditFormIsFilledFromTheAddressAndTheLoadedLookups) {
    ShippingInfo::shared().handleGovernoratesReply(std::string(test::kGovernorates), nullptr);
    auto saved = std::make_shared<AddressList>();
    saved->id = 12;
    saved->governorate = KeyDetails{1, "CAI", "Cairo", "Al Qahira"};
    saved->city = KeyDetails{11, "NC", "Nasr City", std::nullopt};
    saved->area = KeyDetails{111, "D7", "District 7", std::nullopt};
    saved->street = KeyDetails{1111, "ABS", "Abbas", std::nullopt};
    // The saved text joins its parts with " $#!$ " in this order: governorate, city, area, street,
    // building, floor, apartment, landmark. The form reads building 12, apartment 5 and the
    // landmark back from those positions.
    saved->address = "Cairo $#!$ Nasr City $#!$ District 7 $#!$ Abbas $#!$ 12 $#!$ 3 $#!$ 5 $#!$ near the mosque";
    saved->receiverName = "Omar";
    saved->receiverMobile = "01112223334";
    // A lower-case "work" still turns on the second option, and the put body then carries code
    // "WORK" with id "2".
    saved->addressType = KeyDetails{std::nullopt, "work", std::nullopt, std::nullopt};
    saved->isDefault = true;

    auto table = open(ControllerType::editAddress, AddAddressMode::registerCustomer, saved);
    ASSERT_TRUE(table);
    EXPECT_EQ(form->labelHeader.lock()->text(), "Edit address");
    EXPECT_EQ(rowTitles(*table), kAddRows);
    EXPECT_EQ(valueOf(*table, "Governorate"), "Cairo");
    EXPECT_EQ(valueOf(*table, "City"), "Nasr City");
    EXPECT_EQ(valueOf(*table, "Area"), "District 7");
    EXPECT_EQ(valueOf(*table, "Street"), "Abbas");
    EXPECT_EQ(valueOf(*table, "Landmark"), "near the mosque");
    EXPECT_EQ(valueOf(*table, "Full name"), "Omar");
    auto cells = ui.cells(*table);
    // Per kAddRows, index 5 is the building, floor and apartment row and index 10 the address type
    // row.
    auto triple = std::dynamic_pointer_cast<MultipleTextInputTableViewCell>(cells[5]);
    EXPECT_EQ(triple->inputTextFieldBuilding.lock()->text(), "12");
    EXPECT_EQ(triple->inputTextFieldApartment.lock()->text(), "5");
    auto radio = std::dynamic_pointer_cast<RadioButtonTableViewCell>(cells[10]);
    EXPECT_TRUE(radio->buttonOptionB.lock()->isOn());  // "work" in any case
    EXPECT_EQ(server.requestCount("GET", kGovsPath), 0u);

    // Saving an edit puts the address with its id.
    server.route("PUT", kAddressesPath, FakeReply::json(200, R"({"id":12,"receiverName":"Omar"})"));
    save();
    auto sent = server.requests();
    // Exactly one request, the put, which confirms no governorate fetch happened.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "PUT");
    auto body = sent[0].jsonBody();
    EXPECT_EQ(body["id"], 12);
    EXPECT_EQ(body["isDefault"], true);
    EXPECT_EQ(body["addressType"]["code"], "WORK");
    EXPECT_EQ(body["addressType"]["id"], "2");
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0]->id, 12);
    closeAndExpectFreed();
}

// The tree is delayed half a second, longer than one settle. openForm is called without settle, so
// the rows are read while the tree is still in flight.
TEST_F(AddressForm, WhileTheLookupsLoadTheEditFormKeepsTheSavedPlaces) {
    auto slow = FakeReply::json(200, test::kGovernorates);
    slow.delaySeconds = 0.5;
    server.route("GET", kGovsPath, slow);
    auto saved = std::make_shared<AddressList>();
    saved->id = 12;
    saved->governorate = KeyDetails{1, "CAI", "Cairo", "Al Qahira"};
    saved->city = KeyDetails{11, "NC", "Nasr City", std::nullopt};
    saved->area = KeyDetails{111, "D7", "District 7", std::nullopt};
    saved->street = KeyDetails{1111, "ABS", "Abbas", std::nullopt};
    saved->address = "Cairo $#!$ Nasr City $#!$ District 7 $#!$ Abbas $#!$ 12";
    saved->receiverName = "Omar";
    saved->receiverMobile = "01112223334";
    saved->addressType = KeyDetails{std::nullopt, "HOME", std::nullopt, std::nullopt};

    form = openForm(ControllerType::editAddress, AddAddressMode::registerCustomer, saved);
    ASSERT_TRUE(form);
    auto table = form->tableView.lock();
    auto places = [&] {
        return std::vector<std::optional<std::string>>{valueOf(*table, "Governorate"), valueOf(*table, "City"),
                                                       valueOf(*table, "Area"), valueOf(*table, "Street")};
    };
    const std::vector<std::optional<std::string>> savedPlaces{"Cairo", "Nasr City", "District 7", "Abbas"};
    EXPECT_FALSE(ShippingInfo::shared().governorate);  // still on its way
    EXPECT_EQ(places(), savedPlaces);

    // Once the tree arrives the rows hold its places, so the edit saves them as they were.
    ASSERT_TRUE(ui.pump().runUntil([] { return ShippingInfo::shared().governorate.has_value(); }));
    settle();
    EXPECT_EQ(places(), savedPlaces);
    server.route("PUT", kAddressesPath, FakeReply::json(200, R"({"id":12})"));
    save();
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(server.requestCount("PUT", kAddressesPath), 1u);
    auto body = server.requests().back().jsonBody();
    EXPECT_EQ(body["governorate"]["code"], "CAI");
    EXPECT_EQ(body["city"]["code"], "NC");
    EXPECT_EQ(body["area"]["code"], "D7");
    EXPECT_EQ(body["street"]["code"], "ABS");
    closeAndExpectFreed();
}

// Also checks the governorate request: the space in the business entity id is sent as %20, and the
// launch customer's token goes in a bearer header.
TEST_F(AddressForm, ChoosingAnotherPlaceClearsTheRowsBelowItTheSameOneKeepsThem) {
    serveGovernorates();
    SDKInitializeModel::shared().beId = "BE 7";
    auto table = open(ControllerType::addAddress);
    ASSERT_TRUE(table);
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query, "beId=BE%207");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer tok-abc");

    EXPECT_EQ(options(openPicker(*table, "Governorate")), (std::vector<std::string>{"Cairo", "Giza"}));
    // openPicker left the governorate picker on top, so this closes it on row 0, Cairo.
    pick(ui.top<PickerViewController>(), 0);
    choose(*table, "City", "Nasr City");
    EXPECT_EQ(options(openPicker(*table, "Area")), (std::vector<std::string>{"District 7", "District 8"}));
    pick(ui.top<PickerViewController>(), 0);
    choose(*table, "Street", "Makram");
    EXPECT_EQ(valueOf(*table, "Street"), "Makram");

    // The same one again, a picker closed without a change: nothing below it is lost.
    choose(*table, "Governorate", "Cairo");
    choose(*table, "City", "Nasr City");
    choose(*table, "Area", "District 7");
    EXPECT_EQ(placesShown(*table),
              (std::vector<std::string>{"Cairo", "Nasr City", "District 7", "Makram"}));
    // Another one clears them.
    choose(*table, "Governorate", "Giza");
    // After a different governorate, the city, area and street rows read empty.
    for (const char* row : {"City", "Area", "Street"}) EXPECT_FALSE(valueOf(*table, row)) << row;
    choose(*table, "Governorate", "Cairo");

    // An area without streets: the street picker does not come up.
    choose(*table, "City", "Nasr City");
    choose(*table, "Area", "District 8");
    // District 8 has no street list in kGovernorates, so the form shows a toast instead of a
    // picker.
    EXPECT_FALSE(openPicker(*table, "Street"));
    EXPECT_EQ(ui.lastToast(), "No streets are available for selected area");
    // Giza has a city without areas: no area picker.
    choose(*table, "Governorate", "Giza");
    // Dokki's area list is empty.
    choose(*table, "City", "Dokki");
    EXPECT_FALSE(openPicker(*table, "Area"));
    closeAndExpectFreed();
}

// Names with control and direction characters come out as plain text. The 50 KB name is cut to
// kDisplayedTextCharacters: that many 'G's minus one, then an ellipsis.
TEST_F(AddressForm, LookupNamesAreShownAsTextAndStillLeadToTheirPlaces) {
    // Control characters, an override that makes a name read backwards, and 50 KB.
    const std::string longName(50 * 1024, 'G');
    // The raw string is split so longName can be spliced in as Giza's name.
    server.route("GET", kGovsPath,
                 FakeReply::json(200, R"([
  {"code":"CAI","namePrimaryLang":"\u202eCairo\u202c\r\n","id":1,"cityDataModels":[
    {"code":"NC","namePrimaryLang":"Nasr\u0007City","id":11,"areaDataModels":[
      {"code":"D7","namePrimaryLang":"District\u20297","id":111,"streetDataModels":[
        {"code":"ABS","namePrimaryLang":"\u2067Abbas\u2069","id":1111}]}]}]},
  {"code":"GIZ","namePrimaryLang":")" + longName + R"(","id":2}])"));
    auto table = open(ControllerType::addAddress);
    ASSERT_TRUE(table);
    EXPECT_EQ(options(openPicker(*table, "Governorate")),
              (std::vector<std::string>{"Cairo", std::string(foundation::kDisplayedTextCharacters - 1, 'G') + "\u2026"}));
    pick(ui.top<PickerViewController>(), 0);
    // Each row shows its name as text, and the next picker still finds what lies under it.
    EXPECT_EQ(options(openPicker(*table, "City")), (std::vector<std::string>{"Nasr City"}));
    pick(ui.top<PickerViewController>(), 0);
    EXPECT_EQ(options(openPicker(*table, "Area")), (std::vector<std::string>{"District 7"}));
    pick(ui.top<PickerViewController>(), 0);
    EXPECT_EQ(options(openPicker(*table, "Street")), (std::vector<std::string>{"Abbas"}));
    pick(ui.top<PickerViewController>(), 0);
    EXPECT_EQ(placesShown(*table), (std::vector<std::string>{"Cairo", "Nasr City", "District 7", "Abbas"}));

    type(*table, "Building", "12");
    chooseAddressType(*table, "Home");
    server.route("POST", kAddressesPath, FakeReply::json(200, R"({"id":78})"));
    save();
    expectNoErrors();
    // The body carries the raw codes, so names changed for display do not change what is saved.
    auto body = lastBody("POST", kAddressesPath);
    EXPECT_EQ(body["governorate"]["code"], "CAI");
    EXPECT_EQ(body["city"]["code"], "NC");
    EXPECT_EQ(body["area"]["code"], "D7");
    EXPECT_EQ(body["street"]["code"], "ABS");
    closeAndExpectFreed();
}

// In the newer mode the governorate row lists regions, the city row areas and the area row
// districts. Each list is fetched only after the row above it is chosen, and the street is typed.
TEST_F(AddressForm, TheNewerLookupsChainRegionsAreasAndDistricts) {
    RazuzSDKConfigurationManager::shared().getAddressMode = GetAddressMode::newWay;
    SDKInitializeModel::shared().beId = "BE&1";
    serveNewerLookups();
    auto table = open(ControllerType::addAddress);
    ASSERT_TRUE(table);
    ASSERT_EQ(server.requests().size(), 1u);
    // The ampersand in the business entity id is sent as %26, so it cannot split the query.
    EXPECT_EQ(server.requests()[0].query, "businessEntityId=BE%261");

    // Before a region is chosen no areas are loaded, so the city picker does not open.
    EXPECT_FALSE(openPicker(*table, "City"));  // no areas loaded yet
    choose(*table, "Governorate", "Cairo");
    settle();
    choose(*table, "City", "Maadi");
    settle();
    choose(*table, "Area", "Degla");
    EXPECT_EQ(valueOf(*table, "Area"), "Degla");
    EXPECT_FALSE(openPicker(*table, "Street"));  // streets are not offered in this mode
    EXPECT_FALSE(ui.lastToast());
    auto sent = server.requests();
    // One request each for regions, areas and districts. Paths are matched by suffix because they
    // may carry one or two leading slashes.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(sent[1].path.ends_with("/be-api/areas/4"));
    EXPECT_TRUE(sent[2].path.ends_with("/be-api/districts/40"));

    choose(*table, "City", "Maadi");  // the same area again keeps its district
    settle();
    EXPECT_EQ(valueOf(*table, "Area"), "Degla");
    EXPECT_EQ(valueOf(*table, "Governorate"), "Cairo");

    // This mode has no streets to pick: the person types the street, and the address saves.
    choose(*table, "Area", "Degla");
    type(*table, "Street", "Road 9");
    type(*table, "Building", "4");
    chooseAddressType(*table, "Home");
    server.route("POST", kAddressesPath, FakeReply::json(200, R"({"id":90,"receiverName":"Mona Adel"})"));
    save();
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(server.requestCount("POST", kAddressesPath), 1u);
    auto body = server.requests().back().jsonBody();
    // Ids go out as strings. The typed street has no id or code, so it is sent as id "0" alone.
    EXPECT_EQ(body["governorate"], (nlohmann::ordered_json{{"id", "4"}, {"code", "CAI"}}));
    EXPECT_EQ(body["city"], (nlohmann::ordered_json{{"id", "40"}, {"code", "MAADI"}}));
    EXPECT_EQ(body["area"], (nlohmann::ordered_json{{"id", "400"}, {"code", "DEGLA"}}));
    EXPECT_EQ(body["street"], (nlohmann::ordered_json{{"id", "0"}}));
    // The empty floor, apartment and landmark still keep their slots, so the joined text ends with
    // separators that have nothing between them.
    EXPECT_EQ(body["address"], "Cairo $#!$ Maadi $#!$ Degla $#!$ Road 9 $#!$ 4 $#!$  $#!$  $#!$ ");
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0]->id, 90);
    closeAndExpectFreed();

    // The regions stay for the life of the process: a second form asks for none.
    table = open(ControllerType::addAddress);
    EXPECT_EQ(server.requestCount("GET", "/be-api/regions"), 1u);
    // Giza has no code or id in the regions reply, yet it is still offered and can be chosen.
    EXPECT_EQ(options(openPicker(*table, "Governorate")), (std::vector<std::string>{"Cairo", "Giza"}));
    pick(ui.top<PickerViewController>(), 1);
    EXPECT_EQ(valueOf(*table, "Governorate"), "Giza");
    closeAndExpectFreed();
}

// Each save with something missing shows a toast and sends the host error 103 with the same
// message. The checks run in row order, and nothing reaches the server until all of them pass.
TEST_F(AddressForm, ChecksRunInOrderAndAPassingFormIsPosted) {
    serveGovernorates();
    // With no launch customer the name and mobile start empty, so their checks are reached.
    SDKInitializeModel::shared().customer = nullptr;  // nothing to prefill
    auto table = open(ControllerType::addAddress);
    ASSERT_TRUE(table);
    // Drops the governorate fetch, so the request list afterwards holds only saves.
    server.clearRequests();
    auto expectRefusal = [&](const std::string& message) {
        save();
        EXPECT_EQ(ui.lastToast(), message);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back()->errorCode, 103);
        EXPECT_EQ(errors.back()->message, message);
    };
    expectRefusal("Choose a governorate.");
    choose(*table, "Governorate", "Cairo");
    expectRefusal("Choose a city.");
    choose(*table, "City", "Nasr City");
    expectRefusal("Choose an area.");
    choose(*table, "Area", "District 7");
    expectRefusal("Choose a street.");
    choose(*table, "Street", "Abbas");
    expectRefusal("Enter the building.");
    // Chooses the same places again and adds building 12 and floor 3, so the next check reached is
    // the name.
    fillOldWayAddress(*table);
    // A name of blanks fails as if it were empty.
    type(*table, "Full name", "   ");  // blanks only
    expectRefusal("Enter the full name.");
    type(*table, "Full name", "Mona Adel");
    expectRefusal("Enter the mobile number.");
    type(*table, "Mobile number", "01001234567");
    expectRefusal("Choose an address type.");
    // Eight refusals, one per check: governorate, city, area, street, building, full name, mobile
    // and address type.
    EXPECT_EQ(errors.size(), 8u);
    EXPECT_TRUE(server.requests().empty());

    chooseAddressType(*table, "Home");
    type(*table, "Landmark", "  by the bank ");
    server.route("POST", kAddressesPath, FakeReply::json(200, R"({"id":77,"receiverName":"Mona Adel"})"));
    save();
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    auto body = sent[0].jsonBody();
    // A new address is posted without an id; an edit puts it with one.
    EXPECT_FALSE(body.contains("id"));
    EXPECT_EQ(body["receiverName"], "Mona Adel");  // typed after the blanks, sent trimmed
    EXPECT_EQ(body["addressType"]["code"], "HOME");
    // Home goes out as code "HOME" with id "1", as Work goes out as "WORK" with "2" in the edit
    // test.
    EXPECT_EQ(body["addressType"]["id"], "1");
    EXPECT_EQ(body["isDefault"], false);
    EXPECT_EQ(body["governorate"]["code"], "CAI");
    EXPECT_EQ(body["street"]["code"], "ABS");
    // The landmark is trimmed before joining, and the empty apartment leaves an empty slot between
    // floor 3 and the landmark.
    EXPECT_EQ(body["address"], "Cairo $#!$ Nasr City $#!$ District 7 $#!$ Abbas $#!$ 12 $#!$ 3 $#!$  $#!$ by the bank");
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0]->id, 77);
    // A registered customer's save goes to the form callback, not to the host's success channel.
    EXPECT_TRUE(successes.empty());
    EXPECT_FALSE(form->presentingViewController());  // closed after the save
    closeAndExpectFreed();
}

TEST_F(AddressForm, ArabicDigitsAreSavedAsDigitsAndTheDefaultRowReadsWhetherItIsOn) {
    serveGovernorates();
    SDKInitializeModel::shared().customer = nullptr;
    auto table = open(ControllerType::addAddress);
    ASSERT_TRUE(table);
    choose(*table, "Governorate", "Cairo");
    choose(*table, "City", "Nasr City");
    choose(*table, "Area", "District 7");
    choose(*table, "Street", "Abbas");
    // Arabic-Indic and Eastern Arabic-Indic digits, as either keyboard types them.
    type(*table, "Building", "١٢");
    type(*table, "Floor", "۳");
    type(*table, "Full name", "Mona Adel");
    // Typed in Arabic-Indic digits, the mobile reads back in Western digits, and it is sent that
    // way in the body below.
    type(*table, "Mobile number", "٠١٠٠١٢٣٤٥٦٧");
    EXPECT_EQ(valueOf(*table, "Mobile number"), "01001234567");
    chooseAddressType(*table, "Home");

    // The default row reads off, then on once tapped, then off again.
    auto toggle = ui.find<ui::RadioButton>("Make this my default address");
    ASSERT_TRUE(toggle);
    EXPECT_NE(ui.screenText().find("( ) Make this my default address"), std::string::npos) << ui.screenText();
    ASSERT_ACCEPTED(ui.tap(toggle));
    EXPECT_NE(ui.screenText().find("(•) Make this my default address"), std::string::npos) << ui.screenText();
    ASSERT_ACCEPTED(ui.tap(toggle));
    EXPECT_NE(ui.screenText().find("( ) Make this my default address"), std::string::npos) << ui.screenText();
    // A third tap leaves the toggle on, so the body carries isDefault true.
    ASSERT_ACCEPTED(ui.tap(toggle));

    server.route("POST", kAddressesPath, FakeReply::json(200, R"({"id":78,"receiverName":"Mona Adel"})"));
    save();
    auto body = lastBody("POST", kAddressesPath);
    EXPECT_EQ(body["receiverMobile"], "01001234567");
    EXPECT_EQ(body["isDefault"], true);
    // Building and floor typed in the two Arabic digit sets are saved as 12 and 3.
    EXPECT_EQ(body["address"], "Cairo $#!$ Nasr City $#!$ District 7 $#!$ Abbas $#!$ 12 $#!$ 3 $#!$  $#!$ ");
    toggle.reset();
    closeAndExpectFreed();
}

// The toast reads Arabic while the host's error stays English, and the address type is kept as the
// option's own word, not its Arabic label.
TEST_F(AddressForm, InArabicTheFormReadsArabicAndKeepsTheTypesOwnWord) {
    RazuzSDKConfigurationManager::shared().appLanguage = "ar-eg";
    serveGovernorates();
    auto table = open(ControllerType::addAddress);
    ASSERT_TRUE(table);
    server.clearRequests();
    // The driver's screen text marks a right-to-left layout in this language.
    EXPECT_NE(ui.screenText().find("(right to left)"), std::string::npos);
    save();
    EXPECT_EQ(ui.lastToast(), "اختر المحافظة.");
    EXPECT_TRUE(server.requests().empty());
    // The host is told in English.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.back()->errorCode, 103);
    EXPECT_EQ(errors.back()->message, "Choose a governorate.");

    // The buttons read Arabic; the type the form sends is the option's own word.
    chooseAddressType(*table, "العمل");
    EXPECT_TRUE(ui.find<ui::RadioButton>("العمل")->isOn());
    EXPECT_EQ(form->controller()->radioButtonsCellVM->addressType, "Work");
    closeAndExpectFreed();
}

// A 500 reply shows its statusDescription as the toast and reports one error to the host. The form
// makes no callback, hides its progress indicator and stays presented.
TEST_F(AddressForm, AFailedSaveKeepsTheFormAndReachesTheHost) {
    serveGovernorates();
    auto table = open(ControllerType::addAddress);
    fillOldWayAddress(*table);
    chooseAddressType(*table, "Work");
    server.route("POST", kAddressesPath, FakeReply::json(500, R"({"statusDescription":"Address book full"})"));
    save();
    EXPECT_EQ(ui.lastToast(), "Address book full");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(callbacks.empty());
    EXPECT_FALSE(ui.progressVisible());
    EXPECT_TRUE(form->presentingViewController());
    closeAndExpectFreed();
}

// Anonymous mode sends nothing to the server. The address, given id -100, goes to the host's
// success channel and is written to the console, and then the form closes.
TEST_F(AddressForm, AnAnonymousCustomersAddressStaysOnTheDeviceAndGoesToTheHost) {
    serveGovernorates();
    SDKInitializeModel::shared().customer = nullptr;
    auto table = open(ControllerType::addAddress, AddAddressMode::anonymousCustomer);
    server.clearRequests();
    fillOldWayAddress(*table);
    chooseAddressType(*table, "Other");
    // Captures console output during the save, so the logged address can be checked.
    console::Capture console;
    save();
    EXPECT_TRUE(server.requests().empty());
    ASSERT_EQ(successes.size(), 1u);
    auto address = std::any_cast<std::shared_ptr<AddressList>>(successes[0]);
    EXPECT_EQ(address->id, -100);
    EXPECT_EQ(address->governorate->code, "CAI");
    EXPECT_EQ(address->building(), "12");
    EXPECT_TRUE(callbacks.empty());
    EXPECT_TRUE(console.contains("Address Obj"));
    EXPECT_FALSE(form->presentingViewController());
    closeAndExpectFreed();
}

TEST_F(AddressForm, TheShippingFormHandsTheAddressAndTheChosenCourierToTheCheckout) {
    serveGovernorates();
    server.route("POST", "/zidedova-api/api/merchant/info",
                 FakeReply::json(200, R"([{"code":"A1","name":"Aramex"},{"code":"A2","name":"Aramex"}])"));
    auto table = open(ControllerType::shippingAddressAnonymous);
    fillOldWayAddress(*table);
    type(*table, "Full name", "Guest");
    type(*table, "Mobile number", "01234567890");
    // The picker is requested before the couriers arrive; after settle it is on top with the
    // loaded list and no progress showing.
    openPicker(*table, "Courier");  // comes up once the couriers arrive
    settle();
    auto picker = ui.top<PickerViewController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(options(picker), (std::vector<std::string>{"Aramex", "Aramex"}));
    EXPECT_FALSE(ui.progressVisible());
    pick(picker, 1);
    EXPECT_EQ(valueOf(*table, "Courier"), "Aramex");
    server.clearRequests();
    save();
    // No request is made. The shipping form presents the checkout over itself with the address, id
    // -100, and the courier from the chosen row.
    EXPECT_TRUE(server.requests().empty());
    auto checkout = std::dynamic_pointer_cast<test::StandInPaymentDetails>(form->presentedViewController());
    ASSERT_TRUE(checkout);
    EXPECT_EQ(checkout->controllerType, ControllerType::paymentWithAddress);
    ASSERT_TRUE(checkout->address);
    EXPECT_EQ(checkout->address->id, -100);
    EXPECT_EQ(checkout->address->receiverName, "Guest");
    ASSERT_TRUE(checkout->courier);
    EXPECT_EQ(checkout->courier->code, "A2");  // by position, not by name
    EXPECT_TRUE(successes.empty());
    std::weak_ptr<test::StandInPaymentDetails> weakCheckout = checkout;
    checkout.reset();
    // The local checkout pointer is dropped first; then the host dismisses without animation, and
    // both the form and the checkout must be freed.
    host->dismiss(false);
    closeAndExpectFreed();
    EXPECT_TRUE(weakCheckout.expired());
}

// In the newer lookups a person picks region, area and district in the form's
// language, types the street (these lists have none), and saves.
TEST_F(AddressForm, InTheNewerLookupsAnAddressSavesInEveryLanguage) {
    // Row titles come through Localized, so they follow each language. The codes stay the same
    // across languages, while the joined address text carries the names as chosen.
    RazuzSDKConfigurationManager::shared().getAddressMode = GetAddressMode::newWay;
    serveNewerLookups();
    server.route("POST", kAddressesPath, FakeReply::json(200, R"({"id":91,"receiverName":"Mona Adel"})"));
    struct Case {
        const char* language;
        std::string region, area, district, street;
    };
    for (const auto& c : std::vector<Case>{{"en-gb", "Cairo", "Maadi", "Degla", "Road 9"},
                                           {"ar-eg", "القاهرة", "المعادي", "دجلة", "شارع 9"}}) {
        SCOPED_TRACE(c.language);
        RazuzSDKConfigurationManager::shared().appLanguage = c.language;
        // Requests and callbacks are cleared for each language, so each save is counted on its
        // own.
        server.clearRequests();
        callbacks.clear();
        auto table = open(ControllerType::addAddress);
        ASSERT_TRUE(table);
        choose(*table, Localized::string("governorate_title"), c.region);
        settle();
        choose(*table, Localized::string("city_title"), c.area);
        settle();
        choose(*table, Localized::string("area_title"), c.district);
        EXPECT_FALSE(openPicker(*table, Localized::string("street_name")));  // typed, not picked
        type(*table, Localized::string("street_name"), c.street);
        type(*table, Localized::string("building_title"), "4");
        ASSERT_ACCEPTED(ui.choose(Localized::string("home_title")));
        save();
        expectNoErrors();
        ASSERT_EQ(server.requestCount("POST", kAddressesPath), 1u);
        auto body = lastBody("POST", kAddressesPath);
        EXPECT_EQ(body["governorate"]["code"], "CAI");
        EXPECT_EQ(body["area"]["code"], "DEGLA");
        EXPECT_EQ(body["address"], c.region + " $#!$ " + c.area + " $#!$ " + c.district + " $#!$ " + c.street +
                                       " $#!$ 4 $#!$  $#!$  $#!$ ");
        ASSERT_EQ(callbacks.size(), 1u);
        EXPECT_EQ(callbacks[0]->id, 91);
        // The test's table reference is released before the expiry check, so it cannot outlive the
        // form.
        table.reset();
        closeAndExpectFreed();
    }
}

}  // namespace

// A place list that fails to load leaves the form as it was: the person reads
// which list is missing and how to ask again, asks, and goes on; the host
// hears nothing of it.
namespace {

// Which list the server refuses. Governorates and couriers are old-mode lists; the other three
// belong to the newer mode.
enum class FailingList { governorates, regions, newerAreas, newerDistricts, couriers };

struct FailedPlacesCase {
    const char* name;
    FailingList failing;
    const char* told;
};

// Gives gtest the case's label to print, instead of the struct's raw bytes.
void PrintTo(const FailedPlacesCase& c, std::ostream* os) { *os << c.name; }

class FailedPlaces : public AddressForm, public ::testing::WithParamInterface<FailedPlacesCase> {};

}  // namespace

TEST_P(FailedPlaces, ThePersonIsToldAndAsksAgain) {
    const auto& c = GetParam();
    // Only the governorate and courier lists belong to the old mode; any other case runs in the
    // newer one.
    const bool newWay = c.failing != FailingList::governorates && c.failing != FailingList::couriers;
    if (newWay) RazuzSDKConfigurationManager::shared().getAddressMode = GetAddressMode::newWay;
    // A 503 with an HTML body, which is not the JSON the form reads.
    const auto unavailable = FakeReply::json(503, "<html><body>Service Unavailable</body></html>");
    auto failPrefixed = [&](const std::string& path) {
        for (std::string prefix : {"/", "//"}) server.route("GET", prefix + path, unavailable);
    };
    // Every newer list is served first; then the switch routes the one under test to fail.
    if (newWay) serveNewerLookups();
    switch (c.failing) {
    case FailingList::governorates:
        server.route("GET", kGovsPath, unavailable);
        break;
    case FailingList::regions:
        server.route("GET", "/be-api/regions", unavailable);
        break;
    case FailingList::newerAreas:
        failPrefixed("be-api/areas/4");
        break;
    case FailingList::newerDistricts:
        failPrefixed("be-api/districts/40");
        break;
    case FailingList::couriers:
        // The shipping form needs the tree to fill its address rows, so only the couriers fail.
        serveGovernorates();
        server.route("POST", "/zidedova-api/api/merchant/info", unavailable);
        break;
    }
    auto table = open(c.failing == FailingList::couriers ? ControllerType::shippingAddressAnonymous
                                                         : ControllerType::addAddress);
    ASSERT_TRUE(table);
    // Tapping Courier after its load failed must not bring up an empty picker.
    if (c.failing == FailingList::couriers) {
        // No empty picker after the failure.
        ASSERT_ACCEPTED(ui.tap(field(*table, "Courier")));
        settle();
        EXPECT_FALSE(ui.top<PickerViewController>());
    }
    // Areas load only after a region is chosen and districts only after an area, so the failing
    // request is set off by choosing the rows above it.
    if (c.failing == FailingList::newerAreas || c.failing == FailingList::newerDistricts) {
        choose(*table, "Governorate", "Cairo");
        settle();
    }
    if (c.failing == FailingList::newerDistricts) {
        choose(*table, "City", "Maadi");
        settle();
    }
    // Each case's toast names the missing list and the step that retries it. The courier failure
    // shows a general reply error instead.
    EXPECT_EQ(ui.lastToast(), c.told);
    EXPECT_TRUE(form->presentingViewController());

    // Served again, the list comes when the person does what they were told.
    switch (c.failing) {
    case FailingList::governorates:
    case FailingList::regions:
        // Restores the failed list before the retry tap, under the mode the case runs in.
        if (newWay)
            serveNewerLookups();
        else
            serveGovernorates();
        ASSERT_ACCEPTED(ui.tap(field(*table, "Governorate")));
        settle();
        pick(ui.top<PickerViewController>(), 0);
        EXPECT_EQ(valueOf(*table, "Governorate"), "Cairo");
        break;
    case FailingList::newerAreas:
        // With no areas loaded the city picker stays closed until the region is chosen again.
        EXPECT_FALSE(openPicker(*table, "City"));
        serveNewerLookups();
        choose(*table, "Governorate", "Cairo");
        settle();
        choose(*table, "City", "Maadi");
        EXPECT_EQ(valueOf(*table, "City"), "Maadi");
        break;
    case FailingList::newerDistricts:
        // Likewise, the area picker stays closed until the area row above it is chosen again.
        EXPECT_FALSE(openPicker(*table, "Area"));
        serveNewerLookups();
        choose(*table, "City", "Maadi");
        settle();
        choose(*table, "Area", "Degla");
        EXPECT_EQ(valueOf(*table, "Area"), "Degla");
        break;
    case FailingList::couriers:
        server.route("POST", "/zidedova-api/api/merchant/info",
                     FakeReply::json(200, R"([{"code":"A1","name":"Aramex"}])"));
        ASSERT_ACCEPTED(ui.tap(field(*table, "Courier")));
        settle();
        pick(ui.top<PickerViewController>(), 0);
        EXPECT_EQ(valueOf(*table, "Courier"), "Aramex");
        break;
    }
    // None of the load failures is reported to the host.
    EXPECT_TRUE(errors.empty());
    closeAndExpectFreed();
}

// Each test is named after its case's name field, for example
// AddressForm/FailedPlaces.ThePersonIsToldAndAsksAgain/Regions.
INSTANTIATE_TEST_SUITE_P(
    AddressForm, FailedPlaces,
    ::testing::Values(
        FailedPlacesCase{"Governorates", FailingList::governorates,
                         "Governorates could not be loaded. Tap Governorate to try again."},
        FailedPlacesCase{"Regions", FailingList::regions,
                         "Governorates could not be loaded. Tap Governorate to try again."},
        FailedPlacesCase{"AreasOfARegion", FailingList::newerAreas,
                         "Cities could not be loaded. Choose the governorate again to try again."},
        FailedPlacesCase{"DistrictsOfAnArea", FailingList::newerDistricts,
                         "Areas could not be loaded. Choose the city again to try again."},
        FailedPlacesCase{"CouriersOfTheShippingForm", FailingList::couriers, "The server's reply could not be read."}),
    [](const ::testing::TestParamInfo<FailedPlacesCase>& info) { return std::string(info.param.name); });
