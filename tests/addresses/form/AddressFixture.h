/*
 * Sets up each address-form test against shared singletons. SetUp resets the shipping and
 * configuration state and points the SDK and the maps settings at the fake server. It then
 * registers the scenes the form can open, subscribes recorders to the launch success and error
 * channels, and shows a bare host controller. Tests open the form through openForm, drive it with
 * the picker and typing helpers, and call settle to let server replies land. TearDown undoes the
 * registrations and singleton changes so the next test starts from the same state. Fields are
 * found by their visible label, so the helpers depend on the localized titles and on the asterisk
 * that marks a required row.
 */
#pragma once
// A host screen on a window, the fake platform server, the address screens
// registered with stand-ins for the map and the checkout, and recorders for
// what reaches the host's success and error callbacks.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/FakePlatformServer.h"
#include "tests/support/SharedStateFixture.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/UIDriver.h"
#include "zidedova/addresses/form/AddAddressViewController.h"
#include "zidedova/addresses/form/AddressFormCells.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/foundation/UserDefaults.h"
#include "zidedova/platform/location/MapsServiceSettings.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/PickerView.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/ui-kit/AddressScreens.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/PickerViewController.h"
#include "zidedova/ui-kit/TextInputTableViewCell.h"

namespace zidedova::test {

// The checkout, until its own screen registers: remembers what it was given.
class StandInPaymentDetails : public ui::ViewController, public PaymentWithAddressScreen {
public:
    // Keeps the last address, courier and controller type it was handed, so a test can check what
    // the shipping form passed to the checkout once its save succeeds.
    void setDeliveryAddress(std::shared_ptr<AddressList> address, std::shared_ptr<Courier> courier,
                            ControllerType type) override {
        this->address = std::move(address);
        this->courier = std::move(courier);
        controllerType = type;
    }
    std::shared_ptr<AddressList> address;
    std::shared_ptr<Courier> courier;
    // Stays empty until setDeliveryAddress runs, so a test can tell a call that never happened
    // apart from a call with any controller type.
    std::optional<ControllerType> controllerType;
};

// The map, until its own screen registers.
class StandInMap : public ui::ViewController, public MapScreen {};

// Two governorates. Cairo goes down to two streets under District 7, and its District 8 has no
// streetDataModels key at all. Giza's one city, Dokki, has an empty area list. These shapes drive
// the no-streets and no-areas picker cases.
inline const char* kGovernorates = R"([
  {"code":"CAI","namePrimaryLang":"Cairo","nameSecondaryLang":"Al Qahira","id":1,"cityDataModels":[
    {"code":"NC","namePrimaryLang":"Nasr City","nameSecondaryLang":"Madinet Nasr","id":11,"areaDataModels":[
      {"code":"D7","namePrimaryLang":"District 7","id":111,"streetDataModels":[
        {"code":"ABS","namePrimaryLang":"Abbas","id":1111},{"code":"MKR","namePrimaryLang":"Makram","id":1112}]},
      {"code":"D8","namePrimaryLang":"District 8","id":112}]}]},
  {"code":"GIZ","namePrimaryLang":"Giza","nameSecondaryLang":"Al Giza","id":2,"cityDataModels":[
    {"code":"DOK","namePrimaryLang":"Dokki","id":21,"areaDataModels":[]}]}
])";

// gtest builds a fresh fixture for each test, so the member server already has its base URL when
// SetUp reads it, and the recorder vectors start empty every time.
class AddressTest : public SharedStateTest {
protected:
    void SetUp() override {
        SharedStateTest::SetUp();
        ShippingInfo::shared().resetCustomerState();
        // The old lookup mode is where every test starts; tests that need the regions chain switch
        // to the newer mode after SetUp.
        RazuzSDKConfigurationManager::shared().getAddressMode = GetAddressMode::oldWay;
        RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
        // A launch customer with a token: the registered add form prefills name and mobile from
        // it, and the lookup request carries the token as a bearer header.
        auto customer = std::make_shared<LaunchCustomerModel>("Mona Adel", "mona@x.io", "01001234567");
        customer->token = "tok-abc";
        SDKInitializeModel::shared().customer = customer;
        // User defaults are written to a per-test temporary directory, so values saved by one test
        // cannot be read by the next.
        foundation::UserDefaults::setStorageDirectory(defaultsDirectory.path());
        auto base = server.baseURL();
        // Drops the base URL's last character, so a base ending in a slash is stored for the maps
        // service without it.
        location::MapsServiceSettings::shared().baseAddress = base.substr(0, base.size() - 1);
        location::MapsServiceSettings::shared().key = "maps-key";

        // Component scenes are registered first; the two registrations after it make the payment
        // and map scenes yield the local recording classes when the form navigates to them.
        registerComponentScenes();
        ui::Storyboard::registerScene("Merchant", "PaymentDetailsViewController",
                                      [] { return std::make_shared<StandInPaymentDetails>(); });
        ui::Storyboard::registerScene("Address", "MapViewController", [] { return std::make_shared<StandInMap>(); });
        auto& channels = LaunchChannels::shared();
        // The subscriptions capture this and go into the channels' dispose bag, which TearDown
        // replaces, so they end before the fixture and its vectors are destroyed.
        channels.disposeBag.insert(
            channels.success.subscribe([this](const std::any& value) { successes.push_back(value); }));
        channels.disposeBag.insert(
            channels.error.subscribe([this](const std::shared_ptr<RazuzError>& error) { errors.push_back(error); }));
        // openForm presents from this host, and showing it on the driver's window is what makes
        // presentation and taps possible.
        host = std::make_shared<ui::ViewController>();
        ui.show(host);
    }

