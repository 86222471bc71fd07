// The address book as a customer uses it: the list (default addresses first),
// deleting through the confirmation, adding and editing through the form, and
// what the host hears of each.

#include <nlohmann/json.hpp>

#include <algorithm>

#include "tests/addresses/form/AddressFixture.h"
#include "tests/support/ServerPaths.h"
#include "zidedova/addresses/book/AddressListViewController.h"
#include "zidedova/ui-kit/DeletePopUpViewController.h"
#include "zidedova/ui-kit/Localized.h"

using namespace zidedova;
using test::FakeReply;

namespace {
using test::kAddressesPath;

// Four server entries in this order. Ids 2 and 4 set isDefault, id 4 also sets "default", and id 3
// has neither flags nor an address. The first entry's empty trailing parts check that blank pieces
// are dropped from the shown line.
const char* kBook = R"([
  {"id":1,"isDefault":false,"receiverName":"Ali","receiverMobile":"0101","address":"Cairo $#!$ Nasr City $#!$ 5 $#!$  $#!$ "},
  {"id":2,"isDefault":true,"receiverName":"Badr","address":"Giza $#!$ Dokki"},
  {"id":3,"receiverName":"Camilia"},
  {"id":4,"isDefault":true,"default":true,"receiverName":"Dina"}
])";

class AddressBook : public test::AddressTest {
protected:
    // Builds the book from the "Address" storyboard, presents it on the host and settles so the
    // load finishes. It returns nullptr when the cast fails, so the caller's ASSERT_TRUE fails
    // instead of crashing. The table comes from a weak outlet, so the caller holds the only strong
    // copy.
    std::shared_ptr<ui::TableView> openBook() {
        book = std::dynamic_pointer_cast<AddressListViewController>(
            ui::Storyboard("Address").instantiateViewController("AddressListViewController"));
        EXPECT_TRUE(book);
        if (!book) return nullptr;
        host->present(book, true);
        settle();
        EXPECT_FALSE(ui.progressVisible());
        return book->tableView.lock();
    }

    // Each row as "<title> / <name> / <address line>".
    std::vector<std::string> rows(ui::TableView& table) {
        // A row of another cell type gives "?" so the mismatch shows up in the comparison instead
        // of a crash.
        std::vector<std::string> out;
        for (auto& cell : ui.cells(table)) {
            auto row = std::dynamic_pointer_cast<AddressDetailTableViewCell>(cell);
            if (!row) {
                out.push_back("?");
                continue;
            }
            out.push_back(row->addressTypeLabel.lock()->text().value_or("") + " / " +
                          row->userNameLabel.lock()->text().value_or("") + " / " +
                          row->addressLabel.lock()->text().value_or(""));
        }
        return out;
    }

    // The button titled `title` in row `row`.
    std::shared_ptr<ui::Button> rowButton(ui::TableView& table, int row, const std::string& title) {
        auto cells = ui.cells(table);
        // Rows past the end give nullptr instead of indexing out of range.
        if (row >= static_cast<int>(cells.size())) return nullptr;
        return ui.find<ui::Button>(title, cells[static_cast<size_t>(row)]);
    }

    // Confirms the removal card that is showing.
    void confirmRemoval() {
        // The card must be the delete pop-up with its fixed texts. Settling after Remove lets the
        // delete request and its reply run.
        auto popUp = ui.top<DeletePopUpViewController>();
        ASSERT_TRUE(popUp);
        EXPECT_EQ(popUp->titleLabel.lock()->text(), "Remove");
        EXPECT_EQ(popUp->subTitleLabel.lock()->text(), "Delete address");
        ASSERT_ACCEPTED(ui.tap("Remove"));
        settle();
    }

    std::vector<std::shared_ptr<AddressList>> listAt(size_t index) {
        // successes holds std::any values. An index past the end, or a value that is not a list
        // (the single saved address at 405), gives an empty list.
        if (index >= successes.size()) return {};
        auto list = std::any_cast<std::vector<std::shared_ptr<AddressList>>>(&successes[index]);
        return list ? *list : std::vector<std::shared_ptr<AddressList>>{};
    }

