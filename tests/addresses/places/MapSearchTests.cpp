// The place search as a customer uses it on the map screen: no search before
// a fix, results from the maps service shown as they arrive, failures and late
// replies that change nothing, a chosen place found and handed back once, and
// a device without location.

#include <algorithm>

#include "tests/addresses/places/PlacesFixture.h"
#include "zidedova/addresses/map/MapViewController.h"
#include "zidedova/addresses/map/PreferredLocationRows.h"
#include "zidedova/ui-kit/Localized.h"

using namespace zidedova;
using test::FakeReply;
using test::RecordedRequest;

namespace {

class MapSearch : public test::PlacesTest {
protected:
    // The map as the address form opens it: from the storyboard, with a callback.
    void openMap() {
        // One storyboard object is used under two types: as MapScreen to set its callback, and as
        // MapViewController to reach its views. Both casts must succeed.
        auto made = ui::Storyboard("Address").instantiateViewController("MapViewController");
        auto screen = std::dynamic_pointer_cast<zidedova::MapScreen>(made);
        map = std::dynamic_pointer_cast<MapViewController>(made);
        ASSERT_TRUE(screen && map);
        // Every value the map hands back is recorded, including empty ones, so the tests can count
        // deliveries.
        screen->callback = [this](std::optional<LocationModel> chosen) { delivered.push_back(chosen); };
        host->present(made, true);
        settle();
        // The search field is looked up inside the map's own view by its localized text.
        field = ui.find<ui::TextField>(Localized::string("search_location"), map->view());
    }

    void closeAndExpectFreed() {
        std::weak_ptr<MapViewController> weak = map;
        // The view model is reached through the map's controller; it must be freed along with the
        // screen.
        std::weak_ptr<MapViewModel> weakModel = map->controller()->viewModel;
        ASSERT_ACCEPTED(ui.tap(Localized::string("Cancel")));
        // The test's strong references are dropped before settling, so expired weak pointers prove
        // the dismissal freed both objects.
        map.reset();
        field.reset();
        settle();
        EXPECT_EQ(ui.topViewController(), host);
        EXPECT_TRUE(weak.expired());
        EXPECT_TRUE(weakModel.expired());
    }

    bool resultsShown() {
        auto container = map->viewResults.lock();
        // Results count as shown only if the container exists and its alpha is above zero; rows
        // left in a hidden container do not count.
        return container && container->alpha() > 0;
    }

    // Each result row as "<name> / <second line>".
    std::vector<std::string> results() {
        std::vector<std::string> out;
        auto table = map->tableView.lock();
        if (!table) return out;
        for (auto& cell : ui.cells(*table)) {
            auto row = std::dynamic_pointer_cast<PreferredLocationTableViewCell>(cell);
            if (!row) continue;
            out.push_back(row->labelAddress.lock()->text().value_or("<none>") + " / " +
                          row->labelSecondaryAddress.lock()->text().value_or("<none>"));
        }
        return out;
    }

