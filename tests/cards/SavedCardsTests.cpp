/*
 * Drives the saved-cards manager end to end against a fake server: each test routes replies for
 * kCardTokenPath, launches the manager through FrameworkHelper with recorders for the host's
 * error, added-card and dismiss blocks, then works the screen through the ui helper and waits for
 * its rows. The fixture records every card list sent on LaunchChannels' success channel between
 * SetUp and TearDown. Most tests end by tapping Back, dropping their own strong pointer and
 * checking that the screen has left the host and been freed, so a controller kept alive after
 * closing fails the test.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <mutex>

#include "tests/cards/CardsFixture.h"
#include "zidedova/cards/addcard/AddCardView.h"
#include "zidedova/cards/addcard/AddCardViewController.h"
#include "zidedova/cards/savedcards/SavedCardsTableViewCell.h"
#include "zidedova/cards/savedcards/SavedCardsViewController.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/ui-kit/DeletePopUpViewController.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/LaunchScreens.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// One recorder per host block handed to launchCardManager; a test may pass the same instance to
// several launches, and the counts then add up across them.
struct ManagerCallbacks {
    Recorder<std::shared_ptr<RazuzError>> errors;
    Recorder<SavedCard> addedCards;
    Counter dismissals;
};

// What a row shows.
struct Row {
    std::string number, expiry, owner, image;
    bool operator==(const Row&) const = default;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.number << ", " << row.expiry << ", " << row.owner << ", " << row.image << "}";
}

// Three cards for the list tests: the second has no last four digits and no expiry, so its row
// shows the bare "xxxx-" and " / " forms, and each card names a different brand so the brand
// images can be checked row by row.
const std::string kThreeCards = R"([
    {"token":"t1","lastFourDigits":"1111","brand":"MasterCard","cardExpiryMonth":"04","cardExpiryYear":"27"},
    {"token":"t2","brand":"Visa"},
    {"token":"t3","lastFourDigits":"3333","brand":"Vuvuva Zedo","cardExpiryMonth":"12","cardExpiryYear":"30"}])";

class SavedCards : public CardsTest {
protected:
    void SetUp() override {
        CardsTest::SetUp();
        // The pointer form of any_cast gives null instead of throwing when the payload is not a
        // vector of SavedCard, and ASSERT_TRUE then fails the test and returns from the lambda
        // before the dereference.
        published = LaunchChannels::shared().success.subscribe([this](const std::any& value) {
            const auto* cards = std::any_cast<std::vector<SavedCard>>(&value);
            ASSERT_TRUE(cards);
            publishedLists.push_back(*cards);
        });
    }
    void TearDown() override {
        // Disposed before the base teardown so the handler, which captures this, cannot be called
        // once the fixture is gone.
        published.dispose();
        CardsTest::TearDown();
    }

    // Expects the manager to be on screen as soon as launchCardManager returns; if the host
    // presents anything else the cast gives null, the EXPECT records a failure and the caller
    // receives null.
    std::shared_ptr<SavedCardsViewController> launchManager(ManagerCallbacks& callbacks) {
        FrameworkHelper::shared().launchCardManager(host, launchModel(), server.baseURL(), "en-gb", "EGP", true,
                                                    callbacks.errors.block(), callbacks.addedCards.block(),
                                                    callbacks.dismissals.block());
        auto screen = std::dynamic_pointer_cast<SavedCardsViewController>(host->presentedViewController());
        EXPECT_TRUE(screen);
        return screen;
    }

    // The brand picture of each row.
    std::vector<std::string> brandImages(SavedCardsViewController& screen) {
        std::vector<std::string> names;
        for (const auto& cell : ui.cells(*screen.tableView.lock())) {
            auto card = std::dynamic_pointer_cast<SavedCardsTableViewCell>(cell);
            auto image = card ? card->cardTypeImageView.lock()->image() : nullptr;
            // A row that is not a saved-card cell, or whose image has no name, shows as "?" so the
            // result still has one entry per row.
            names.push_back(image && image->name() ? *image->name() : "?");
        }
        return names;
    }

    // Taps the remove control of the row that shows `text`.
    ui::ActResult tapRemove(const std::string& text) {
        // Every row carries a Remove button, so the button is looked up inside the matched row's
        // cell to hit that row's one.
        auto row = ui.findRow({text});
        return ui.tap(ui.find<ui::Button>("Remove", row.cell));
    }

    std::vector<std::string> tokensShown(SavedCardsViewController& screen) {
        std::vector<std::string> tokens;
        auto table = screen.tableView.lock();
        for (const auto& cell : ui.cells(*table)) {
            auto card = std::dynamic_pointer_cast<SavedCardsTableViewCell>(cell);
            // Tells three cases apart per row: the card's token, "-" for a card without one, and
            // "?" for a cell that is not a saved card or has no view model or card.
            tokens.push_back(
                card && card->viewModel && card->viewModel->card ? card->viewModel->card->token.value_or("-") : "?");
        }
        return tokens;
    }

    void waitForRows(SavedCardsViewController& screen, size_t count) {
        // Keeps waiting while the progress indicator shows or section 0 has any row count other
        // than `count`, above or below.
        waitUntil([&] { return !ui.progressVisible() && screen.tableView.lock()->numberOfRows(0) == int(count); });
    }

    // Fills the add-card form with a complete card, accepts the terms through the button found by
    // its id, and submits; every step must be accepted by the ui helper.
    void addCardAsACustomer() {
        EXPECT_ACCEPTED(ui.type("Card Number", "4242424242424242"));
        EXPECT_ACCEPTED(ui.type("MM/YY", "0427"));
        EXPECT_ACCEPTED(ui.type("CVV", "123"));
        EXPECT_ACCEPTED(ui.type("Confirm CVV", "123"));
        EXPECT_ACCEPTED(ui.tap(ui.byId<ui::Button>("terms")));
        EXPECT_ACCEPTED(ui.tap("Add Card"));
    }

    std::shared_ptr<DeletePopUpViewController> popUp() { return ui.top<DeletePopUpViewController>(); }

    void expectClosedAndFreed(std::weak_ptr<SavedCardsViewController> screen) {
        // One second of simulated time lets the dismissal finish and drain() runs the work it
        // queued; the caller must already have dropped its own strong pointer, or expired() stays
        // false.
        ui.advance(1);
        ui.drain();
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_TRUE(screen.expired());
    }

    rx::Disposable published;
    std::vector<std::vector<SavedCard>> publishedLists;
};

}  // namespace

TEST_F(SavedCards, TheListIsShownAndEveryListIsPublished) {
    server.route("GET", kCardTokenPath, FakeReply::json(200, cardsReply(kThreeCards)));
    ManagerCallbacks callbacks;
    auto screen = launchManager(callbacks);
    ASSERT_EQ(publishedLists.size(), 1u);  // the empty list, while binding
    EXPECT_TRUE(publishedLists[0].empty());
    waitForRows(*screen, 3);

    // Expiry reads year first: month 04 and year 27 give "27 / 04"; the second card's missing
    // fields leave only the prefix and the separator.
    EXPECT_EQ(ui.rowTexts(), (std::vector<std::vector<std::string>>{{"Mona", "xxxx-1111", "27 / 04", "Remove"},
                                                                    {"Mona", "xxxx-", " / ", "Remove"},
                                                                    {"Mona", "xxxx-3333", "30 / 12", "Remove"}}));
    EXPECT_EQ(brandImages(*screen), (std::vector<std::string>{"mastercard_small", "unknown_card", "didave_card"}));
    ASSERT_EQ(publishedLists.size(), 2u);
    EXPECT_EQ(publishedLists[1].size(), 3u);
    EXPECT_EQ(callbacks.errors.count() + callbacks.addedCards.count() + callbacks.dismissals.count, 0u);
    // The signature is the upper-case hex digest of merchant code, customer profile id and key
    // joined without separators.
    EXPECT_EQ(lastRequest().query, "merchantCode=M1&customerProfileId=C1&signature=" + upperHexDigest("M1C1key-9"));

    // The back button closes the screen, and the host hears it once; nothing is left of it.
    std::weak_ptr<SavedCardsViewController> weak = screen;
    EXPECT_ACCEPTED(ui.tap("Back"));
    // Dropping the test's pointer leaves only the framework's references, so expectClosedAndFreed
    // catches a screen kept after closing.
    screen.reset();
    expectClosedAndFreed(weak);
    EXPECT_EQ(callbacks.dismissals.count, 1);
}

TEST_F(SavedCards, ACardsExpiryFromThePlatformIsShownAsText) {
    // Control characters, overrides that make "27 / 04" read as another date, and 50 KB.
    nlohmann::json cards = nlohmann::json::array(
        {{{"token", "t1"}, {"lastFourDigits", "1111"}, {"brand", "Visa"}, {"cardExpiryMonth", "0\u202e4\r\n"},
          {"cardExpiryYear", "\u2067\x1b[2J27\u2069"}},
         {{"token", "t2"}, {"lastFourDigits", "2222"}, {"brand", "Visa"}, {"cardExpiryMonth", std::string(50 * 1024, '9')},
          {"cardExpiryYear", "30"}}});
    server.route("GET", kCardTokenPath, FakeReply::json(200, cardsReply(cards.dump())));
    ManagerCallbacks callbacks;
    auto screen = launchManager(callbacks);
    waitForRows(*screen, 2);
    // The escape and direction characters are dropped but the printable "[2J" after the escape
    // stays, the month loses its override and line break, and the 50 KB month is cut to
    // kDisplayedTextCharacters - 1 nines plus an ellipsis.
    EXPECT_EQ(ui.rowTexts(),
              (std::vector<std::vector<std::string>>{
                  {"Mona", "xxxx-1111", "[2J27 / 04", "Remove"},
                  {"Mona", "xxxx-2222",
                   "30 / " + std::string(foundation::kDisplayedTextCharacters - 1, '9') + "\u2026", "Remove"}}));
    std::weak_ptr<SavedCardsViewController> weak = screen;
    EXPECT_ACCEPTED(ui.tap("Back"));
    screen.reset();
    expectClosedAndFreed(weak);
}

// The person leaves with Back: the host's dismissBlock runs once the screen
// has closed and the launch is over, so the host may launch from it.
TEST_F(SavedCards, BackClosesTheManagerThenTellsTheHostWhoMayLaunchFromThere) {
    server.route("GET", kCardTokenPath, FakeReply::json(200, cardsReply(kThreeCards)));
    CheckoutFromCallback checkout;
    int dismissals = 0;
    Recorder<std::shared_ptr<RazuzError>> errors;
    FrameworkHelper::shared().launchCardManager(host, launchModel(), server.baseURL(), "en-gb", "EGP", true,
                                                errors.block(), {}, [&] {
                                                    ++dismissals;
                                                    launchCheckoutFrom(checkout);
                                                });
    // Held weakly so the test itself does not keep the manager alive for the expired() check at
    // the end.
    std::weak_ptr<ui::ViewController> manager = host->presentedViewController();
    waitForRows(*std::dynamic_pointer_cast<SavedCardsViewController>(manager.lock()), 3);

    ASSERT_ACCEPTED(ui.tap("Back"));
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(errors.count(), 0u);
    expectCheckoutOpenedAfter(checkout, "manager");
    EXPECT_TRUE(manager.expired());
    // Still one: launching checkout from inside the dismiss block does not call the block again.
    EXPECT_EQ(dismissals, 1);
}

TEST_F(SavedCards, NoCardsAndAFailedListShowNothingAndTellOnlyTheCustomer) {
    // A 200 reply with no card array: the list loads as empty, is published, and the table has no
    // rows.
    server.route("GET", kCardTokenPath, FakeReply::json(200, R"({"statusCode":200})"));
    ManagerCallbacks callbacks;
    auto screen = launchManager(callbacks);
    waitUntil([&] { return publishedLists.size() == 2; });
    EXPECT_TRUE(publishedLists[1].empty());
    EXPECT_EQ(screen->tableView.lock()->numberOfRows(0), 0);

    std::weak_ptr<SavedCardsViewController> weak = screen;
    EXPECT_ACCEPTED(ui.tap("Back"));
    screen.reset();
    expectClosedAndFreed(weak);

    server.route("GET", kCardTokenPath, FakeReply::json(500, R"({"statusDescription":"Try later"})"));
    // Same callbacks as the first launch, so the zero error count at the end covers both: a failed
    // list load is shown as a toast of the server's statusDescription and never sent to the host.
    screen = launchManager(callbacks);
    waitUntil([&] { return ui.lastToast() == "Try later"; });
    EXPECT_FALSE(ui.progressVisible());
    EXPECT_EQ(screen->tableView.lock()->numberOfRows(0), 0);
    EXPECT_EQ(callbacks.errors.count(), 0u);
}

TEST_F(SavedCards, RemovingAsksFirstThenTakesTheFirstCardWithThatToken) {
    // Token t1 appears twice, on the first and third rows.
    server.route("GET", kCardTokenPath, FakeReply::json(200, cardsReply(R"([
        {"token":"t1","lastFourDigits":"1111"},{"token":"t2","lastFourDigits":"2222"},
        {"token":"t1","lastFourDigits":"9999"}])")));
    server.route("DELETE", kCardTokenPath, FakeReply::json(200, R"({"statusCode":200})"));
    ManagerCallbacks callbacks;
    auto screen = launchManager(callbacks);
    waitForRows(*screen, 3);

    // The row's remove control asks; closing the question changes nothing.
    ASSERT_ACCEPTED(tapRemove("xxxx-9999"));
    ASSERT_TRUE(popUp());
    EXPECT_TRUE(ui.find<ui::Label>("Delete card"));
    EXPECT_TRUE(ui.find<ui::Label>("xxxx - 9999"));
    EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close")));
    // A second of simulated time and a drain let the closed pop-up leave before checking that it
    // is gone and that no DELETE was sent.
    ui.advance(1);
    ui.drain();
    EXPECT_FALSE(popUp());
    EXPECT_EQ(requestsTo("DELETE"), 0u);

    // Swiping the row asks the same; removing takes the first card with the token.
    ASSERT_ACCEPTED(ui.deleteRow({"xxxx-9999"}));
    ASSERT_TRUE(popUp());
    EXPECT_TRUE(ui.find<ui::Label>("xxxx - 9999"));
    EXPECT_ACCEPTED(ui.tap("Remove"));
    waitForRows(*screen, 2);
    // Worked trace: the swipe was on the row showing 9999, yet the first t1 card (1111) is
    // removed, leaving t2 and then the second t1, which still shows 9999.
    EXPECT_EQ(tokensShown(*screen), (std::vector<std::string>{"t2", "t1"}));
    EXPECT_EQ(ui.rowTexts()[1][1], "xxxx-9999");
    ASSERT_TRUE(CardInfo::shared().savedCards);
    EXPECT_EQ(CardInfo::shared().savedCards->size(), 2u);
    EXPECT_EQ(publishedLists.back().size(), 2u);
    EXPECT_EQ(requestsTo("DELETE"), 1u);
    // Only the last query parameter is compared: the token sent for removal is t1.
    EXPECT_EQ(lastRequest().query.substr(lastRequest().query.rfind('&')), "&cardToken=t1");
    EXPECT_EQ(callbacks.errors.count(), 0u);

    // A removal the server refuses leaves the list as it is.
    server.route("DELETE", kCardTokenPath, FakeReply::json(500, R"({"statusDescription":"Not now"})"));
    // The server now refuses: the toast shows its statusDescription, the rows and CardInfo keep
    // both cards, and the host's error block stays silent.
    ASSERT_ACCEPTED(tapRemove("xxxx-2222"));
    ASSERT_ACCEPTED(ui.tap("Remove"));
    waitUntil([&] { return ui.lastToast() == "Not now"; });
    EXPECT_EQ(tokensShown(*screen), (std::vector<std::string>{"t2", "t1"}));
    EXPECT_EQ(CardInfo::shared().savedCards->size(), 2u);
    EXPECT_EQ(callbacks.errors.count(), 0u);

    std::weak_ptr<SavedCardsViewController> weak = screen;
    ui.advance(5);
    EXPECT_ACCEPTED(ui.tap("Back"));
    screen.reset();
    expectClosedAndFreed(weak);
}

TEST_F(SavedCards, ACardAddedFromTheManagerReachesTheHostThenTheList) {
    // Both handlers read or write `saved`, and the mutex orders them: once the POST has set it,
    // the next GET returns t1 and T5.
    std::mutex mutex;
    bool saved = false;
    server.route("GET", kCardTokenPath, [&](const RecordedRequest&) {
        std::lock_guard lock(mutex);
        return FakeReply::json(200, cardsReply(saved ? R"([{"token":"t1"},{"token":"T5"}])" : R"([{"token":"t1"}])"));
    });
    server.route("POST", kCardTokenPath, [&](const RecordedRequest&) {
        std::lock_guard lock(mutex);
        saved = true;
        return FakeReply::json(200, R"({"statusCode":200,"card":{"token":"T5","lastFourDigits":"4242"}})");
    });
    ManagerCallbacks callbacks;
    auto screen = launchManager(callbacks);
    waitForRows(*screen, 1);

    ASSERT_ACCEPTED(ui.tap("Add New Card"));
    auto addCard = std::dynamic_pointer_cast<AddCardViewController>(screen->presentedViewController());
    ASSERT_TRUE(addCard);
    size_t listsBefore = publishedLists.size();
    std::vector<size_t> rowsWhenHostHeard;
    auto added = callbacks.addedCards.block();
    // Wrapped so the test records how many cards the view model holds at the moment the host
    // hears, before passing the card on; `added` is copied in so the block stays usable.
    screen->onAddNewCard = [&, added](SavedCard card) {
        rowsWhenHostHeard.push_back(screen->controller().viewModel->cards.value().size());
        added(std::move(card));
    };
    addCardAsACustomer();

    waitUntil([&] { return callbacks.addedCards.count() > 0; });
    ASSERT_EQ(callbacks.addedCards.count(), 1u);
    EXPECT_EQ(callbacks.addedCards.calls[0].token, "T5");
    EXPECT_EQ(rowsWhenHostHeard, std::vector<size_t>{1});  // the host hears before the row is added
    EXPECT_FALSE(nlohmann::json::parse(lastRequest().body).contains("isDefault"));
    std::weak_ptr<AddCardViewController> weakAddCard = addCard;
    addCard.reset();
    waitForRows(*screen, 2);
    EXPECT_EQ(tokensShown(*screen), (std::vector<std::string>{"t1", "T5"}));
    ASSERT_GT(publishedLists.size(), listsBefore);
    EXPECT_EQ(publishedLists[listsBefore].size(), 2u);  // the appended list
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    ui.advance(1);
    ui.drain();
    EXPECT_TRUE(weakAddCard.expired());
    EXPECT_EQ(callbacks.errors.count(), 0u);
    // The wrapper refers to this test's locals by reference; clearing it keeps the screen from
    // holding it past the test body.
    screen->onAddNewCard = nullptr;
}

TEST_F(SavedCards, ACardAddedWithThreeDSecureShowsInTheListAtOnce) {
    // The platform keeps the card once its authentication passed.
    std::atomic<bool> saved{false};
    server.route("GET", kCardTokenPath, [&](const RecordedRequest&) {
        return FakeReply::json(200, cardsReply(saved ? R"([{"token":"t1","lastFourDigits":"1111"},)"
                                                       R"({"token":"T7","lastFourDigits":"0008"}])"
                                                     : R"([{"token":"t1","lastFourDigits":"1111"}])"));
    });
    server.route("GET", "/issuer/acs", [&](const RecordedRequest&) {
        saved = true;
        // After marking the card as kept, the issuer page redirects to the return address with a
        // success status, token T7 and its last digits.
        return FakeReply{302, {{"Location", kReturnURL + "?statusCode=200&token=T7&lastFourDigits=0008"}}, ""};
    });
    // The add request answers with a nextAction redirect to the issuer page, which sends the form
    // into 3-D Secure.
    server.route("POST", kCardTokenPath,
                 FakeReply::json(200, R"({"nextAction":{"redirectUrl":")" + server.baseURL() + R"(issuer/acs"}})"));
    ManagerCallbacks callbacks;
    auto screen = launchManager(callbacks);
    waitForRows(*screen, 1);
    ASSERT_ACCEPTED(ui.tap("Add New Card"));
    addCardAsACustomer();
    // Back on the list, the person sees the card at once, without leaving and coming back.
    waitUntil([&] { return callbacks.addedCards.count() > 0 && ui.topViewController() == screen; });
    EXPECT_EQ(screen->tableView.lock()->numberOfRows(0), 2);
    waitForRows(*screen, 2);
    EXPECT_EQ(tokensShown(*screen), (std::vector<std::string>{"t1", "T7"}));
    EXPECT_NE(ui.screenText().find("xxxx-0008"), std::string::npos) << ui.screenText();
    // The list, then the platform's word that the card is saved.
    EXPECT_EQ(server.requestCount("GET", kCardTokenPath), 2u);
}

TEST_F(SavedCards, AFailedThreeDSecureCheckOnACardAddedFromTheManagerReachesTheHost) {
    server.route("GET", kCardTokenPath, FakeReply::json(200, cardsReply("[]")));
    // The issuer redirects back with status 05 and a percent-encoded description, which the test
    // expects as error code 5 and "Not authenticated".
    server.route(
        "GET", "/issuer/acs",
        FakeReply{302, {{"Location", kReturnURL + "?statusCode=05&statusDescription=Not%20authenticated"}}, ""});
    server.route("POST", kCardTokenPath,
                 FakeReply::json(200, R"({"nextAction":{"redirectUrl":")" + server.baseURL() + R"(issuer/acs"}})"));
    ManagerCallbacks callbacks;
    Recorder<std::shared_ptr<RazuzError>> frameworkErrors;
    // Also listens on the framework-wide error channel, which must hear the failure exactly once
    // too.
    auto subscription = LaunchChannels::shared().error.subscribe(frameworkErrors.block());
    auto screen = launchManager(callbacks);
    waitUntil([&] { return publishedLists.size() == 2 && !ui.progressVisible(); });

    ASSERT_ACCEPTED(ui.tap("Add New Card"));
    auto addCard = std::dynamic_pointer_cast<AddCardViewController>(screen->presentedViewController());
    ASSERT_TRUE(addCard);
    addCardAsACustomer();

    waitUntil([&] { return callbacks.errors.count() > 0; });
    // The 3-D Secure overlay fades for 0.3 seconds; advancing and draining lets it finish before
    // the counts are checked.
    ui.advance(0.3);
    ui.drain();
    ASSERT_EQ(callbacks.errors.count(), 1u);
    EXPECT_EQ(callbacks.errors.calls[0]->errorCode, 5);
    EXPECT_EQ(callbacks.errors.calls[0]->message, "Not authenticated");
    EXPECT_EQ(ui.lastToast(), "Not authenticated");
    EXPECT_EQ(frameworkErrors.count(), 1u);
    EXPECT_EQ(callbacks.addedCards.count(), 0u);
    EXPECT_EQ(screen->presentedViewController(), addCard);  // the form stays for another try
    subscription.dispose();
}
