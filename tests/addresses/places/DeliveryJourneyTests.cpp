// A person's whole road to a delivery position: from the nearby list to a
// new address, onto the map, through the delivery chooser to the search, and
// back to the form with the chosen place's position filled in.

#include "tests/addresses/places/PlacesFixture.h"
#include "zidedova/addresses/delivery/SelectDeliveryLocationViewController.h"
#include "zidedova/addresses/map/MapViewController.h"
#include "zidedova/addresses/nearby/NearbyAddressViewController.h"
#include "zidedova/ui-kit/Localized.h"

using namespace zidedova;
using test::FakeReply;

namespace {

// Adds nothing to the shared places fixture; the journey test uses its server, its host and its
// helpers.
class DeliveryJourney : public test::PlacesTest {};

TEST_F(DeliveryJourney, FromTheNearbyListThroughTheChooserAndTheMapToAChosenPosition) {
    // An empty book means the chooser offers only the map row.
    server.route("GET", test::kAddressesPath, FakeReply::json(200, "[]"));
    serveGovernorates();
    // A single prediction whose place id is the one the details lookup will be asked for.
    server.route("POST", test::kAutocompletePath,
                 test::predictions({test::prediction("Abbas El Akkad", "Nasr City", "place-akkad")}));
    server.route("GET", test::kPlaceDetailsPath,
                 FakeReply::json(200, R"({"result":{"geometry":{"location":{"lat":30.0596,"lng":31.3371}}}})"));
    // Components are matched by type. The route fills Street, level 1 fills Governorate (shown as
    // "Cairo", not "Cairo Governorate"), level 2 fills City, and sublocality_level_1 fills Area.
    server.route("POST", test::kGeocodePath, FakeReply::json(200, R"({"results":[{"address_components":[
        {"long_name":"Abbas","types":["route"]},
        {"long_name":"Cairo Governorate","types":["administrative_area_level_1"]},
        {"long_name":"Nasr City","types":["administrative_area_level_2"]},
        {"long_name":"District 7","types":["sublocality_level_1"]}],
        "formatted_address":"Abbas, District 7, Nasr City, Cairo Governorate, Egypt"}]})"));

    // Only weak references are kept, so at the end the test can show the nearby list, the form and
    // the map were all freed.
    std::weak_ptr<NearbyAddressViewController> nearby;
    std::weak_ptr<AddAddressViewController> form;
    std::weak_ptr<MapViewController> map;
    {
        auto screen = std::dynamic_pointer_cast<NearbyAddressViewController>(
            ui::Storyboard("Address").instantiateViewController("NearbyAddressViewController"));
        ASSERT_TRUE(screen);
        screen->mode = NearbyAddressViewController::ProceedMode::callBack;
        host->present(screen, true);
        nearby = screen;
    }
    settle();

    ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>("addAddress")));
    settle();
    form = ui.top<AddAddressViewController>();
    ASSERT_FALSE(form.expired());
    ASSERT_ACCEPTED(ui.tap(Localized::string("select_location_on_map")));
    settle();
    map = ui.top<MapViewController>();
    ASSERT_FALSE(map.expired());
    // A position is delivered before the search, because typing before one shows a toast and sends
    // nothing.
    deliverFix(30.0, 31.0);

    ASSERT_ACCEPTED(ui.tap(Localized::string("delivery_location")));
    settle();
    ASSERT_TRUE(ui.top<SelectDeliveryLocationViewController>());
    ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>("nextAction")));
    settle();
    ASSERT_EQ(ui.topViewController(), map.lock());
    auto search = ui.find<ui::TextField>(Localized::string("search_location"));
    EXPECT_TRUE(search->isEditing());
    // Every keystroke sends its own search, so the five letters of "Abbas" give the five requests
    // waited for below.
    ASSERT_ACCEPTED(ui.type(search, "Abbas"));
    // The field is released right away, so the test holds no reference into the map's views.
    search.reset();
    ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kAutocompletePath).size() == 5; }));
    settle();
    auto row = ui.findRow({"Abbas El Akkad", "Nasr City"});
    ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>("selectPlace", row.cell)));
    row = {};
    // Two geocode requests are expected: one for the delivered position (30.0, 31.0) and one for
    // the chosen place's position.
    ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kGeocodePath).size() == 2; }));
    settle();

    // Back on the form: the place's position was looked up and its address fills the rows.
    EXPECT_EQ(ui.topViewController(), form.lock());
    EXPECT_EQ(requestsTo(test::kPlaceDetailsPath).at(0).query, "place_id=place-akkad&fields=geometry&key=maps-key");
    // The position is printed with six decimals, so 30.0596 is sent as 30.059600.
    EXPECT_EQ(requestsTo(test::kGeocodePath).back().query, "latlng=30.059600,31.337100&key=maps-key");
    auto table = form.lock()->tableView.lock();
    EXPECT_EQ(valueOf(*table, "Governorate"), "Cairo");
    EXPECT_EQ(valueOf(*table, "City"), "Nasr City");
    EXPECT_EQ(valueOf(*table, "Area"), "District 7");
    EXPECT_EQ(valueOf(*table, "Street"), "Abbas");
    table.reset();
    EXPECT_TRUE(errors.empty());

    ASSERT_ACCEPTED(ui.tap("back"));
    settle();
    EXPECT_EQ(ui.topViewController(), nearby.lock());
    // Dismissing from the host must free all three screens; any reference still held by the test
    // would keep one alive.
    host->dismiss(false);
    settle();
    EXPECT_TRUE(map.expired());
    EXPECT_TRUE(form.expired());
    EXPECT_TRUE(nearby.expired());
}