    void closeAndExpectFreed() {
        // Weak copies of the screen and its view model, then back, then the fixture's own strong
        // pointer is dropped. Both must be gone after settling, so anything that still holds the
        // screen or model fails here. Callers reset their own strong pointers first (406).
        std::weak_ptr<AddressListViewController> weak = book;
        std::weak_ptr<AddressViewModel> weakModel = book->controller()->viewModel;
        ASSERT_ACCEPTED(ui.tap("back"));
        book.reset();
        settle();
        EXPECT_TRUE(weak.expired());
        EXPECT_TRUE(weakModel.expired());
    }

    std::shared_ptr<AddressListViewController> book;
};

TEST_F(AddressBook, TheLoadedListShowsDefaultAddressesFirstAndGoesToTheHost) {
    server.route("GET", kAddressesPath, FakeReply::json(200, kBook));
    auto table = openBook();
    ASSERT_TRUE(table);
    // The rows show the default entries first. Badr (id 2) is row 0 and Dina (id 4) is row 1, then
    // Ali and Camilia in server order. Titles follow the row position ("Address 0", "Address 2",
    // "Address 3"), except Dina's, which also carries "default" and reads "Default address". The
    // separators become commas and the empty parts vanish.
    EXPECT_EQ(rows(*table),
              (std::vector<std::string>{"Address 0 / Badr / Giza, Dokki", "Default address / Dina / ",
                                        "Address 2 / Ali / Cairo, Nasr City, 5", "Address 3 / Camilia / "}));
    // One edit control per row, the word underlined on it.
    const std::string edit = Localized::string("edit_address");
    // Each row holds the edit text exactly once.
    for (const auto& texts : ui.rowTexts(*table)) {
        EXPECT_EQ(std::count(texts.begin(), texts.end(), edit), 1) << ::testing::PrintToString(texts);
    }
    auto first = std::dynamic_pointer_cast<AddressDetailTableViewCell>(ui.cells(*table).front());
    auto underlined = first->editAddressLabel.lock()->attributedText();
    ASSERT_TRUE(underlined);
    EXPECT_EQ(underlined->string, edit);
    EXPECT_EQ(underlined->attributes.underlineStyle, ui::UnderlineStyle::single);
    // The host receives exactly one success, holding all four entries, and no error.
    ASSERT_EQ(successes.size(), 1u);
    EXPECT_EQ(listAt(0).size(), 4u);
    EXPECT_TRUE(errors.empty());
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    // The only request is the load, and it carries the bearer token.
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer tok-abc");
    closeAndExpectFreed();
}

TEST_F(AddressBook, AFailedLoadIsShownAndReachesTheHost) {
    // A failing reply body and the toast it should raise.
    struct Case {
        const char* reply;
        std::optional<std::string> toast;
    };
    // A body with statusDescription shows that text. A body without one shows the generic
    // unreadable-reply message.
    for (auto& c : std::vector<Case>{{R"({"statusDescription":"Session expired"})", "Session expired"},
                                     {R"({"statusCode":401})", "The server's reply could not be read."}}) {
        SCOPED_TRACE(c.reply);
        // Errors are reset per case. Successes are not, so each case also checks that nothing ever
        // arrived.
        errors.clear();
        server.route("GET", kAddressesPath, FakeReply::json(401, c.reply));
        auto table = openBook();
        EXPECT_EQ(ui.lastToast(), c.toast);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(successes.empty());
        // A failed load leaves the table empty.
        EXPECT_TRUE(ui.cells(*table).empty());
        closeAndExpectFreed();
    }
}