    std::shared_ptr<MapViewController> map;
    std::shared_ptr<ui::TextField> field;
    std::vector<std::optional<LocationModel>> delivered;
};

TEST_F(MapSearch, TypingBeforeAFixAsksForLocationAccessAndSearchesNothing) {
    openMap();
    EXPECT_EQ(provider->startCount, 1);  // a fix is asked for when the screen appears
    ASSERT_TRUE(field);
    // A single character before any position: the need_location_access_message toast appears,
    // editing ends, and no search is sent.
    ASSERT_ACCEPTED(ui.type(field, "C"));
    EXPECT_EQ(ui.lastToast(), Localized::string("need_location_access_message"));
    EXPECT_FALSE(field->isEditing());
    settle();
    EXPECT_TRUE(requestsTo(test::kAutocompletePath).empty());
    EXPECT_FALSE(resultsShown());
    closeAndExpectFreed();
    EXPECT_TRUE(delivered.empty());
}

TEST_F(MapSearch, ResultsFollowWhatIsTypedAroundTheFix) {
    server.route("POST", test::kAutocompletePath,
                 test::predictions({test::prediction("Abbas", "Nasr City", "p1"),
                                    {{"place_id", "p2"}, {"structured_formatting", {{"main_text", "Abdeen"}}}}}));
    openMap();
    deliverFix(30.0444, 31.2357);
    auto geocode = requestsTo(test::kGeocodePath);
    ASSERT_EQ(geocode.size(), 1u);
    // Delivering a position sends one geocode for it, printed with six decimals.
    EXPECT_EQ(geocode[0].query, "latlng=30.044400,31.235700&key=maps-key");
    EXPECT_FALSE(resultsShown());

    // Typing "Ab" sends two searches, one for "A" and one for "Ab", which is why the wait is for
    // two requests.
    ASSERT_ACCEPTED(ui.type(field, "Ab"));
    ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kAutocompletePath).size() == 2; }));
    settle();
    EXPECT_TRUE(resultsShown());
    EXPECT_EQ(results(), (std::vector<std::string>{"Abbas / Nasr City", "Abdeen / "}));
    // The two searches are in flight together, so they may reach the server in either order.
    auto searches = requestsTo(test::kAutocompletePath);
    // rfind at position 0 works as a starts-with test, picking out the "Ab" search from the "A"
    // one.
    auto sent = searches[0].query.rfind("input=Ab&", 0) == 0 ? searches[0] : searches[1];
    EXPECT_EQ(sent.method, "POST");
    // The search sends location as given (30.0444, not six decimals), with radius 500 and language
    // en.
    EXPECT_EQ(sent.query, "input=Ab&location=30.0444,31.2357&radius=500&sensor=true&language=en&key=maps-key");
    // Searches go to the maps service without the session's Authorization header.
    EXPECT_FALSE(sent.header("Authorization"));

    // The clear button empties the field and the results.
    ASSERT_ACCEPTED(ui.tapClearButton(field));
    settle();
    EXPECT_EQ(field->textOrEmpty(), "");
    EXPECT_FALSE(resultsShown());
    EXPECT_TRUE(results().empty());

    // Blanks alone search nothing.
    ASSERT_ACCEPTED(ui.type(field, "   "));
    settle();
    EXPECT_FALSE(resultsShown());
    // Blanks send no search; the count stays at the two from "Ab".
    EXPECT_EQ(requestsTo(test::kAutocompletePath).size(), 2u);

    // A reply without predictions hides the results.
    ASSERT_ACCEPTED(ui.replaceText(field, "Ab"));
    // Reaching four requests means two more searches were sent after the blanks.
    ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kAutocompletePath).size() == 4; }));
    settle();
    EXPECT_TRUE(resultsShown());
    // From here on, the reply has no predictions. The one search from the next keystroke, the
    // fifth overall, must hide the list.
    server.route("POST", test::kAutocompletePath, FakeReply::json(200, R"({"status":"ZERO_RESULTS"})"));
    ASSERT_ACCEPTED(ui.type(field, "x"));
    ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kAutocompletePath).size() == 5; }));
    settle();
    EXPECT_FALSE(resultsShown());
    closeAndExpectFreed();
    EXPECT_TRUE(delivered.empty());
}