// A place picked on the map fills the form as a location fix does: the
// maps service's names matched to the lookups, shown in the form's language.
TEST_F(DeliveryJourney, APlacePickedOnTheMapFillsTheFormInEveryLanguage) {
    serveGovernorates();
    server.route("POST", test::kAutocompletePath,
                 test::predictions({test::prediction("City Stars", "Nasr City, Cairo", "place-stars")}));
    server.route("GET", test::kPlaceDetailsPath,
                 FakeReply::json(200, R"({"result":{"geometry":{"location":{"lat":30.0729,"lng":31.3456}}}})"));
    server.route("POST", test::kGeocodePath, FakeReply::json(200, R"({"results":[{"address_components":[
        {"long_name":"Makram Street","types":["route"]},
        {"long_name":"District 7","types":["sublocality_level_1"]},
        {"long_name":"Nasr City","types":["administrative_area_level_2"]},
        {"long_name":"Cairo Governorate","types":["administrative_area_level_1"]}],
        "formatted_address":"Makram Street, District 7, Nasr City, Cairo Governorate, Egypt"}]})"));
    struct Case {
        const char* language;
        std::vector<std::string> rows;
    };
    for (const auto& c : std::vector<Case>{{"en-gb", {"Cairo", "Nasr City", "District 7", "Makram"}},
                                           {"ar-eg", {"Al Qahira", "Madinet Nasr", "District 7", "Makram"}}}) {
        SCOPED_TRACE(c.language);
        RazuzSDKConfigurationManager::shared().appLanguage = c.language;
        // Requests from the earlier round are cleared, so the waits below count only this round's
        // searches and lookups.
        server.clearRequests();
        std::weak_ptr<AddAddressViewController> form = openForm(ControllerType::addAddress);
        ASSERT_FALSE(form.expired());
        ASSERT_ACCEPTED(ui.tap(Localized::string("select_location_on_map")));
        settle();
        ASSERT_TRUE(ui.top<MapViewController>());
        // The delivered position is deliberately near the chosen place but different from it, so
        // the two geocode requests can be told apart.
        deliverFix(30.07, 31.34);
        ASSERT_ACCEPTED(ui.type(ui.find<ui::TextField>(Localized::string("search_location")), "Stars"));
        ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kAutocompletePath).size() == 5; }));
        settle();
        auto row = ui.findRow({"City Stars", "Nasr City, Cairo"});
        // The button is found by its localized title, so the lookup also checks that the title is
        // translated into this round's language.
        ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>(Localized::string("choose_this_place"), row.cell)));
        row = {};
        // Waits until the latest geocode is for the chosen place (30.0729 gives 30.072900), not
        // for the delivered position 30.07, 31.34.
        ASSERT_TRUE(ui.pump().runUntil([&] {
            auto sent = requestsTo(test::kGeocodePath);
            return !sent.empty() && sent.back().query.starts_with("latlng=30.072900,31.345600");
        }));
        settle();
        ASSERT_EQ(ui.topViewController(), form.lock());
        auto table = form.lock()->tableView.lock();
        EXPECT_EQ(placesShown(*table), c.rows);
        EXPECT_EQ(ui.lastToast(), Localized::string("location_filled"));
        table.reset();
        ASSERT_ACCEPTED(ui.tap(Localized::string("Back")));
        settle();
        EXPECT_TRUE(form.expired());
        ui.advance(10);  // the toast goes
        settle();
    }
}

}  // namespace
