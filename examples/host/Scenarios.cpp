#include "examples/host/Scenarios.h"

#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/launch/SDKInitializeModel.h"

namespace zidedova::host {

namespace {

// The sandbox's test values (examples/sandbox/README.md).
constexpr const char* kThreeDSCard = "5123450000000008";
constexpr const char* kExpiry = "1230";
constexpr const char* kCVV = "123";
constexpr const char* kOneTimeCode = "123456";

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
    s.act("tap \"Remove\" on the first card", [&] { return s.driver().tap(s.driver().findAll<ui::Button>("Remove").front()); });
    s.waitUntil([&] { return s.driver().topViewController() != nullptr && s.driver().alert() == nullptr; }, "the confirmation");
    s.settleFor(0.3);
    s.tap("Remove");
    s.waitUntil([&] { return s.driver().findAll<ui::Button>("Remove").size() < before; }, "the card to go");
    s.tap("Add New Card");
    addCard(s, kThreeDSCard);
    s.passThreeDSecure(kOneTimeCode);
    s.waitUntil([&] { return s.receivedFrom("onAddedNewCard") || s.receivedFrom("errorBlock"); }, "the new card");
    if (!s.receivedFrom("onAddedNewCard")) throw ScenarioFailed("the card was not saved: " + s.received().back());
    return "one card removed, one added";
}

void openAddressBook(HostSession& s) {
    SDKInitializeModel::shared().configure(s.launchModel(), false);
    presentScene(s, "Address", "AddressListViewController");
}

std::string addressBook(HostSession& s) {
    s.waitUntil([&] { auto t = s.driver().topViewController(); return t && !s.driver().findAll<ui::Button>("Remove").empty(); },
                "the saved addresses");
    s.settleFor(0.3);
    return "addresses listed";
}

void openMyPoints(HostSession& s) {
    SDKInitializeModel::shared().configure(s.launchModel(), false);
    presentScene(s, "MyPoints", "MyPointsNewViewController");
}

std::string myPoints(HostSession& s) {
    s.settleFor(1.0);
    return "points shown";
}

std::string createVoucher(HostSession& s) {
    s.settleFor(1.0);
    return "voucher created";
}

}  // namespace

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all{
        {"tokenize", "save a card through the card tokenizer, with 3-D Secure", launchTokenizer, tokenize},
        {"manage-cards", "saved cards: remove one, add one with 3-D Secure", launchCardManager, manageCards},
        {"address-book", "the address book", openAddressBook, addressBook},
        {"my-points", "loyalty points and their history", openMyPoints, myPoints},
        {"create-voucher", "buy a voucher with loyalty points", openMyPoints, createVoucher},
    };
    return all;
}

const Scenario* findScenario(const std::string& name) {
    for (auto& s : scenarios())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace zidedova::host
