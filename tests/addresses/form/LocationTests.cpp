// The location fix from a scripted provider, the permission alert, and the
// reverse geocoding that fills the form.

#include <nlohmann/json.hpp>

#include "tests/addresses/form/AddressFixture.h"
#include "tests/support/HostLocale.h"
#include "tests/support/ServerPaths.h"
#include "zidedova/addresses/location/FetchLocationViewModel.h"
#include "zidedova/platform/location/LocationManager.h"
#include "zidedova/ui-kit/Localized.h"

using namespace zidedova;
using location::AuthorizationStatus;
using test::FakeReply;

namespace {
using test::kGeocodePath;

// As a maps service answers: its own names for the places, the whole address
// as the formatted one.
const char* kPlace = R"({"results":[{"address_components":[
    {"long_name":"4","types":["street_number"]},
    {"long_name":"Abbas","types":["route"]},
    {"long_name":"District 7","types":["sublocality_level_1","sublocality","political"]},
    {"long_name":"Nasr City","types":["administrative_area_level_2","political"]},
    {"long_name":"Cairo Governorate","short_name":"Cairo","types":["administrative_area_level_1","political"]},
    {"long_name":"Egypt","types":["country","political"]}],
    "formatted_address":"4 Abbas, District 7, Nasr City, Cairo Governorate, Egypt"}]})";

// Builds a fix that carries only a coordinate; every other field of the location keeps its
// default, which is all these tests need to drive the form.
location::Location at(double latitude, double longitude) {
    location::Location fix;
    fix.coordinate = {latitude, longitude};
    return fix;
}

// Fixture that installs a scripted location provider before each test and loads the cached
// governorate tree, so that geocoded names have entries to match against.
class Location : public test::AddressTest {
protected:
    void SetUp() override {
        AddressTest::SetUp();
        // The provider has to be set before any form opens, because the tap in openAndLocate
        // starts location updates through the manager.
        location::LocationManager::setProvider(provider);
        // Without this tree a geocoded place would match no entry, and no row would be filled.
        ShippingInfo::shared().handleGovernoratesReply(std::string(test::kGovernorates), nullptr);
    }
    void TearDown() override {
        // Clearing the provider keeps a scripted one, with its counters and status, from carrying
        // over into the next test.
        location::LocationManager::setProvider(nullptr);
        AddressTest::TearDown();
    }

    // Opens the add-address form, taps the current-location row and returns the form's table; the
    // returned pointer can be null if the view is gone, so callers check it before use.
    std::shared_ptr<ui::TableView> openAndLocate() {
        form = openForm(ControllerType::addAddress);
        EXPECT_ACCEPTED(ui.tap("Use my current location"));
        return form->tableView.lock();
    }

    // Checks the one alert shown when location cannot be used: its title, its message, and exactly
    // two actions in the order Cancel then Settings. It then answers Cancel so that the next check
    // starts with no alert.
    void expectPermissionAlert() {
        auto alert = ui.alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), Localized::string("Location Permissions Denied"));
        EXPECT_EQ(alert->message(), Localized::string("need_location_access_message"));
        EXPECT_EQ(ui.alertActionTitles(),
                  (std::vector<std::string>{Localized::string("Cancel"), Localized::string("Settings")}));
        EXPECT_ACCEPTED(ui.answerAlert(Localized::string("Cancel")));
    }

    // Taps back, drops the fixture's own reference and lets pending work run; the weak pointer
    // expiring shows that nothing else, such as a pending callback, still holds the form.
    void closeForm() {
        std::weak_ptr<AddAddressViewController> weak = form;
        ASSERT_ACCEPTED(ui.tap("back"));
        form.reset();
        settle();
        EXPECT_TRUE(weak.expired());
    }

    // Shared by the fixture and the tests: tests set its status and services flag, deliver or fail
    // fixes, and read its start, stop and permission-request counters.
    std::shared_ptr<location::ManualLocationProvider> provider = std::make_shared<location::ManualLocationProvider>();
    std::shared_ptr<AddAddressViewController> form;
};

