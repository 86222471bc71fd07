// The delivery-location chooser over the map: the saved addresses it offers,
// picking one (the chooser stays), the map row (the chooser goes first), and
// over the map each row leading where it says.

#include "tests/addresses/places/PlacesFixture.h"
#include "zidedova/addresses/delivery/SelectDeliveryLocationViewController.h"
#include "zidedova/addresses/map/MapViewController.h"
#include "zidedova/addresses/rows/AddressRows.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/NextActionTableViewCell.h"

using namespace zidedova;
using test::FakeReply;

namespace {

// Three saved addresses, each with the stored separator between two parts of its address text. The
// chooser must show the first as "Cairo, Nasr City / District 7 Nasr City": the separator becomes
// a comma, and the second line is the area name then the city name.
const char* kThreeAddresses = R"([
  {"id":1,"address":"Cairo $#!$ Nasr City","area":{"namePrimaryLang":"District 7"},"city":{"namePrimaryLang":"Nasr City"}},
  {"id":2,"address":"Giza $#!$ Dokki","area":{"namePrimaryLang":"Mesaha"},"city":{"namePrimaryLang":"Dokki"}},
  {"id":3,"address":"Alex $#!$ Smouha","area":{"namePrimaryLang":"Smouha"},"city":{"namePrimaryLang":"Alexandria"}}
])";

// Helpers that act on whichever chooser is on top: reading its rows as text, tapping an address
// row's select button, and opening it from the map the way a person would.
class DeliveryChooser : public test::PlacesTest {
protected:
    // Each row as a person reads it: an address row "<line> / <area city> / <mark>",
    // the map row "<title> / <subtitle>".
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        auto chooser = ui.top<SelectDeliveryLocationViewController>();
        // With no chooser on top the result is empty, so a check made after the chooser has closed
        // compares against {} instead of reading a freed table.
        if (!chooser) return out;
        auto table = chooser->tableView.lock();
        for (auto& cell : ui.cells(*table)) {
            // Address rows end with the toggle image's name; in these tests that is
            // unselected_card, or selected_card after a pick.
            if (auto row = std::dynamic_pointer_cast<SelectAddressTableViewCell>(cell)) {
                out.push_back(row->titleLabel.lock()->text().value_or("") + " / " +
                              row->streetLabel.lock()->text().value_or("") + " / " +
                              imageName(row->toggleImageView.lock()->image()));
            } else if (auto next = std::dynamic_pointer_cast<NextActionTableViewCell>(cell)) {
                out.push_back(next->titleLabel.lock()->text().value_or("") + " / " +
                              next->subTitleLabel.lock()->text().value_or(""));
            } else {
                // Any other kind of cell shows as "?", so an unexpected row makes the whole
                // comparison fail instead of being silently skipped.
                out.push_back("?");
            }
        }
        return out;
    }

    // Taps the select button of the address row `index`.
    void pickAddress(size_t index) {
        auto chooser = ui.top<SelectDeliveryLocationViewController>();
        ASSERT_TRUE(chooser);
        auto cells = ui.cells(*chooser->tableView.lock());
        // The index counts every cell, including the map row at the end, so passing the map row's
        // index fails the cast below.
        ASSERT_LT(index, cells.size());
        auto row = std::dynamic_pointer_cast<SelectAddressTableViewCell>(cells[index]);
        ASSERT_TRUE(row);
        // The select button is taken to be the last subview of the row's content view; if the row
        // adds a later subview, this tap lands on the wrong view.
        ASSERT_ACCEPTED(ui.tap(std::dynamic_pointer_cast<ui::Control>(row->contentView()->subviews().back())));
        // Lets the chooser finish reacting to the pick before the caller reads rows or callbacks.
        settle();
    }

    // Opens the delivery chooser over the map, as a person does from the map's delivery row.
    std::shared_ptr<MapViewController> openChooserOverTheMap() {
        // The map comes from the "Address" storyboard and is presented on the host; its
        // "delivery_location" row then brings up the chooser over it.
        auto map = std::dynamic_pointer_cast<MapViewController>(
            ui::Storyboard("Address").instantiateViewController("MapViewController"));
        if (!map) return nullptr;
        host->present(map, true);
        settle();
        // gtest's ASSERT macros only work in functions returning void, so this helper records a
        // failure with EXPECT and still returns the map.
        EXPECT_ACCEPTED(ui.tap(Localized::string("delivery_location")));
        settle();
        return map;
    }

    // Built when the fixture is constructed, so a language changed later inside a test does not
    // change it.
    const std::string mapRow =
        Localized::string("deliver_to_different_location") + " / " + Localized::string("select_location_on_map");
};