    // The scenes are unregistered and the dispose bag replaced before draining, so work still
    // queued during the drain cannot reach this test's recorders. The singletons are reset after
    // that, and the base class tears down last.
    void TearDown() override {
        ui::Storyboard::unregisterScene("Merchant", "PaymentDetailsViewController");
        ui::Storyboard::unregisterScene("Address", "MapViewController");
        LaunchChannels::shared().disposeBag = rx::DisposeBag();
        ui.drain();
        // Assigning a default-constructed settings object drops the base address and key set in
        // SetUp.
        location::MapsServiceSettings::shared() = location::MapsServiceSettings();
        ShippingInfo::shared().resetCustomerState();
        RazuzSDKConfigurationManager::shared().getAddressMode = GetAddressMode::oldWay;
        SharedStateTest::TearDown();
    }

    // The form as a host or another screen opens it.
    std::shared_ptr<AddAddressViewController> openForm(ControllerType type,
                                                       AddAddressMode mode = AddAddressMode::registerCustomer,
                                                       std::shared_ptr<AddressList> address = nullptr) {
        // dynamic_pointer_cast yields null if the scene is not an AddAddressViewController.
        // EXPECT_TRUE records that, and the early return keeps the caller from dereferencing it.
        auto form = std::dynamic_pointer_cast<AddAddressViewController>(
            ui::Storyboard("Address").instantiateViewController("AddAddressViewController"));
        EXPECT_TRUE(form);
        if (!form) return nullptr;
        form->controllerType = type;
        form->mode = mode;
        form->addedAddress = std::move(address);
        // Every save callback is appended rather than kept as the latest, so tests check how many
        // saves happened as well as what was saved.
        form->callback = [this](std::shared_ptr<AddressList> saved) { callbacks.push_back(saved); };
        // Drained after presenting, so the form has loaded its table before the test reads it.
        host->present(form, true);
        ui.drain();
        return form;
    }

    // Lets the server's replies arrive.
    void settle() {
        // Twenty rounds of a 20 ms run loop, each followed by a drain. The condition never holds,
        // so each round runs its full timeout, about 0.4 s in all; a reply delayed longer than
        // that lands only after a later wait.
        for (int i = 0; i < 20; ++i) {
            ui.pump().runUntil([] { return false; }, 0.02);
            ui.drain();
        }
    }

    void serveGovernorates() {
        // Serves kGovernorates on the old-way path; tests that need a slow or failing reply route
        // their own instead.
        server.route("GET", "/zidedova-api/api/lookups/govs", FakeReply::json(200, kGovernorates));
    }

    // The newer lookups: two regions (Giza without code or id), Cairo's one
    // area and its one district, under the server's base with or without its slash.
    void serveNewerLookups() {
        server.route(
            "GET", "/be-api/regions",
            FakeReply::json(200, R"([{"id":4,"code":"CAI","nameEn":"Cairo","nameAr":"القاهرة"},{"nameEn":"Giza"}])"));
        auto areas = FakeReply::json(200, R"([{"id":40,"code":"MAADI","nameEn":"Maadi","nameAr":"المعادي"}])");
        auto districts = FakeReply::json(200, R"([{"id":400,"code":"DEGLA","nameEn":"Degla","nameAr":"دجلة"}])");
        // A request may reach these paths with one leading slash or two, so both spellings get the
        // same reply.
        for (std::string prefix : {"/", "//"}) {
            server.route("GET", prefix + "be-api/areas/4", areas);
            server.route("GET", prefix + "be-api/districts/40", districts);
        }
    }

    // The body of the last `method` request to `path`.
    nlohmann::ordered_json lastBody(const std::string& method, const std::string& path) {
        // Later matches overwrite earlier ones, so the last request wins. With no match the result
        // stays a null json value, and every comparison on it fails.
        nlohmann::ordered_json body;
        for (auto& sent : server.requests())
            if (sent.method == method && sent.path == path) body = sent.jsonBody();
        return body;
    }