TEST_F(AddressBook, RemovingAnAddressAsksFirstAndSendsItsId) {
    server.route("GET", kAddressesPath, FakeReply::json(200, kBook));
    // Removing id 2 succeeds. Removing id 4 is refused with a 500 and a description.
    server.route("DELETE", kAddressesPath + "/2", FakeReply::json(200, "{}"));
    server.route("DELETE", kAddressesPath + "/4", FakeReply::json(500, R"({"statusDescription":"Cannot remove"})"));
    auto table = openBook();
    // Drops the load request so that only the removals are counted below.
    server.clearRequests();

    // The first row shows the server's second address: that one goes.
    ASSERT_ACCEPTED(ui.deleteRow(*table, ui::IndexPath{0, 0}));
    settle();
    confirmRemoval();
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "DELETE");
    EXPECT_EQ(sent[0].path, kAddressesPath + "/2");
    EXPECT_EQ(rows(*table).size(), 3u);
    // A successful removal hands the host the remaining list (ids 1, 3, 4 in server order) as a
    // second success.
    ASSERT_EQ(successes.size(), 2u);
    auto left = listAt(1);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0]->id, 1);

    // A refused removal keeps the list and is told like a failed load.
    ASSERT_ACCEPTED(ui.tap(rowButton(*table, 0, "Remove")));
    settle();
    confirmRemoval();
    EXPECT_EQ(rows(*table).size(), 3u);
    EXPECT_EQ(ui.lastToast(), "Cannot remove");
    ASSERT_EQ(errors.size(), 1u);
    // A refusal adds an error but no success.
    EXPECT_EQ(successes.size(), 2u);

    // Closing the card without confirming sends nothing.
    ASSERT_ACCEPTED(ui.tap(rowButton(*table, 1, "Remove")));
    settle();
    auto popUp = ui.top<DeletePopUpViewController>();
    ASSERT_TRUE(popUp);
    ASSERT_ACCEPTED(ui.tap(Localized::string("Close")));
    settle();
    // Still only the two confirmed removals.
    EXPECT_EQ(server.requests().size(), 2u);
    closeAndExpectFreed();
}

// The confirmation still appears for an entry without an id, but nothing reaches the server and
// the row stays.
TEST_F(AddressBook, AnAddressWithoutIdIsNeverSentForRemoval) {
    server.route("GET", kAddressesPath, FakeReply::json(200, R"([{"receiverName":"No id"}])"));
    auto table = openBook();
    server.clearRequests();
    ASSERT_ACCEPTED(ui.tap(rowButton(*table, 0, "Remove")));
    settle();
    confirmRemoval();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(rows(*table).size(), 1u);
    closeAndExpectFreed();
}

// The names a person reads in each language: the tree's first names in
// English, its second names in Arabic (an entry with one name shows it).
struct LanguageCase {
    // The language code set for the case, and the four place names expected in that language.
    const char* language;
    std::string governorate, city, area, street;
};
// "en-gb" and "EN" both count as English. The area and street have a single name, so they read the
// same in every language.
const std::vector<LanguageCase> kLanguages{
    {"en-gb", "Cairo", "Nasr City", "District 7", "Abbas"},
    {"EN", "Cairo", "Nasr City", "District 7", "Abbas"},
    {"ar-eg", "Al Qahira", "Madinet Nasr", "District 7", "Abbas"},
};

