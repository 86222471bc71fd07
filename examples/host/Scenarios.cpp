#include "examples/host/Scenarios.h"

#include <algorithm>

#include "examples/host/CheckoutScenarios.h"
#include "examples/host/SandboxTestHelpers.h"
#include "examples/host/ScreenView.h"
#include "examples/host/ShownTexts.h"

namespace zidedova::host {

namespace {

// Fills the add-card form and sends it.
void addCard(HostSession& s, const std::string& number) {
    s.waitForText("Card Number");
    s.type("Card Number", number);
    s.type("MM/YY", kExpiry);
    s.type("CVV", kCVV, true);
    s.type("Confirm CVV", kCVV, true);
    s.tap(shown::kAcceptTerms);
    s.tap("Add Card");
}

// Presents a screen that no launch opens, through the component's public route.
// `what` names it for the person until it shows; then it is called what it shows.
void presentScreen(HostSession& s, const HostScreen& screen, const std::string& what) {
    auto shown = zidedova::presentScreen(s.hostScreen(), screen, false, s.launchModel(), s.settings().server,
                                         s.settings().language, s.settings().currency, s.screenCallbacks());
    if (!shown) throw ScenarioFailed("the component did not present " + what);
    const auto head = screenHead(screenOnTop(s.driver()));
    s.say("The host presents " + (head.empty() ? what : head));
}

void launchTokenizer(HostSession& s) {
    FrameworkHelper::shared().launchCardTokenizer(
        s.hostScreen(), s.launchModel(), s.settings().server, s.settings().language, s.settings().currency, true,
        s.errorCallback("errorBlock"), s.addedCardCallback("onAddedNewCard"), s.dismissCallback("dismissBlock"));
}

void launchCardManager(HostSession& s) {
    FrameworkHelper::shared().launchCardManager(
        s.hostScreen(), s.launchModel(), s.settings().server, s.settings().language, s.settings().currency, true,
        s.errorCallback("errorBlock"), s.addedCardCallback("onAddedNewCard"), s.dismissCallback("dismissBlock"));
}

// The last row of the top screen's table that shows `text`; null when none does.
std::shared_ptr<ui::TableViewCell> lastRowShowing(HostSession& s, const std::string& text) {
    std::shared_ptr<ui::TableViewCell> found;
    for (const auto& cell : s.driver().cells(*s.driver().table())) {
        auto texts = ui::shownTexts(*cell);
        if (std::find(texts.begin(), texts.end(), text) != texts.end()) found = cell;
    }
    return found;
}

// On the card manager: removes the saved card shown as `shown` (the last row
// that shows it), as the person confirms it.
void removeSavedCard(HostSession& s, const std::string& shown) {
    s.waitUntil([&] { return !s.driver().progressVisible() && lastRowShowing(s, shown) != nullptr; },
                "the saved cards with " + shown);
    size_t before = s.driver().findAll<ui::Button>(s.words(shown::kRemove)).size();
    s.act("tap \"Remove\" on " + shown, [&] {
        auto row = lastRowShowing(s, shown);
        return s.driver().tap(s.driver().find<ui::Button>(s.words(shown::kRemove), row));
    });
    s.waitForText(s.words(shown::kDeleteCard));
    s.tap(s.words(shown::kRemove));
    s.waitUntil([&] { return s.driver().findAll<ui::Button>(s.words(shown::kRemove)).size() < before; },
                "the card to go");
}

// Saves a card, then removes it again through the card manager: the saved
// cards are as they were, so the scenario can run any number of times
// against one platform.
std::string tokenize(HostSession& s) {
    addCard(s, kThreeDSCard);
    s.passThreeDSecure(kOneTimeCode);
    s.waitUntil([&] { return s.receivedFrom("onAddedNewCard") || s.receivedFrom("errorBlock"); }, "the saved card");
    if (!s.receivedFrom("onAddedNewCard")) throw ScenarioFailed("the card was not saved: " + s.received().back());
    s.waitUntil([&] { return s.driver().topViewController() == s.hostScreen(); }, "the card form to close");
    s.say("The host opens the saved cards, where the person removes the card again");
    launchCardManager(s);
    removeSavedCard(s, "xxxx-" + std::string(kThreeDSCard).substr(12));
    return "card saved after 3-D Secure, then removed in the card manager";
}

// Adds a card, then removes it again: the saved cards are as they were, so
// the scenario can run any number of times against one platform.
std::string manageCards(HostSession& s) {
    const std::string added = "xxxx-" + std::string(kPlainFormThreeDSCard).substr(12);
    s.waitForText("Add New Card");
    s.settleFor(0.3);  // the saved cards arrive
    const size_t rowsBefore = s.driver().cells(*s.driver().table()).size();
    s.tap("Add New Card");
    addCard(s, kPlainFormThreeDSCard);
    s.passThreeDSecure(kOneTimeCode);
    s.waitUntil([&] { return s.receivedFrom("onAddedNewCard"); }, "the new card");
    // The new card is in the list at once.
    s.waitUntil(
        [&] {
            auto table = s.driver().table();
            return table && s.driver().cells(*table).size() == rowsBefore + 1 && lastRowShowing(s, added);
        },
        "the new card in the list");
    // The person leaves and comes back: the list is the platform's, read once.
    s.waitUntil(
        [&] { return !s.driver().findAll<ui::Button>(s.words("Back")).empty() && !s.driver().progressVisible(); },
        "the saved cards");
    s.tap("Back");
    s.waitUntil([&] { return s.driver().topViewController() == s.hostScreen(); }, "the saved cards to close");
    s.say("The host opens the saved cards again");
    launchCardManager(s);
    removeSavedCard(s, added);
    return "one card added with 3-D Secure, then removed";
}

// The device the person holds: location allowed, standing in Nasr City, a
// place the sandbox's maps service knows.
class DeviceInNasrCity : public location::LocationProvider {
public:
    bool locationServicesEnabled() const override { return true; }
    location::AuthorizationStatus authorizationStatus() const override {
        return location::AuthorizationStatus::authorizedWhenInUse;
    }
    void startUpdatingLocation(location::LocationManager& manager) override {
        location::Location here;
        here.coordinate = {30.0594, 31.3375};
        manager.deliverLocations({here});
    }
};

void openAddressBook(HostSession& s) {
    // The host's maps service is the sandbox's (no key needed there).
    std::string maps = s.settings().server;
    if (!maps.empty() && maps.back() == '/') maps.pop_back();
    location::MapsServiceSettings::shared().baseAddress = maps;
    location::LocationManager::setProvider(std::make_shared<DeviceInNasrCity>());
    presentScreen(s, HostScreens::addressBook, "the address book");
}

// Taps the `index`-th of the buttons titled `title` on the top screen.
void tapNth(HostSession& s, const std::string& title, size_t index, const std::string& what) {
    s.act("tap \"" + title + "\" " + what, [&] {
        auto all = s.driver().findAll<ui::Button>(title);
        return index < all.size() ? s.driver().tap(all[index])
                                  : ui::ActResult::refused("there is no " + title + " " + what);
    });
}

size_t count(HostSession& s, const std::string& buttonTitle) {
    return s.driver().findAll<ui::Button>(buttonTitle).size();
}

// Adds an address from the book: the current location fills the places, the
// person types the rest and saves; the new address opens in the form as the
// book shows it, and is removed again, so the book keeps its addresses and the
// scenario can run any number of times against one platform.
std::string addressBook(HostSession& s) {
    s.waitUntil([&] { return s.receivedFrom("onAddresses") && count(s, s.words(shown::kEditAddress)) >= 1; },
                "the saved addresses");
    s.settleFor(0.3);
    const size_t listed = count(s, s.words(shown::kRemove));
    s.tap(shown::kAddNewAddress);
    s.waitForText(shown::kCurrentLocation);
    s.tap(shown::kCurrentLocation);
    s.waitForToast(shown::kFilledFromLocation);
    s.type(shown::kBuilding, "9");
    s.type(shown::kFloor, "2");
    s.type(shown::kApartment, "5");
    s.act("choose \"" + s.words(shown::kHome) + "\"", [&] { return s.driver().choose(s.words(shown::kHome)); });
    s.tap(shown::kSaveAddress);
    s.waitUntil([&] { return s.receivedFrom("onAddress") && count(s, s.words(shown::kRemove)) == listed + 1; },
                "the new address in the book");

    // Not a default address: it comes last. The form shows what the row reads.
    tapNth(s, s.words(shown::kEditAddress), listed, "on the new address");
    s.waitForText(shown::kSaveAddress);
    s.settleFor(0.3);
    for (const auto& [label, typed] : std::vector<std::pair<std::string, std::string>>{
             {shown::kBuilding, "9"}, {shown::kFloor, "2"}, {shown::kApartment, "5"}}) {
        auto field = s.driver().findAll<ui::TextField>(s.words(label));
        if (field.empty() || field.front()->text() != typed)
            throw ScenarioFailed("the form does not show " + s.words(label) + " " + typed + " as the book does");
    }
    s.tap(shown::kBack);
    s.waitUntil([&] { return s.driver().findAll<ui::Button>(s.words(shown::kSaveAddress)).empty(); },
                "the form to close");
    tapNth(s, s.words(shown::kRemove), listed, "on the new address");
    s.waitForText(shown::kDeleteAddress);
    s.tap(shown::kRemove);
    s.waitUntil([&] { return count(s, s.words(shown::kRemove)) == listed; }, "the new address to go");
    s.tap(shown::kBack);
    s.waitUntil([&] { return s.driver().topViewController() == s.hostScreen(); }, "the address book to close");
    return std::to_string(listed) +
           " addresses listed; one added from the current location, shown in the form as listed, then removed";
}

void openMyPoints(HostSession& s) { presentScreen(s, HostScreens::myPoints, "the loyalty points"); }

std::string myPoints(HostSession& s) {
    const std::string history = s.words(shown::kPointsHistory);
    const std::string vouchers = s.words(shown::kVouchersHistory);
    s.waitForText(history);
    s.waitUntil([&] { return s.driver().table()->numberOfRows(0) > 0; }, "the points history");
    // The history comes a page at a time: the person scrolls to its end and
    // the rows not loaded yet fill in.
    s.act("scroll to the end of the points history", [&] {
        auto table = s.driver().table();
        std::vector<ui::IndexPath> rows;
        for (int r = 0; r < table->numberOfRows(0); ++r) rows.push_back({0, r});
        s.driver().prefetchRows(*table, rows);
        return ui::ActResult::accepted();
    });
    s.waitUntil(
        [&] {
            auto rows = s.driver().rowTexts();
            return std::none_of(rows.begin(), rows.end(), [](const auto& texts) { return texts.empty(); });
        },
        "the rest of the points history");
    s.tap(vouchers);
    s.settleFor(0.3);
    s.tap(history);
    s.settleFor(0.3);
    s.tap(shown::kBack);
    s.waitUntil([&] { return s.driver().topViewController() == s.hostScreen(); }, "the points screen to close");
    return "points, their history and the vouchers shown";
}

std::string createVoucher(HostSession& s) {
    const std::string create = s.words(shown::kCreateVoucher);
    s.waitForText(create);
    s.settleFor(0.3);
    s.tap(create);
    const std::string buy = s.words(shown::kBuyVoucher);
    s.waitUntil([&] { return count(s, buy) > 0; }, "the voucher offers");
    tapNth(s, buy, 0, "on the first offer");
    s.waitForText("Copy Code");
    s.tap("Copy Code");
    s.waitUntil([&] { return s.driver().pasteboard().has_value(); }, "the code on the pasteboard");
    // The voucher cost points: the sandbox's customer is made afresh, so the
    // next run finds the points this one found.
    s.say("The sandbox's customer is made afresh (the sandbox's test helper)");
    SandboxTestHelpers(s.settings()).resetCustomer();
    return "voucher created, its code copied; the sandbox's customer made afresh";
}

}  // namespace

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = [] {
        auto list = checkoutScenarios();
        std::vector<Scenario> others{
            {"tokenize", "save a card through the card tokenizer, with 3-D Secure", launchTokenizer, tokenize, {}},
            {"manage-cards", "saved cards: add one with 3-D Secure, then remove it", launchCardManager, manageCards, {}},
            {"address-book", "the address book: add one from the current location, open it in the form, remove it",
             openAddressBook, addressBook, {}},
            {"my-points", "loyalty points, their history and vouchers", openMyPoints, myPoints, {}},
            {"create-voucher", "buy a voucher with loyalty points from the points screen", openMyPoints, createVoucher, {}},
        };
        list.insert(list.end(), others.begin(), others.end());
        return list;
    }();
    return all;
}

const Scenario* findScenario(const std::string& name) {
    for (auto& s : scenarios())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace zidedova::host
