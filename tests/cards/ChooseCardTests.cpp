/*
 * Tests the saved-card chooser panel over the fixture's host screen. Each test routes a reply for
 * the card-token GET on the fake server, opens the panel the way the payment screen does, and
 * waits on the UI driver until the list has loaded. It then reads the table back as label text and
 * image names, and acts on it by tapping as a person would. ChooserCallbacks records what the
 * panel hands back; rows and marks turn the table into values that compare with ==; tapSelect
 * finds a row's choose button. Panels are held only weakly, so expiry after the close fade shows
 * the panel was released.
 */
#include <gtest/gtest.h>

#include "tests/cards/CardsFixture.h"
#include "zidedova/cards/choosecard/CardListTableViewCell.h"
#include "zidedova/cards/choosecard/ChooseCardView.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/ui-kit/CardScreens.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// One recorder or counter for each callback the chooser takes, in the order instantiateCardChooser
// receives them. Counter's blocks capture the counter by pointer, so each test keeps this struct
// alive for as long as the panel can call it.
struct ChooserCallbacks {
    Recorder<SavedCard> picked;
    Recorder<std::shared_ptr<RazuzError>> errors;
    Counter addNewCard;
    Counter dismissed;
};

class ChooseCard : public CardsTest {
protected:
    // Opens the chooser over the host screen as the payment screen does.
    std::weak_ptr<ChooseCardView> open(ChooserCallbacks& callbacks) {
        // instantiateCardChooser hands the panel to a callback instead of returning it. If that
        // callback never runs or passes null, made stays empty, the cast below fails and the
        // expectation reports it.
        std::shared_ptr<CardChooserView> made;
        instantiateCardChooser(host->view()->bounds(), callbacks.picked.block(), callbacks.errors.block(),
                               callbacks.addNewCard.block(), callbacks.dismissed.block(),
                               [&](std::shared_ptr<CardChooserView> panel) { made = std::move(panel); });
        // The cast also checks that the factory built the concrete ChooseCardView, whose table and
        // height constraint the tests read directly.
        auto panel = std::dynamic_pointer_cast<ChooseCardView>(made);
        EXPECT_TRUE(panel);
        // Only the host view's subviews keep the panel alive. The returned weak pointer lets a
        // test see it freed once it has closed.
        if (panel) host->view()->addSubview(panel);
        return panel;
    }

    // One row as a person sees it: the number label's text, the expiry text (or empty when that
    // label is hidden), and the image names of the selection mark and the brand logo.
    struct Shown {
        std::string number, expiry, mark, brand;
        bool operator==(const Shown&) const = default;
    };

    // Walks the cells the driver reports for the panel's table and skips any cell that is not a
    // card row. A missing text or image name reads as "?", so a blank label can never pass for an
    // expected value.
    std::vector<Shown> rows(ChooseCardView& panel) {
        std::vector<Shown> shown;
        for (const auto& cell : ui.cells(*panel.tableView.lock())) {
            auto row = std::dynamic_pointer_cast<CardListTableViewCell>(cell);
            if (!row) continue;
            auto name = [](const std::shared_ptr<ui::ImageView>& view) {
                auto image = view->image();
                return image && image->name() ? *image->name() : std::string("?");
            };
            // A hidden expiry label reads as "". For example, the first card in the picking test
            // has month 04 and year 27, yet its expiry reads "" because the chooser hides that
            // label.
            shown.push_back(Shown{row->cardNumberLabel.lock()->text().value_or("?"),
                                  row->expiresInLabel.lock()->isHidden()
                                      ? std::string()
                                      : row->expiresInLabel.lock()->text().value_or("?"),
                                  name(row->selectCardImageView.lock()), name(row->cardTypeImageView.lock())});
        }
        return shown;
    }

    // Just the selection-mark column of rows, for the checks after a pick.
    std::vector<std::string> marks(ChooseCardView& panel) {
        std::vector<std::string> result;
        for (const auto& row : rows(panel)) result.push_back(row.mark);
        return result;
    }