TEST_F(Location, OnlyTheLastFixIsKeptAndItsPlaceFillsTheForm) {
    provider->status = AuthorizationStatus::authorizedWhenInUse;
    server.route("POST", kGeocodePath, FakeReply::json(200, kPlace));
    auto table = openAndLocate();
    // Permission is already granted, so updating starts as soon as the row is tapped.
    EXPECT_EQ(provider->startCount, 1);
    ASSERT_TRUE(table);

    // Two fixes arrive in one batch, and only the last one is stored and geocoded, as the saved
    // coordinates and the single request below show.
    provider->deliver({at(29.9, 31.1), at(30.0444, 31.2357)});
    settle();
    auto& defaults = foundation::UserDefaults::standard();
    EXPECT_DOUBLE_EQ(defaults.doubleValue("latitude"), 30.0444);
    EXPECT_DOUBLE_EQ(defaults.doubleValue("longitude"), 31.2357);
    // Updating stops once a fix has been taken, which is why a later delivery is ignored.
    EXPECT_EQ(provider->stopCount, 1);

    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].path, kGeocodePath);
    // Each coordinate is written with six decimals, so 30.0444 becomes 30.044400, and the maps key
    // follows them.
    EXPECT_EQ(sent[0].query, "latlng=30.044400,31.235700&key=maps-key");
    EXPECT_EQ(sent[0].body, "{}");
    EXPECT_FALSE(sent[0].header("Authorization"));  // no customer token to the maps service

    // The governorate takes the short name of level 1 (Cairo) rather than its long name; the city
    // comes from level 2, the area from sublocality level 1 and the street from the route.
    EXPECT_EQ(valueOf(*table, "Governorate"), "Cairo");
    EXPECT_EQ(valueOf(*table, "City"), "Nasr City");
    EXPECT_EQ(valueOf(*table, "Area"), "District 7");
    EXPECT_EQ(valueOf(*table, "Street"), "Abbas");
    EXPECT_EQ(ui.lastToast(), "Filled in from your location.");

    provider->deliver({at(31.0, 32.0)});  // updating stopped after the fix
    settle();
    // No second request goes out, and the stored latitude still holds the first fix's value.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_DOUBLE_EQ(defaults.doubleValue("latitude"), 30.0444);
    closeForm();
}

// A host process under a comma-decimal locale (a GUI toolkit sets it from
// LANG) asks for the same place and fills the form the same way.
TEST_F(Location, TheHostsCommaDecimalLocaleChangesNothingOfTheLookup) {
    // For the scope of this guard the process uses a comma as its decimal separator; the lookup
    // must still write dots.
    test::CommaDecimalLocale german;
    ASSERT_TRUE(german.active());
    provider->status = AuthorizationStatus::authorizedWhenInUse;
    server.route("POST", kGeocodePath, FakeReply::json(200, kPlace));
    auto table = openAndLocate();
    ASSERT_TRUE(table);
    provider->deliver({at(30.0444, 31.2357)});
    settle();

    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    // The query is identical to the one sent under the default locale, so the coordinate text does
    // not follow the process locale.
    EXPECT_EQ(sent[0].query, "latlng=30.044400,31.235700&key=maps-key");
    EXPECT_DOUBLE_EQ(foundation::UserDefaults::standard().doubleValue("latitude"), 30.0444);
    EXPECT_EQ(valueOf(*table, "City"), "Nasr City");
    EXPECT_EQ(valueOf(*table, "Street"), "Abbas");
    EXPECT_EQ(ui.lastToast(), "Filled in from your location.");
    closeForm();
}