TEST_F(MapSearch, FailuresAndLateRepliesLeaveTheNewestResults) {
    int cairoReplies = 0;
    // Replies depend on the typed input. "C" and "Ca" get Cairo Tower, "Cai" gets a 500, "Cair"
    // succeeds only after 0.6 s, and "Cairo" succeeds on its first request and gets a 503 after
    // that.
    server.route("POST", test::kAutocompletePath, [&cairoReplies](const RecordedRequest& request) {
        const auto input = test::inputOf(request);
        if (input == "Cair") {  // slow: answers after the later text's reply
            auto reply = test::predictions({test::prediction("Stale", "", "old")});
            reply.delaySeconds = 0.6;
            return reply;
        }
        if (input == "Cai") return FakeReply::json(500, R"({"statusDescription":"busy"})");
        // Counts the requests for "Cairo", so only the first one gets predictions.
        if (input == "Cairo" && ++cairoReplies == 1) {
            return test::predictions({test::prediction("Cairo Opera", "Zamalek", "p9")});
        }
        if (input == "Cairo") return FakeReply::json(503, "");
        return test::predictions({test::prediction("Cairo Tower", "Gezira", "p1")});
    });
    openMap();
    deliverFix(30.0444, 31.2357);

    ASSERT_ACCEPTED(ui.type(field, "Cairo"));
    ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kAutocompletePath).size() == 5; }));
    // Waiting 1.0 s lets the delayed "Cair" reply arrive. Cairo Opera still showing means the late
    // reply for older text was dropped, and the 500 for "Cai" changed nothing.
    waitReal(1.0);
    EXPECT_EQ(results(), (std::vector<std::string>{"Cairo Opera / Zamalek"}));

    // The same text searched again fails: what is shown stays.
    ASSERT_ACCEPTED(ui.type(field, " "));
    ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kAutocompletePath).size() == 6; }));
    waitReal(0.2);
    EXPECT_EQ(test::inputOf(requestsTo(test::kAutocompletePath).back()), "Cairo");
    EXPECT_EQ(results(), (std::vector<std::string>{"Cairo Opera / Zamalek"}));
    EXPECT_TRUE(resultsShown());
    // Failed searches show no toast and record no error.
    EXPECT_TRUE(ui.toasts().empty());
    EXPECT_TRUE(errors.empty());
    closeAndExpectFreed();
}

TEST_F(MapSearch, PredictionsWithMissingPartsStillGiveRows) {
    // Five entries give four rows. The plain string gives no row; the numeric place_id still shows
    // "Tahrir"; the entry with no formatting gives " / "; the numeric secondary text gives
    // "Zamalek / "; and the string formatting gives " / ".
    server.route("POST", test::kAutocompletePath, FakeReply::json(200, R"({"predictions":[
        "not a prediction",
        {"place_id":7,"structured_formatting":{"main_text":"Tahrir"}},
        {"place_id":"p3"},
        {"structured_formatting":{"main_text":"Zamalek","secondary_text":5}},
        {"structured_formatting":"Giza","place_id":"p5"}]})"));
    openMap();
    deliverFix(30.0, 31.0);
    ASSERT_ACCEPTED(ui.type(field, "T"));
    ASSERT_TRUE(ui.pump().runUntil([&] { return !requestsTo(test::kAutocompletePath).empty(); }));
    settle();
    EXPECT_EQ(results(), (std::vector<std::string>{"Tahrir / ", " / ", "Zamalek / ", " / "}));
    closeAndExpectFreed();
}