    // findRow locates the cell showing rowText. The button lookup is scoped to that cell, so
    // another row's button with the same spoken name cannot match.
    ui::ActResult tapSelect(const std::string& rowText) {
        auto row = ui.findRow({rowText});
        // The row's button, by the name a screen reader speaks for it.
        return ui.tap(ui.find<ui::Button>("Choose this card", row.cell));
    }
};

}  // namespace

// Traced heights: 0 cards give 0, 1 card gives 150, 3 cards give 300. The picking test shows 5
// cards also give 300.
TEST_F(ChooseCard, TheTableIsAsHighAsTheCardsNeed) {
    struct Case {
        std::string cards;
        double height;
        int rows;
    };
    const std::vector<Case> cases{
        {"[]", 0, 0},
        {R"([{"token":"a"}])", 150, 1},
        {R"([{"token":"a"},{"token":"b"},{"token":"c"}])", 300, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cards);
        server.route("GET", kCardTokenPath, FakeReply::json(200, cardsReply(c.cards)));
        ChooserCallbacks callbacks;
        auto panel = open(callbacks);
        // Waits both for the GET to have gone out and for the progress indicator to be gone.
        // Checking the request alone could read the table before the reply has filled it.
        waitUntil([&] { return !ui.progressVisible() && requestsTo("GET") > 0; });
        EXPECT_EQ(panel.lock()->heightTableView.lock()->constant(), c.height);
        EXPECT_EQ(panel.lock()->tableView.lock()->numberOfRows(0), c.rows);
        EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close")));
        // The close fades the panel out. Advancing 0.3 s and draining lets the fade finish and the
        // panel leave the view tree, which the expiry check then shows.
        ui.advance(0.3);
        ui.drain();
        EXPECT_TRUE(panel.expired());
        // Clearing the request log makes the next case's requestsTo("GET") > 0 wait for its own
        // load. Otherwise it would pass at once on the previous case's request.
        server.clearRequests();
    }
}