TEST_F(DeliveryChooser, WithoutSavedAddressesOnlyTheMapRowIsOffered) {
    struct Case {
        const char* name;
        FakeReply reply;
        std::optional<std::string> toast;
    };
    std::vector<Case> cases{
        {"empty book", FakeReply::json(200, "[]"), std::nullopt},
        {"failed load", FakeReply::json(401, R"({"statusDescription":"Session expired"})"), "Session expired"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the error count checked below belongs only to this case's
        // reply.
        errors.clear();
        server.route("GET", test::kAddressesPath, c.reply);
        auto map = openChooserOverTheMap();
        ASSERT_TRUE(map);
        // Held weakly, so that after Close the test can show the chooser was freed and not just
        // hidden.
        std::weak_ptr<SelectDeliveryLocationViewController> chooser = ui.top<SelectDeliveryLocationViewController>();
        ASSERT_FALSE(chooser.expired());
        EXPECT_FALSE(ui.progressVisible());
        EXPECT_EQ(rows(), (std::vector<std::string>{mapRow}));
        // The 401 reply's statusDescription becomes the toast and counts as one error; the empty
        // book produces neither.
        EXPECT_EQ(ui.lastToast(), c.toast);
        EXPECT_EQ(errors.size(), c.toast ? 1u : 0u);
        // Each opening loads the book exactly once, and the request carries the session's bearer
        // token.
        ASSERT_EQ(requestsTo(test::kAddressesPath).size(), 1u);
        EXPECT_EQ(requestsTo(test::kAddressesPath)[0].header("Authorization"), "Bearer tok-abc");

        ASSERT_ACCEPTED(ui.tap(Localized::string("Close")));
        settle();
        EXPECT_EQ(ui.topViewController(), map);
        EXPECT_TRUE(chooser.expired());
        std::weak_ptr<MapViewController> weakMap = map;
        ASSERT_ACCEPTED(ui.tap(Localized::string("Cancel")));
        // Dropping the test's own strong reference before settling means an expired weak pointer
        // proves nothing else kept the map alive.
        map.reset();
        settle();
        EXPECT_TRUE(weakMap.expired());
        // Without this, the next case would count this case's request and the one-request check
        // would fail.
        server.clearRequests();
    }
}

// Every row that shows a saved address shows its parts joined by commas, in
// either language: the stored separators are never read out.
TEST_F(DeliveryChooser, AddressRowsShowCommasNotTheStoredSeparators) {
    server.route("GET", test::kAddressesPath, FakeReply::json(200, kThreeAddresses));
    for (const char* language : {"en-gb", "ar-eg"}) {
        SCOPED_TRACE(language);
        // Set on the shared configuration before the map opens, so the chooser and its rows render
        // in this language.
        RazuzSDKConfigurationManager::shared().appLanguage = language;
        auto map = openChooserOverTheMap();
        ASSERT_TRUE(map);
        auto shown = ui.screenText();
        // The entire screen text is searched, so the separator must not appear in any label.
        EXPECT_EQ(shown.find("$#!$"), std::string::npos) << shown;
        const std::string comma = Localized::string("list_separator");  // the language's own comma
        // For example, "Cairo" + comma + "Nasr City" must appear, and the comma comes from the
        // language's own list_separator.
        for (auto line : {"Cairo" + comma + "Nasr City", "Giza" + comma + "Dokki", "Alex" + comma + "Smouha"})
            EXPECT_NE(shown.find(line), std::string::npos) << line;
        ASSERT_ACCEPTED(ui.tap(Localized::string("Close")));
        settle();
        std::weak_ptr<MapViewController> weakMap = map;
        ASSERT_ACCEPTED(ui.tap(Localized::string("Cancel")));
        map.reset();
        settle();
        EXPECT_TRUE(weakMap.expired());
    }
}

TEST_F(DeliveryChooser, PickingAnAddressMarksItAndTellsTheOpenerWhileTheChooserStays) {
    server.route("GET", test::kAddressesPath, FakeReply::json(200, kThreeAddresses));
    std::vector<std::shared_ptr<AddressList>> picked, kept;
    std::vector<bool> chooserGoneAtMapChoice;
    // The chooser is presented straight over the host with no map underneath. Of the three
    // callbacks, the first fills `kept`, the second fills `picked`, and the third records whether
    // the host was already on top when it ran.
    SelectDeliveryLocationViewController::present(
        PlacesModel{"Egypt", "Cairo", std::nullopt, std::nullopt, std::nullopt}, 30.0, 31.0,
        [&](const std::shared_ptr<AddressList>& a) { kept.push_back(a); },
        [&](const std::shared_ptr<AddressList>& a) { picked.push_back(a); },
        [&] { chooserGoneAtMapChoice.push_back(ui.topViewController() == host); }, host);
    settle();
    std::weak_ptr<SelectDeliveryLocationViewController> chooser = ui.top<SelectDeliveryLocationViewController>();
    ASSERT_FALSE(chooser.expired());
    // Before any pick, every address row shows unselected_card and the map row comes last.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Cairo, Nasr City / District 7 Nasr City / unselected_card",
                                                "Giza, Dokki / Mesaha Dokki / unselected_card",
                                                "Alex, Smouha / Smouha Alexandria / unselected_card", mapRow}));

    // Row 1 is the second address, the one with id 2.
    pickAddress(1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Cairo, Nasr City / District 7 Nasr City / unselected_card",
                                                "Giza, Dokki / Mesaha Dokki / selected_card",
                                                "Alex, Smouha / Smouha Alexandria / unselected_card", mapRow}));
    // A pick goes to the second callback exactly once, with the id-2 entry, leaves the first
    // callback unused, and keeps the chooser on top.
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0]->id, 2);
    EXPECT_TRUE(kept.empty());
    EXPECT_FALSE(chooser.expired());
    EXPECT_EQ(ui.topViewController(), chooser.lock());

    // The map row: the chooser is gone before the opener hears of it.
    ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>("nextAction")));
    settle();
    // Exactly one call, with the host already on top, shows the chooser was dismissed before the
    // third callback ran.
    EXPECT_EQ(chooserGoneAtMapChoice, std::vector<bool>{true});
    EXPECT_EQ(ui.topViewController(), host);
    EXPECT_TRUE(chooser.expired());
    // Choosing the map row does not report another pick.
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(DeliveryChooser, OverTheMapEachRowLeadsWhereItSays) {
    // Only the first address has latitude and longitude; the second has neither.
    server.route("GET", test::kAddressesPath, FakeReply::json(200, R"([
  {"id":1,"address":"Cairo $#!$ Nasr City","latitude":30.0596,"longitude":31.3371},
  {"id":2,"address":"Giza $#!$ Dokki"}])"));
    auto map = std::dynamic_pointer_cast<MapViewController>(
        ui::Storyboard("Address").instantiateViewController("MapViewController"));
    ASSERT_TRUE(map);
    std::vector<std::optional<LocationModel>> delivered;
    map->callback = [&](std::optional<LocationModel> chosen) { delivered.push_back(chosen); };
    host->present(map, true);
    settle();
    deliverFix(30.0, 31.0);
    // The number of location starts made so far is taken as a baseline, so the final check can
    // show a saved position causes no new request.
    const int starts = provider->startCount;
    auto search = ui.find<ui::TextField>(Localized::string("search_location"), map->view());

    // "Select location on map": the chooser goes and the search is ready for typing.
    ASSERT_ACCEPTED(ui.tap(Localized::string("delivery_location")));
    settle();
    ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>("nextAction")));
    settle();
    EXPECT_EQ(ui.topViewController(), map);
    EXPECT_TRUE(search->isEditing());
    EXPECT_TRUE(delivered.empty());

    // A saved address without a position cannot be delivered to on the map.
    ui.endEditing(map->view());
    ASSERT_ACCEPTED(ui.tap(Localized::string("delivery_location")));
    settle();
    // Row 1 has no coordinates, so the chooser shows place_not_found, stays open, and nothing is
    // delivered.
    pickAddress(1);
    EXPECT_EQ(ui.lastToast(), Localized::string("place_not_found"));
    EXPECT_TRUE(ui.top<SelectDeliveryLocationViewController>());
    EXPECT_TRUE(delivered.empty());

    // A saved address with its position: that position goes back, and the chooser and the map close.
    std::weak_ptr<SelectDeliveryLocationViewController> chooser = ui.top<SelectDeliveryLocationViewController>();
    std::weak_ptr<MapViewController> weak = map;
    // The test lets go of the map and the field so the final weak check can prove the map was
    // freed when it closed.
    map.reset();
    search.reset();
    // Row 0 holds 30.0596, 31.3371, and exactly those values must reach the map's callback.
    pickAddress(0);
    settle();
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_TRUE(delivered[0]);
    EXPECT_DOUBLE_EQ(delivered[0]->latitude, 30.0596);
    EXPECT_DOUBLE_EQ(delivered[0]->longitude, 31.3371);
    EXPECT_EQ(provider->startCount, starts);  // no fresh fix was asked for
    EXPECT_EQ(ui.topViewController(), host);
    EXPECT_TRUE(chooser.expired());
    EXPECT_TRUE(weak.expired());
}

}  // namespace