// The book's Add opens the whole add form; a person picks every place from
// the lists in the form's language and saves, in every language.
TEST_F(AddressBook, AddingThroughTheFormWorksInEveryLanguage) {
    // Serves the governorate tree the form's pickers read.
    serveGovernorates();
    for (const auto& c : kLanguages) {
        SCOPED_TRACE(c.language);
        // A global setting, so each case switches the language before opening the book.
        RazuzSDKConfigurationManager::shared().appLanguage = c.language;
        successes.clear();
        server.clearRequests();
        server.route("GET", kAddressesPath, FakeReply::json(200, R"([{"id":1,"receiverName":"Ali"}])"));
        auto table = openBook();
        ASSERT_ACCEPTED(ui.tap(Localized::string("add_new_address")));
        settle();
        auto form = std::dynamic_pointer_cast<AddAddressViewController>(book->presentedViewController());
        ASSERT_TRUE(form);
        auto formTable = form->tableView.lock();
        EXPECT_EQ(form->labelHeader.lock()->text(), Localized::string("add_address_title"));
        // The add form shows 12 rows.
        EXPECT_EQ(ui.cells(*formTable).size(), 12u);  // every field of the add form
        // The governorate picker lists both governorates in the case's language. Close then shuts
        // the picker without choosing.
        EXPECT_EQ(options(openPicker(*formTable, Localized::string("governorate_title"))),
                  (std::vector<std::string>{c.governorate, c.language == std::string("ar-eg") ? "Al Giza" : "Giza"}));
        ASSERT_ACCEPTED(ui.tap(Localized::string("Close")));
        choose(*formTable, Localized::string("governorate_title"), c.governorate);
        EXPECT_EQ(valueOf(*formTable, Localized::string("governorate_title")), c.governorate);
        choose(*formTable, Localized::string("city_title"), c.city);
        choose(*formTable, Localized::string("area_title"), c.area);
        choose(*formTable, Localized::string("street_name"), c.street);
        type(*formTable, Localized::string("building_title"), "4");
        type(*formTable, Localized::string("floor_title"), "3");
        type(*formTable, Localized::string("apartent_title"), "7");
        ASSERT_ACCEPTED(ui.choose(Localized::string("home_title")));

        // The save reply and the reloaded list are routed before Save so that both requests
        // succeed.
        server.route("POST", kAddressesPath, FakeReply::json(200, R"({"id":9,"receiverName":"Mona Adel"})"));
        server.route("GET", kAddressesPath,
                     FakeReply::json(200, R"([{"id":1,"receiverName":"Ali"},{"id":9,"receiverName":"Mona Adel"}])"));
        std::weak_ptr<AddAddressViewController> weakForm = form;
        form.reset();
        formTable.reset();
        ASSERT_ACCEPTED(ui.tap(Localized::string("save_address")));
        settle();
        expectNoErrors();
        EXPECT_TRUE(weakForm.expired());
        ASSERT_EQ(server.requestCount("POST", kAddressesPath), 1u);
        auto body = lastBody("POST", kAddressesPath);
        // The codes are the same in every language. The address string joins the shown names, the
        // building, floor and apartment, and an empty landmark, all with the separator.
        EXPECT_EQ(body["governorate"]["code"], "CAI");
        EXPECT_EQ(body["city"]["code"], "NC");
        EXPECT_EQ(body["area"]["code"], "D7");
        EXPECT_EQ(body["street"]["code"], "ABS");
        EXPECT_EQ(body["address"], c.governorate + " $#!$ " + c.city + " $#!$ " + c.area + " $#!$ " + c.street +
                                       " $#!$ 4 $#!$ 3 $#!$ 7 $#!$ ");
        // One load on opening and one reload after the save.
        EXPECT_EQ(server.requestCount("GET", kAddressesPath), 2u);  // the book reloads
        EXPECT_EQ(rows(*table).size(), 2u);
        ASSERT_EQ(successes.size(), 2u);  // the first list, then the saved address
        // The second success is the single saved address, not a list, so it is cast as one.
        EXPECT_EQ(std::any_cast<std::shared_ptr<AddressList>>(successes[1])->id, 9);
        // The local table is dropped so that closeAndExpectFreed can see the screen freed.
        table.reset();
        closeAndExpectFreed();
    }
}

