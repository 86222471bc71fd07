#include "examples/host/Scenarios.h"

#include "examples/host/CheckoutScenarios.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova::host {

namespace {

// Fills the add-card form and sends it.
void addCard(HostSession& s, const std::string& number) {
    s.waitForText("Card Number");
    s.type("Card Number", number);
    s.type("MM/YY", kExpiry);
    s.type("CVV", kCVV, true);
    s.type("Confirm CVV", kCVV, true);
    s.act("tick \"I agree to the terms and conditions\"", [&] { return s.driver().tap("terms"); });
    s.tap("Add Card");
}

// Presents a screen the host opens by its storyboard name.
void presentScene(HostSession& s, const std::string& storyboard, const std::string& identifier) {
    auto screen = ui::Storyboard(storyboard).instantiateViewController(identifier);
    if (!screen) throw ScenarioFailed("the component has no screen " + storyboard + "/" + identifier);
    s.say("The host presents " + identifier);
    s.hostScreen()->present(screen, true);
}

void launchTokenizer(HostSession& s) {
    FrameworkHelper::shared().launchCardTokenizer(
        s.hostScreen(), s.launchModel(), s.settings().server, s.settings().language, s.settings().currency, true,
        s.errorCallback("errorBlock"), s.addedCardCallback("onAddedNewCard"), s.dismissCallback("dismissBlock"));
}

std::string tokenize(HostSession& s) {
    addCard(s, kThreeDSCard);
    s.passThreeDSecure(kOneTimeCode);
    s.waitUntil([&] { return s.receivedFrom("onAddedNewCard") || s.receivedFrom("errorBlock"); }, "the saved card");
    if (!s.receivedFrom("onAddedNewCard")) throw ScenarioFailed("the card was not saved: " + s.received().back());
    return "card saved after 3-D Secure";
}

void launchCardManager(HostSession& s) {
    FrameworkHelper::shared().launchCardManager(
        s.hostScreen(), s.launchModel(), s.settings().server, s.settings().language, s.settings().currency, true,
        s.errorCallback("errorBlock"), s.addedCardCallback("onAddedNewCard"), s.dismissCallback("dismissBlock"));
}

std::string manageCards(HostSession& s) {
    s.waitForText("Add New Card");
    s.waitUntil([&] { return !s.driver().findAll<ui::Button>("Remove").empty(); }, "the saved cards");
    size_t before = s.driver().findAll<ui::Button>("Remove").size();
    s.act("tap \"Remove\" on the first card",
          [&] { return s.driver().tap(s.driver().findAll<ui::Button>("Remove").front()); });
    s.waitForText("Delete card");
    s.tap("Remove");
    s.waitUntil([&] { return s.driver().findAll<ui::Button>("Remove").size() < before; }, "the card to go");
    s.tap("Add New Card");
    addCard(s, kPlainFormThreeDSCard);
    s.passThreeDSecure(kOneTimeCode);
    s.waitUntil([&] { return s.receivedFrom("onAddedNewCard") || s.receivedFrom("errorBlock"); }, "the new card");
    if (!s.receivedFrom("onAddedNewCard")) throw ScenarioFailed("the card was not saved: " + s.received().back());
    return "one card removed, one added";
}

void openAddressBook(HostSession& s) {
    SDKInitializeModel::shared().configure(s.launchModel(), false);
    presentScene(s, "Address", "AddressListViewController");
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

std::string addressBook(HostSession& s) {
    s.waitUntil([&] { return count(s, "Remove") >= 1; }, "the saved addresses");
    size_t before = count(s, "Remove");
    tapNth(s, "Remove", before - 1, "on the last address");
    s.waitForText("Delete address");
    s.tap("Remove");
    s.waitUntil([&] { return count(s, "Remove") == before - 1; }, "the address to go");
    s.tap("back");
    s.waitUntil([&] { return s.driver().topViewController() == s.hostScreen(); }, "the address book to close");
    return std::to_string(before) + " addresses listed, one removed";
}

void openMyPoints(HostSession& s) {
    SDKInitializeModel::shared().configure(s.launchModel(), false);
    presentScene(s, "MyPoints", "MyPointsNewViewController");
}

std::string myPoints(HostSession& s) {
    const std::string history = " " + Localized::string("points_history");
    const std::string vouchers = " " + Localized::string("vouchers_history");
    s.waitForText(history);
    s.waitUntil([&] { return s.driver().table()->numberOfRows(0) > 0; }, "the points history");
    s.tap(vouchers);
    s.settleFor(0.3);
    s.tap(history);
    s.settleFor(0.3);
    s.tap("back");
    s.waitUntil([&] { return s.driver().topViewController() == s.hostScreen(); }, "the points screen to close");
    return "points, their history and the vouchers shown";
}

std::string createVoucher(HostSession& s) {
    const std::string create = Localized::string("create_voucher");
    s.waitForText(create);
    s.settleFor(0.3);
    s.tap(create);
    const std::string buy = Localized::string("create_voucher_btn");
    s.waitUntil([&] { return count(s, buy) > 0; }, "the voucher offers");
    tapNth(s, buy, 0, "on the first offer");
    s.waitForText("Copy Code");
    s.tap("Copy Code");
    s.waitUntil([&] { return s.driver().pasteboard().has_value(); }, "the code on the pasteboard");
    return "voucher created, its code copied";
}

}  // namespace

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = [] {
        auto list = checkoutScenarios();
        std::vector<Scenario> others{
            {"tokenize",
             "save a card through the card tokenizer, with 3-D Secure",
             launchTokenizer,
             tokenize,
             {{"CardDetails", "AddCardViewController"}}},
            {"manage-cards",
             "saved cards: remove one, add one with 3-D Secure",
             launchCardManager,
             manageCards,
             {{"CardDetails", "SavedCardsViewController"}, {"CardDetails", "AddCardViewController"}}},
            {"address-book",
             "the address book: remove an address",
             openAddressBook,
             addressBook,
             {{"Address", "AddressListViewController"}}},
            {"my-points",
             "loyalty points, their history and vouchers",
             openMyPoints,
             myPoints,
             {{"MyPoints", "MyPointsNewViewController"}}},
            {"create-voucher",
             "buy a voucher with loyalty points from the points screen",
             openMyPoints,
             createVoucher,
             {{"MyPoints", "MyPointsNewViewController"}, {"CreateVoucher", "CreateVoucherViewController"}}},
        };
        list.insert(list.end(), others.begin(), others.end());
        return list;
    }();
    return all;
}

bool Scenario::available() const {
    registerComponentScenes();
    for (auto& [storyboard, scene] : screens)
        if (!ui::Storyboard::hasScene(storyboard, scene)) return false;
    return true;
}

const Scenario* findScenario(const std::string& name) {
    for (auto& s : scenarios())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace zidedova::host