TEST_F(ChooseCard, PickingMarksTheCardAndHandsItBackWhileThePanelStays) {
    // Four cards: one complete, one without expiry, one without token, and a second "t2" without
    // digits. The last two show that selection marks go by token.
    server.route("GET", kCardTokenPath, FakeReply::json(200, cardsReply(R"([
        {"token":"t1","lastFourDigits":"1111","brand":"MasterCard","cardExpiryMonth":"04","cardExpiryYear":"27"},
        {"token":"t2","lastFourDigits":"2222","brand":"Visa Card"},
        {"lastFourDigits":"3333","brand":"Vuvuva Zedo"},
        {"token":"t2","brand":"visa"}])")));
    ChooserCallbacks callbacks;
    auto weak = open(callbacks);
    auto panel = weak.lock();
    waitUntil([&] { return panel->tableView.lock()->numberOfRows(0) == 4; });

    // Nothing picked yet: only the card without a token matches "no selection".
    // No placeholder stands in for the expiry the chooser does not show.
    EXPECT_EQ(rows(*panel), (std::vector<Shown>{{"xxxx-1111", "", "unselected_card", "mastercard_small"},
                                                {"xxxx-2222", "", "unselected_card", "visa_small"},
                                                {"xxxx-3333", "", "selected_card", "didave_card"},
                                                {"xxxx-", "", "unselected_card", "unknown_card"}}));
    // The whole screen text is checked, so a dash placeholder anywhere fails, not only in the
    // number and expiry labels read above.
    EXPECT_EQ(ui.screenText().find(" | -"), std::string::npos) << ui.screenText();

    // Picking "t2" marks both rows whose token is t2, including the one without digits. It unmarks
    // the token-less card, which had matched the empty selection.
    ASSERT_ACCEPTED(tapSelect("xxxx-2222"));
    EXPECT_EQ(marks(*panel),
              (std::vector<std::string>{"unselected_card", "selected_card", "unselected_card", "selected_card"}));
    // Tapping the chosen card again reports it again. The recorder ends with two calls, both for
    // that card.
    ASSERT_ACCEPTED(tapSelect("xxxx-2222"));
    ASSERT_EQ(callbacks.picked.count(), 2u);
    EXPECT_EQ(callbacks.picked.calls[0].lastFourDigits, "2222");
    EXPECT_EQ(callbacks.picked.calls[1].token, "t2");

    // Tapping the row itself picks nothing.
    EXPECT_ACCEPTED(ui.tapRow({"xxxx-1111"}));
    EXPECT_EQ(callbacks.picked.count(), 2u);

    // Asking for a new card leaves the panel as it is.
    EXPECT_ACCEPTED(ui.tap("Add New Card"));
    EXPECT_EQ(callbacks.addNewCard.count, 1);
    EXPECT_TRUE(panel->superview());
    EXPECT_EQ(panel->alpha(), 1);

    // The checkout hands it the list with a newly added card.
    auto cards = panel->savedCards();
    // A SavedCard built here, with only token and digits set, stands for a card added at checkout.
    // showCards takes the whole new list, not just the added card.
    SavedCard added;
    added.token = "new";
    added.lastFourDigits = "4242";
    cards.push_back(added);
    panel->showCards(cards);
    ui.drain();
    // Five rows, yet the height stays at 300, as it is with three.
    EXPECT_EQ(panel->tableView.lock()->numberOfRows(0), 5);
    EXPECT_EQ(panel->heightTableView.lock()->constant(), 300);

    // Dismissing tells the checkout at once and fades the panel out.
    EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close")));
    // The dismiss callback has already run at the tap, while the panel is still in the view tree;
    // the fade comes after.
    EXPECT_EQ(callbacks.dismissed.count, 1);
    EXPECT_TRUE(panel->superview());
    // Drops the test's own strong pointer, so only the view tree holds the panel. Expiry after the
    // fade then proves the panel was removed.
    panel.reset();
    ui.advance(0.3);
    ui.drain();
    EXPECT_TRUE(weak.expired());
    // Over the whole test there were exactly the two picks and no error reports.
    EXPECT_EQ(callbacks.picked.count() + callbacks.errors.count(), 2u);
}

// A 401 reply's statusDescription becomes the message of the error handed to the errors callback.
TEST_F(ChooseCard, AFailedListIsShownAndReported) {
    server.route("GET", kCardTokenPath, FakeReply::json(401, R"({"statusDescription":"Session expired"})"));
    ChooserCallbacks callbacks;
    auto panel = open(callbacks);
    waitUntil([&] { return callbacks.errors.count() > 0; });
    ASSERT_EQ(callbacks.errors.count(), 1u);
    EXPECT_EQ(callbacks.errors.calls[0]->message, "Session expired");
    // Said in the panel too, where the cards would be: not an empty wallet.
    const std::string notLoaded = "Your saved cards could not be loaded. Tap Try again.";
    EXPECT_EQ(ui.lastToast(), notLoaded);
    EXPECT_FALSE(ui.progressVisible());
    // No rows, but a label and a Try again button. This is what tells a failed load apart from an
    // empty list of cards.
    EXPECT_EQ(panel.lock()->tableView.lock()->numberOfRows(0), 0);
    EXPECT_NO_THROW(ui.find<ui::Label>(notLoaded)) << ui.screenText();
    EXPECT_NO_THROW(ui.find<ui::Button>("Try again"));
    EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close")));
    ui.advance(0.3);
    ui.drain();
    EXPECT_TRUE(panel.expired());
}

// With the layout unregistered, instantiate has nothing to build from. The completion must still
// run, with null, and no list request may go out.
TEST_F(ChooseCard, ALayoutThatYieldsNoPanelMakesNoCall) {
    ui::Nib::unregisterNib("ChooseCardView");
    bool called = false;
    std::shared_ptr<ChooseCardView> made;
    ChooseCardView::instantiate(host->view()->bounds(), nullptr, nullptr, nullptr, nullptr,
                                [&](std::shared_ptr<ChooseCardView> panel) {
                                    called = true;
                                    made = std::move(panel);
                                });
    // Registers the scenes again right after the call, so the rest of the test and TearDown run
    // with the normal layouts.
    registerComponentScenes();
    EXPECT_TRUE(called);
    EXPECT_FALSE(made);
    // A second of advance plus a drain gives any queued load the time to send. A request count of
    // zero then shows that none was queued.
    ui.advance(1);
    ui.drain();
    EXPECT_EQ(server.requests().size(), 0u);
}