TEST_F(MapSearch, AChosenPlaceIsFoundOnTheMapAndItsPositionGoesBackOnce) {
    server.route("POST", test::kAutocompletePath,
                 test::predictions({test::prediction("Cairo Tower", "Gezira", "tower 1"),
                                    test::prediction("Nowhere", "", "p-unknown"),
                                    test::prediction("Resting", "", "p-busy"),
                                    {{"structured_formatting", "x"}}}));
    server.route("GET", test::kPlaceDetailsPath, [](const RecordedRequest& request) {
        if (request.query.rfind("place_id=p-unknown&", 0) == 0)
            return FakeReply::json(200, R"({"status":"NOT_FOUND"})");
        if (request.query.rfind("place_id=p-busy&", 0) == 0) {
            return FakeReply::json(500, R"({"statusDescription":"The maps are resting"})");
        }
        // Any other place is found, but only after 0.3 s, so the progress overlay stays up long
        // enough to test that it blocks taps.
        auto reply = FakeReply::json(200, R"({"result":{"geometry":{"location":{"lat":30.0459,"lng":31.2243}}}})");
        reply.delaySeconds = 0.3;
        return reply;
    });
    openMap();
    deliverFix(30.0, 31.0);
    ASSERT_ACCEPTED(ui.type(field, "C"));
    ASSERT_TRUE(ui.pump().runUntil([&] { return !requestsTo(test::kAutocompletePath).empty(); }));
    settle();
    // Taps the selectPlace button in the given row of the results table.
    auto choose = [&](size_t row) {
        auto cells = ui.cells(*map->tableView.lock());
        ASSERT_LT(row, cells.size());
        ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>("selectPlace", cells[row])));
    };

    // Places the maps service cannot place: the person is told and stays on the map.
    struct Case {
        size_t row;
        std::string toast;
        size_t requests;
    };
    // Row 1 is NOT_FOUND after one lookup. Row 2 shows the server's statusDescription after a
    // second lookup. Row 3 has no place_id, so no lookup is sent, the count stays at two, and
    // place_not_found is shown.
    for (const auto& c : std::vector<Case>{{1, Localized::string("place_not_found"), 1},
                                           {2, "The maps are resting", 2},
                                           {3, Localized::string("place_not_found"), 2}}) {
        SCOPED_TRACE(c.row);
        ui.advance(4);  // the last case's words have gone: the same words again would not show twice
        // Runs whatever is still queued, so the toast from the earlier case has fully gone before
        // the next tap.
        ui.drain();
        choose(c.row);
        ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kPlaceDetailsPath).size() == c.requests; }));
        settle();
        EXPECT_EQ(ui.lastToast(), c.toast);
        EXPECT_FALSE(ui.progressVisible());
        EXPECT_EQ(ui.topViewController(), map);
    }
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(errors.empty());

    // A found place: looked up once (the overlay holds further taps), handed back, and the map closes.
    choose(0);
    // While the 0.3 s lookup is pending, the overlay is up and refuses a second choice.
    EXPECT_TRUE(ui.progressVisible());
    EXPECT_REFUSED_BECAUSE(ui.tap(ui.find<ui::Button>("selectPlace", ui.cells(*map->tableView.lock())[1])),
                           "progress overlay");
    std::weak_ptr<MapViewController> weak = map;
    map.reset();
    field.reset();
    // Waiting 0.6 s outlasts the 0.3 s delay, so the reply has arrived and the map has closed.
    waitReal(0.6);
    auto lookups = requestsTo(test::kPlaceDetailsPath);
    // Three lookups in total: the two failing rows plus this one. The refused tap sent none.
    ASSERT_EQ(lookups.size(), 3u);
    EXPECT_EQ(lookups.back().query, "place_id=tower%201&fields=geometry&key=maps-key");
    EXPECT_FALSE(lookups.back().header("Authorization"));
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_TRUE(delivered[0]);
    EXPECT_DOUBLE_EQ(delivered[0]->latitude, 30.0459);
    EXPECT_DOUBLE_EQ(delivered[0]->longitude, 31.2243);
    EXPECT_FALSE(ui.progressVisible());
    EXPECT_EQ(ui.topViewController(), host);
    EXPECT_TRUE(weak.expired());
}

TEST_F(MapSearch, ALocationRefusalShowsTheSettingsAlertAndTheMapStays) {
    // Setting the provider to denied before the map opens makes it show the settings alert instead
    // of asking for a position.
    provider->status = location::AuthorizationStatus::denied;
    openMap();
    auto alert = ui.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), Localized::string("Location Permissions Denied"));
    EXPECT_EQ(alert->message(), Localized::string("need_location_access_message"));
    // Cancelling the alert leaves the map on screen; only the map's own Cancel closes it.
    ASSERT_ACCEPTED(ui.answerAlert(Localized::string("Cancel")));
    EXPECT_EQ(ui.topViewController(), map);
    closeAndExpectFreed();
}