TEST_F(Location, ARefusedOrFailedFixEndsWithThePermissionAlert) {
    // Each case sets the provider's services flag and authorization and may also fail the manager
    // after it has started.
    struct Case {
        const char* name;
        bool servicesEnabled;
        AuthorizationStatus status;
        bool failAfterStart;
    };
    std::vector<Case> cases{
        {"services off", false, AuthorizationStatus::authorizedAlways, false},
        {"denied", true, AuthorizationStatus::denied, false},
        {"restricted", true, AuthorizationStatus::restricted, false},
        {"manager failure", true, AuthorizationStatus::authorizedAlways, true},
    };
    // The fixture is reused across cases, so each case ends with closeForm to free its form before
    // the next form opens.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        provider->servicesEnabled = c.servicesEnabled;
        provider->status = c.status;
        openAndLocate();
        settle();
        // With permission granted, updating starts and no alert appears until the provider reports
        // a failure.
        if (c.failAfterStart) {
            EXPECT_FALSE(ui.alert());
            provider->fail({location::LocationError::locationUnknown, "no fix"});
            settle();
        }
        expectPermissionAlert();
        EXPECT_FALSE(ui.alert());  // one alert only
        // No fix ever arrives in these cases, so no geocode request is sent.
        EXPECT_TRUE(server.requests().empty());
        closeForm();
    }
}

// With an undetermined status the form asks for always-authorization and waits; it starts updating
// only when the provider reports the grant.
TEST_F(Location, AFirstRequestAsksForPermissionAndStartsOnceGranted) {
    provider->status = AuthorizationStatus::notDetermined;
    // The lookup fails with a 500, so the fix is still saved, but the form stays empty and no
    // alert is raised.
    server.route("POST", kGeocodePath, FakeReply::json(500, R"({"statusDescription":"quota"})"));
    auto table = openAndLocate();
    settle();
    EXPECT_EQ(provider->alwaysAuthorizationRequests, 1);
    EXPECT_EQ(provider->startCount, 0);

    provider->changeAuthorization(AuthorizationStatus::authorizedAlways);
    settle();
    EXPECT_EQ(provider->startCount, 1);
    provider->deliver({at(30.1, 31.3)});
    settle();
    EXPECT_DOUBLE_EQ(foundation::UserDefaults::standard().doubleValue("latitude"), 30.1);
    EXPECT_EQ(server.requestCount("POST", kGeocodePath), 1u);
    // value_or("") makes a missing value and an empty value both count as unfilled.
    EXPECT_FALSE(valueOf(*table, "Governorate").value_or("").size());  // a failed lookup changes nothing
    EXPECT_FALSE(ui.alert());
    closeForm();
}

// Each case feeds a raw reply to the static parser and compares all five fields of the place.
TEST_F(Location, GeocodeRepliesOfAnyShapeGiveAPlace) {
    struct Case {
        const char* name;
        const char* reply;
        PlacesModel expected;
    };
    // No results, a reply that is not an object, a formatted address alone, or only unknown types
    // all give an empty place. A neighborhood fills the area and a locality fills the city when
    // the levels are absent. A later component of a type overrides an earlier one, one component
    // with two types fills both fields, a numeric name becomes its text, and null leaves the field
    // empty.
    std::vector<Case> cases{
        {"no results", R"({"results":[]})", {}},
        {"not an object", R"([1,2])", {}},
        {"only a formatted address: no street", R"({"results":[{"formatted_address":"Tahrir Sq, Cairo"}]})", {}},
        {"unknown types", R"({"results":[{"address_components":[{"long_name":"X","types":["premise"]}]}]})", {}},
        {"the road is the street; a locality or neighbourhood stands in for a missing level",
         R"({"results":[{"address_components":[{"long_name":"Baghdad","types":["route"]},
            {"long_name":"Korba","types":["neighborhood"]},{"long_name":"Cairo","types":["locality"]}]}]})",
         {std::nullopt, std::nullopt, "Cairo", "Korba", "Baghdad"}},
        {"later wins, one component fills two",
         R"({"results":[{"address_components":[{"long_name":"A","types":["country"]},{"long_name":"B","types":["country"]},
            {"long_name":"Giza","types":["administrative_area_level_2","sublocality_level_1"]},
            {"long_name":7,"types":["administrative_area_level_1"]},{"long_name":null,"types":["route"]}]}]})",
         {"B", "7", "Giza", "Giza", std::nullopt}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto place = FetchLocationViewModel::parseGeocodeResult(nlohmann::ordered_json::parse(c.reply));
        EXPECT_EQ(place.country, c.expected.country);
        EXPECT_EQ(place.state, c.expected.state);
        EXPECT_EQ(place.city, c.expected.city);
        EXPECT_EQ(place.area, c.expected.area);
        EXPECT_EQ(place.street, c.expected.street);
    }

    // Without both coordinates nothing is sent and nobody is called.
    auto model = FetchLocationViewModel::create();
    int calls = 0;
    // The latitude is present but the longitude is missing.
    model->reverseGeocode(30.0, std::nullopt, [&](auto, auto) { ++calls; });
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(server.requests().empty());
}