// The book and the form show the saved places in the screen's language and the
// building, floor and apartment as saved; the change is put with the id.
TEST_F(AddressBook, EditingShowsWhatTheBookShowsInEveryLanguage) {
    // Feeds the governorate tree straight into ShippingInfo without serving it.
    ShippingInfo::shared().handleGovernoratesReply(std::string(test::kGovernorates), nullptr);
    for (const auto& c : kLanguages) {
        SCOPED_TRACE(c.language);
        RazuzSDKConfigurationManager::shared().appLanguage = c.language;
        successes.clear();
        server.clearRequests();
        // The governorate and city carry both names. The area and street carry only their primary
        // name.
        server.route("GET", kAddressesPath,
                     FakeReply::json(200, R"([{"id":5,"receiverName":"Ali","receiverMobile":"0101",
            "governorate":{"code":"CAI","namePrimaryLang":"Cairo","nameSecondaryLang":"Al Qahira"},
            "city":{"code":"NC","namePrimaryLang":"Nasr City","nameSecondaryLang":"Madinet Nasr"},
            "area":{"code":"D7","namePrimaryLang":"District 7"},"street":{"code":"ABS","namePrimaryLang":"Abbas"},
            "addressType":{"code":"HOME"},
            "address":"Cairo $#!$ Nasr City $#!$ District 7 $#!$ Abbas $#!$ 4 $#!$ 3 $#!$ 7 $#!$ "}])"));
        auto table = openBook();
        ASSERT_EQ(rows(*table).size(), 1u);
        const std::string comma = Localized::string("list_separator");
        // The places read in the book's language, where the address names them in it.
        EXPECT_NE(rows(*table)[0].find(c.governorate + comma + c.city + comma + c.area + comma + c.street + comma +
                                       "4" + comma + "3" + comma + "7"),
                  std::string::npos)
            << rows(*table)[0];
        ASSERT_ACCEPTED(ui.tap(rowButton(*table, 0, Localized::string("edit_address"))));
        settle();
        auto form = std::dynamic_pointer_cast<AddAddressViewController>(book->presentedViewController());
        ASSERT_TRUE(form);
        auto formTable = form->tableView.lock();
        EXPECT_EQ(form->labelHeader.lock()->text(), Localized::string("edit_address"));
        EXPECT_EQ(valueOf(*formTable, Localized::string("full_name")), "Ali");
        // The form shows the saved places in the screen's language.
        EXPECT_EQ(placesShown(*formTable), (std::vector<std::string>{c.governorate, c.city, c.area, c.street}));
        std::vector<std::optional<std::string>> parts;
        for (const char* title : {"building_title", "floor_title", "apartent_title"})
            parts.push_back(valueOf(*formTable, Localized::string(title)));
        EXPECT_EQ(parts, (std::vector<std::optional<std::string>>{"4", "3", "7"}));
        // The city can still be picked again: the row finds its entry whichever name it shows.
        choose(*formTable, Localized::string("city_title"), c.city);
        choose(*formTable, Localized::string("area_title"), c.area);
        choose(*formTable, Localized::string("street_name"), c.street);
        type(*formTable, Localized::string("landmark_notes"), "blue door");

        // An edit is sent as a PUT.
        server.route("PUT", kAddressesPath, FakeReply::json(200, R"({"id":5,"receiverName":"Ali"})"));
        form.reset();
        formTable.reset();
        ASSERT_ACCEPTED(ui.tap(Localized::string("save_address")));
        settle();
        expectNoErrors();
        ASSERT_EQ(server.requestCount("PUT", kAddressesPath), 1u);
        auto body = lastBody("PUT", kAddressesPath);
        // The body carries the edited address's id.
        EXPECT_EQ(body["id"], 5);
        EXPECT_EQ(body["city"]["code"], "NC");
        // The landmark fills the last part of the address string.
        EXPECT_EQ(body["address"], c.governorate + " $#!$ " + c.city + " $#!$ " + c.area + " $#!$ " + c.street +
                                       " $#!$ 4 $#!$ 3 $#!$ 7 $#!$ blue door");
        // A successful save closes the form.
        EXPECT_FALSE(book->presentedViewController());
        // The loaded list plus the edit's reply.
        EXPECT_EQ(successes.size(), 2u);
        table.reset();
        closeAndExpectFreed();
    }
}

}  // namespace