// A device without location: told once, in the person's language, and the
// search goes on without a position.
TEST_F(MapSearch, WithoutLocationOnTheDeviceTheMapSaysSoOnceAndStillSearches) {
    // With no provider at all, the map cannot get any position in this test.
    location::LocationManager::setProvider(nullptr);
    server.route("POST", test::kAutocompletePath,
                 test::predictions({test::prediction("Cairo Tower", "Zamalek, Cairo", "tower")}));
    for (const char* language : {"en-gb", "ar-eg"}) {
        SCOPED_TRACE(language);
        RazuzSDKConfigurationManager::shared().appLanguage = language;
        server.clearRequests();
        openMap();
        // Exactly one toast, in the round's language, is expected, and no alert.
        const std::vector<std::string> told{Localized::string("location_not_available")};
        EXPECT_FALSE(ui.alert());
        EXPECT_EQ(ui.toasts(), told);

        // The map appears again once the host's own screen over it goes: nothing more is said.
        auto cover = std::make_shared<ui::ViewController>();
        map->present(cover, false);
        settle();
        cover->dismiss(false);
        cover.reset();
        settle();
        EXPECT_EQ(ui.topViewController(), map);
        EXPECT_FALSE(ui.alert());
        EXPECT_EQ(ui.toasts(), told);

        // Every keystroke searches, with no position to lean towards; nothing more is said.
        ASSERT_ACCEPTED(ui.type(field, "Cairo"));
        // "Cairo" typed one letter at a time gives five searches.
        ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kAutocompletePath).size() == 5; }));
        settle();
        EXPECT_EQ(ui.toasts(), told);
        std::vector<std::string> queries;
        for (const auto& sent : requestsTo(test::kAutocompletePath)) queries.push_back(sent.query);
        std::sort(queries.begin(), queries.end());  // the service may take them in any order
        // After sorting, "input=Cairo&" comes last, because the shorter inputs reach '&' where
        // "Cairo" still has a letter, and '&' sorts before letters.
        EXPECT_EQ(queries.back(), "input=Cairo&sensor=true&language=en&key=maps-key");
        // With no position, no query may carry a location parameter.
        for (const auto& query : queries) EXPECT_EQ(query.find("location="), std::string::npos) << query;
        EXPECT_EQ(results(), (std::vector<std::string>{"Cairo Tower / Zamalek, Cairo"}));
        EXPECT_TRUE(resultsShown());
        closeAndExpectFreed();
        // The clock is advanced so this round's toast has gone before the next language's round
        // counts its single toast.
        ui.advance(10);  // the toast goes
        settle();
    }
}

// The request itself, for texts a person may type and positions the map may hold.
TEST_F(MapSearch, TheSearchAddressCarriesTheTextAsOneValue) {
    struct Case {
        const char* text;
        std::optional<double> latitude;
        std::optional<double> longitude;
        const char* query;
    };
    const std::string rest = "&sensor=true&language=en&key=maps-key";
    // A space becomes %20. Each reserved character is percent-encoded, so the text stays one input
    // value. The non-ASCII UTF-8 text is encoded byte by byte. A missing position drops both
    // location and radius. The longitude 151.0 is sent as "151.0".
    std::vector<Case> cases{
        {"Cairo Tower", 30.0444, 31.2357, "input=Cairo%20Tower&location=30.0444,31.2357&radius=500"},
        {"a&b=c#d+e?f/g", std::nullopt, std::nullopt, "input=a%26b%3Dc%23d%2Be%3Ff%2Fg"},  // no position: none sent
        {"\xD9\x85\xD8\xB5\xD8\xB1", -33.5, 151.0, "input=%D9%85%D8%B5%D8%B1&location=-33.5,151.0&radius=500"},
    };
    // The view model is driven directly, with no screen, so only the request it builds is checked.
    auto model = std::make_shared<MapViewModel>();
    server.route("POST", test::kAutocompletePath, test::predictions({}));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        model->searchPlaces(cases[i].text, cases[i].latitude, cases[i].longitude);
        // Each searchPlaces call sends one request, so case i is done once i + 1 requests have
        // been recorded.
        ASSERT_TRUE(ui.pump().runUntil([&] { return requestsTo(test::kAutocompletePath).size() == i + 1; }));
        auto sent = requestsTo(test::kAutocompletePath).back();
        EXPECT_EQ(sent.query, cases[i].query + rest);
        // The POST carries everything in its query; its body is an empty JSON object.
        EXPECT_EQ(sent.body, "{}");
    }
    // Lets the last reply be handled before the fixture is torn down.
    settle();
}

}  // namespace