// A person in either language: the rows take the entries the service's names
// stand for, shown in the form's language, and the toast names the rows left
// to pick; a position the lookups know nothing of fills nothing and says so.
TEST_F(Location, TheFixFillsWhatMatchesAndTellsWhichRowsToPick) {
    // The street Unknown Lane is not in the cached tree, so the other three rows fill and the
    // toast names the Street row as the one to pick.
    const char* partial = R"({"results":[{"address_components":[
        {"long_name":"Unknown Lane","types":["route"]},
        {"long_name":"District 7","types":["sublocality_level_1"]},
        {"long_name":"Nasr City","types":["administrative_area_level_2"]},
        {"long_name":"Cairo Governorate","types":["administrative_area_level_1"]}],
        "formatted_address":"Unknown Lane, District 7, Nasr City, Cairo Governorate, Egypt"}],"status":"OK"})";
    // A governorate outside the cached tree matches nothing, so no row is filled.
    const char* elsewhere = R"({"results":[{"address_components":[
        {"long_name":"Luxor Governorate","types":["administrative_area_level_1"]}]}],"status":"OK"})";
    struct Case {
        const char* language;
        const char* reply;
        std::vector<std::string> rows;  // governorate, city, area, street
        std::string toast;
    };
    // An Arabic launch shows the second names of the same entries (Al Qahira, Madinet Nasr), while
    // District 7 reads the same in both languages; the upper-case EN is treated as English.
    std::vector<Case> cases{
        {"en-gb",
         partial,
         {"Cairo", "Nasr City", "District 7", ""},
         "Filled in from your location. Choose from the lists: Street."},
        {"ar-eg",
         partial,
         {"Al Qahira", "Madinet Nasr", "District 7", ""},
         "تم ملء العنوان من موقعك. اختر من القوائم: الشارع."},
        {"EN",
         elsewhere,
         {"", "", "", ""},
         "We couldn't match your location to the places we deliver to. Choose the governorate, city, area and "
         "street from the lists."},
        {"ar-eg",
         R"({"results":[],"status":"ZERO_RESULTS"})",
         {"", "", "", ""},
         "تعذّرت مطابقة موقعك مع الأماكن التي نوصّل إليها. اختر المحافظة والمدينة والمنطقة والشارع من القوائم."},
    };
    provider->status = AuthorizationStatus::authorizedWhenInUse;
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.toast);
        // The language is set before the form opens, so both the rows and the toast use it.
        RazuzSDKConfigurationManager::shared().appLanguage = c.language;
        server.route("POST", kGeocodePath, FakeReply::json(200, c.reply));
        form = openForm(ControllerType::addAddress);
        // The row title is looked up through Localized because its text differs by language.
        ASSERT_ACCEPTED(ui.tap(Localized::string("current_location")));
        provider->deliver({at(30.06, 31.34)});
        settle();
        auto table = form->tableView.lock();
        EXPECT_EQ(placesShown(*table), c.rows);
        EXPECT_EQ(ui.lastToast(), c.toast);
        // Releases the test's strong hold on the table before closeForm checks that the form is
        // freed.
        table.reset();
        closeForm();
    }
}

}  // namespace