    // No error reached the host; the first one's message when one did.
    void expectNoErrors() {
        // value_or keeps an error without a message from breaking the failure output.
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front()->message.value_or(""));
    }

    // Row texts of the form's table, in order: a text row's title, a head's
    // title, or the cell kind for the others.
    std::vector<std::string> rowTitles(ui::TableView& table) {
        std::vector<std::string> out;
        for (auto& cell : ui.cells(table)) out.push_back(describe(cell));
        return out;
    }

    // Classifies a cell by trying each known cell type in turn. A released label reads "<no
    // label>" and an unknown cell reads "?", so a layout change shows up as a mismatched title
    // rather than a crash.
    static std::string describe(const std::shared_ptr<ui::TableViewCell>& cell) {
        auto text = [](const std::weak_ptr<ui::Label>& label) {
            auto l = label.lock();
            return l ? l->text().value_or("") : std::string("<no label>");
        };
        if (auto row = std::dynamic_pointer_cast<TextInputTableViewCell>(cell)) return text(row->titleLabel);
        if (auto head = std::dynamic_pointer_cast<AddAddressSectionHeadTableViewCell>(cell)) {
            return "head " + text(head->labelHeader);
        }
        if (auto triple = std::dynamic_pointer_cast<MultipleTextInputTableViewCell>(cell)) {
            return text(triple->titleBuilding) + "|" + text(triple->titleFloor) + "|" + text(triple->titleApartment);
        }
        if (std::dynamic_pointer_cast<RadioButtonTableViewCell>(cell)) return "address type";
        if (auto toggle = std::dynamic_pointer_cast<DefaultAddressTableViewCell>(cell)) {
            return "toggle " + text(toggle->titleLabel);
        }
        return "?";
    }

    // The field a person finds by the label before it ("*" marks a required row).
    std::shared_ptr<ui::TextField> field(ui::TableView&, const std::string& title) {
        // Required rows put an asterisk after their label, so the starred title is tried first;
        // for example, "City" finds "City*" in the add form. The table argument is unused: the
        // search covers the whole driven screen and takes the first match.
        auto required = ui.findAll<ui::TextField>(title + "*");
        if (!required.empty()) return required.front();
        auto plain = ui.findAll<ui::TextField>(title);
        return plain.empty() ? nullptr : plain.front();
    }
    std::optional<std::string> valueOf(ui::TableView& table, const std::string& title) {
        auto f = field(table, title);
        EXPECT_TRUE(f) << title;
        // A missing field records a failure that names the title and yields nullopt, so the
        // caller's own comparison fails as well.
        return f ? f->text() : std::nullopt;
    }

    // The governorate, city, area and street rows' texts ("" for an empty row).
    std::vector<std::string> placesShown(ui::TableView& table) {
        std::vector<std::string> shown;
        // Titles go through Localized::string, so the same helper reads the rows in either app
        // language.
        for (const char* title : {"governorate_title", "city_title", "area_title", "street_name"})
            shown.push_back(valueOf(table, Localized::string(title)).value_or(""));
        return shown;
    }

    // A person taps a picker field; the picker comes up over the form (none when it does not).
    std::shared_ptr<PickerViewController> openPicker(ui::TableView& table, const std::string& title) {
        auto f = field(table, title);
        if (!f) return nullptr;
        // The tap itself must be accepted. Whatever is on top afterwards is returned, which is
        // null when the form declines to open a picker, as for an area without streets.
        EXPECT_ACCEPTED(ui.tap(f));
        return ui.top<PickerViewController>();
    }

    std::vector<std::string> options(const std::shared_ptr<PickerViewController>& picker) {
        std::vector<std::string> out;
        if (!picker) return out;
        for (const auto& option : picker->selectableOptions) out.push_back(option.value_or("<none>"));
        return out;
    }

    // Spins the wheel to `row` and closes the card with its cross, which hands the row back.
    void pick(const std::shared_ptr<PickerViewController>& picker, int row) {
        // ASSERT in a void helper ends only this helper and records the failure; the calling test
        // goes on.
        ASSERT_TRUE(picker);
        ASSERT_ACCEPTED(ui.spin(picker->picker.lock(), row));
        // Closing the card with its localized Close button is what commits the spun row to the
        // form.
        ASSERT_ACCEPTED(ui.tap(Localized::string("Close")));
    }

    void choose(ui::TableView& table, const std::string& title, const std::string& option) {
        auto picker = openPicker(table, title);
        ASSERT_TRUE(picker) << title;
        // Spins to the option by its text rather than by index, so it works whatever order the
        // list comes in.
        ASSERT_ACCEPTED(ui.spin(picker->picker.lock(), option));
        ASSERT_ACCEPTED(ui.tap(Localized::string("Close")));
    }

    void type(ui::TableView& table, const std::string& title, const std::string& text) {
        auto f = field(table, title);
        ASSERT_TRUE(f) << title;
        ASSERT_ACCEPTED(ui.type(f, text));
        // Ending editing lets the form take the typed text, as when a person leaves the field.
        ui.endEditing(f);
    }

    // Declared before the driver and the host, so when members are destroyed in reverse order the
    // server outlives everything that might still call it.
    FakePlatformServer server;
    UIDriver ui;
    TempDirectory defaultsDirectory;
    std::shared_ptr<ui::ViewController> host;
    // Filled by the channel subscriptions in SetUp and by the form callback in openForm.
    std::vector<std::any> successes;
    std::vector<std::shared_ptr<RazuzError>> errors;
    std::vector<std::shared_ptr<AddressList>> callbacks;
};

}  // namespace zidedova::test
