/*
 * Exercises the test UI driver the way a person uses a screen. Controls are found by the text they
 * show (a label before a field, a placeholder, a button title) or by accessibility id. The driver
 * types into, flips, picks, spins and taps them, and each step must come back accepted or refused
 * with a reason. FormScreen is a payment form whose control actions and picker selection append to
 * its log, so tests can see which gestures reached the screen and in what order. Other tests check
 * the driver's text rendering of screens and alerts, refusals for hidden, covered, disabled or
 * windowless controls, answering alerts by action title, and web navigations whose policy is
 * decided later.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/UIDriver.h"
#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/PickerView.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/platform/ui/SegmentedControl.h"
#include "zidedova/platform/ui/Switch.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/platform/ui/WebView.h"

using namespace zidedova;
using namespace zidedova::ui;

namespace {

// A small payment form made of toolkit views only.
class FormScreen : public ViewController, public PickerViewDataSource, public PickerViewDelegate {
public:
    // The views are created along with the controller but enter the hierarchy only in viewDidLoad.
    // All of them sit under panel, so hiding panel or turning off its interaction affects every
    // control at once.
    std::shared_ptr<View> panel = make<View>();
    std::shared_ptr<Label> cardLabel = make<Label>();
    std::shared_ptr<TextField> card = make<TextField>();
    std::shared_ptr<TextField> cvv = make<TextField>();
    std::shared_ptr<Label> saveLabel = make<Label>();
    std::shared_ptr<Switch> save = make<Switch>();
    // Two segments, index 0 "Card" and index 1 "Cash". The rendering shows neither in brackets
    // until one is picked.
    std::shared_ptr<SegmentedControl> method =
        std::make_shared<SegmentedControl>(std::vector<std::string>{"Card", "Cash"});
    std::shared_ptr<PickerView> month = make<PickerView>();
    std::shared_ptr<Button> pay = make<Button>();
    // Filled only by actions and picker selection: "pay", "save", "method" and "month N". Typing
    // adds nothing.
    std::vector<std::string> log;

    void viewDidLoad() override {
        setTitle("Pay");
        cardLabel->setText("Card number");
        cvv->setPlaceholder("CVV");
        cvv->setSecureTextEntry(true);
        saveLabel->setText("Save card");
        pay->setTitle("Pay 100", ControlState::normal);
        method->setAccessibilityIdentifier("method");
        for (auto& v : std::vector<std::shared_ptr<View>>{cardLabel, card, cvv, saveLabel, save, method, month, pay})
            panel->addSubview(v);
        view()->addSubview(panel);
        // shared_from_this needs the screen to be owned by a shared_ptr, as Form's is; calling
        // viewDidLoad on a screen not owned that way would fail here.
        auto self = std::static_pointer_cast<FormScreen>(shared_from_this());
        month->setDataSource(self);
        month->setDelegate(self);
        std::weak_ptr<FormScreen> weak = self;
        // note builds a control action that appends its word to log. The action holds only a weak
        // pointer, so the actions never keep the screen alive, and after the screen is gone they
        // do nothing.
        auto note = [weak](std::string what) {
            return [weak, what](Control&) {
                if (auto s = weak.lock()) s->log.push_back(what);
            };
        };
        pay->addAction(ControlEvent::touchUpInside, note("pay"));
        save->addAction(ControlEvent::valueChanged, note("save"));
        method->addAction(ControlEvent::valueChanged, note("method"));
    }
    int numberOfComponents(PickerView&) override { return 1; }
    // One component of three rows, 0 to 2, which titleForRow maps to January, February and March.
    // Spinning to "May" finds no row and is refused.
    int numberOfRowsInComponent(PickerView&, int) override { return 3; }
    std::optional<std::string> titleForRow(PickerView&, int row, int) override {
        return std::vector<std::string>{"January", "February", "March"}[row];
    }
    // Selecting March, row 2, logs "month 2".
    void didSelectRow(PickerView&, int row, int) override { log.push_back("month " + std::to_string(row)); }
};

struct Form {
    test::UIDriver ui;
    std::shared_ptr<FormScreen> screen = std::make_shared<FormScreen>();
    // The screen is shown on construction, so viewDidLoad has run and the form is reachable before
    // any step.
    Form() { ui.show(screen); }
};

}  // namespace

TEST(Driver, APersonFillsAFormFoundByWhatTheySee) {
    Form f;
    auto& ui = f.ui;
    // The card field has no text or placeholder of its own, so it is found through the "Card
    // number" label placed just before it.
    EXPECT_EQ(ui.find<TextField>("Card number"), f.screen->card) << "by the label before it";
    EXPECT_EQ(ui.find<TextField>("CVV"), f.screen->cvv) << "by its placeholder";
    EXPECT_EQ(ui.byId<SegmentedControl>("method"), f.screen->method);
    EXPECT_ACCEPTED(ui.type("Card number", "4242"));
    EXPECT_ACCEPTED(ui.type("CVV", "123"));
    EXPECT_ACCEPTED(ui.flip("Save card"));
    EXPECT_ACCEPTED(ui.pick(ui.byId<SegmentedControl>("method"), "Cash"));
    EXPECT_ACCEPTED(ui.spin(f.screen->month, "March"));
    EXPECT_REFUSED(ui.spin(f.screen->month, "May"));
    EXPECT_ACCEPTED(ui.tap("Pay 100"));
    // The order follows the gestures that fire actions: switch flip, segment change, picker
    // selection, then the tap. The two typing steps log nothing.
    EXPECT_EQ(f.screen->log, (std::vector<std::string>{"save", "method", "month 2", "pay"}));
    EXPECT_EQ(f.screen->card->text(), "4242");

    // The secure field shows one dot a character and never its content.
    EXPECT_EQ(ui.screenText(),
              "Screen \"Pay\"\n"
              "  Card number\n"
              "  Field \"Card number\": 4242\n"
              "  Field \"CVV\": •••\n"
              "  Save card\n"
              "  Switch \"Save card\": on\n"
              "  Segments: Card | [Cash]\n"
              "  Picker: March\n"
              "  [Pay 100]\n");
    // Beyond the dots, the CVV digits must not appear anywhere in the rendering.
    EXPECT_EQ(ui.screenText().find("123"), std::string::npos);
}

TEST(Driver, AViewLaidOverTheWholeScreenTakesTheTouchesMeantForWhatLiesUnder) {
    Form f;
    auto& ui = f.ui;
    auto screen = f.screen->view();
    // The bounds must have a width, or a page sized to them would cover nothing and the refusals
    // below would not happen.
    ASSERT_GT(screen->bounds().width(), 0);
    auto page = make<View>(screen->bounds());
    auto close = make<Button>();
    close->setTitle("Close", ControlState::normal);
    page->addSubview(close);
    screen->addSubview(page);
    // The page fills the screen's bounds and sits above the form, so touches and typing meant for
    // the form are refused. Close, on the page itself, is accepted, and its tap adds nothing to
    // the log.
    EXPECT_REFUSED_BECAUSE(ui.tap("Pay 100"), "not on the top screen");
    EXPECT_REFUSED_BECAUSE(ui.type("CVV", "1"), "not on the top screen");
    EXPECT_ACCEPTED(ui.tap("Close"));
    EXPECT_TRUE(f.screen->log.empty());

    // A strip over part of the screen, a page that lets touches through, or a
    // page put under the form covers nothing.
    const auto whole = screen->bounds();
    // A half-height strip does not cover the whole screen, and the tap on Pay is expected to pass.
    page->setFrame(Rect(0, 0, whole.width(), whole.height() / 2));
    EXPECT_ACCEPTED(ui.tap("Pay 100"));
    page->setFrame(whole);
    // Full size again, but with interaction off, the page lets touches through.
    page->setUserInteractionEnabled(false);
    EXPECT_ACCEPTED(ui.tap("Pay 100"));
    page->setUserInteractionEnabled(true);
    page->removeFromSuperview();
    // Inserted at index 0, the page lies under the panel and covers nothing.
    screen->insertSubview(page, 0);
    EXPECT_ACCEPTED(ui.tap("Pay 100"));
    // Each of the three accepted taps logged one "pay".
    EXPECT_EQ(f.screen->log, (std::vector<std::string>{"pay", "pay", "pay"}));
}

TEST(Driver, AScreenThatReadsRightToLeftSaysSo) {
    Form f;
    // Forcing right to left on the controller's root view adds "(right to left)" to the first line
    // of the rendering.
    f.screen->view()->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
    auto text = f.ui.screenText();
    EXPECT_EQ(text.substr(0, text.find('\n')), "Screen \"Pay\" (right to left)");
    // Its views read the same way, unless one forces its own.
    EXPECT_EQ(f.screen->pay->effectiveUserInterfaceLayoutDirection(), UserInterfaceLayoutDirection::rightToLeft);
    f.screen->panel->setSemanticContentAttribute(SemanticContentAttribute::forceLeftToRight);
    EXPECT_EQ(f.screen->pay->effectiveUserInterfaceLayoutDirection(), UserInterfaceLayoutDirection::leftToRight);
}

TEST(Driver, FindingNothingOrTwoOfAKindFailsWithTheScreen) {
    Form f;
    auto& ui = f.ui;
    try {
        // find throws DriverError when nothing matches. The message names the missing button and
        // carries the screen's rendering.
        ui.find<Button>("Pay 200");
        ADD_FAILURE() << "found a button that is not there";
    } catch (const DriverError& e) {
        EXPECT_NE(std::string(e.what()).find("no button shows \"Pay 200\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("[Pay 100]"), std::string::npos) << "the screen comes with it";
    }
    // tap reports a missing button as a refusal rather than throwing.
    EXPECT_REFUSED_BECAUSE(ui.tap("Pay 200"), "no button \"Pay 200\"");
    auto twin = make<Button>();
    twin->setTitle("Pay 100", ControlState::normal);
    f.screen->panel->addSubview(twin);
    // Two visible buttons titled "Pay 100" make both find and tap throw, because the match is
    // ambiguous rather than refused.
    EXPECT_THROW(ui.find<Button>("Pay 100"), DriverError);
    EXPECT_THROW(ui.tap("Pay 100"), DriverError);
    // An accessibility id singles out the twin even while the titles clash.
    twin->setAccessibilityIdentifier("second");
    EXPECT_EQ(ui.byId<Button>("second"), twin);
    twin->setHidden(true);
    // Once the twin is hidden, find ignores it, and the title is unique again.
    EXPECT_EQ(ui.find<Button>("Pay 100"), f.screen->pay) << "what is hidden is not seen";
    EXPECT_THROW(ui.byId<Button>("nowhere"), DriverError);
}

// Each way a person cannot reach a control, and that nothing happens then.
TEST(Driver, WhatAPersonCannotReachIsRefusedWithTheReason) {
    // reason is text the refusal must contain, and make and undo apply and remove the condition.
    // wholeScreen marks cases that also put the card field out of reach, so typing into it must be
    // refused too. Cases marked false touch only the pay button.
    struct Case {
        const char* reason;
        std::function<void(Form&)> make;
        std::function<void(Form&)> undo;
        bool wholeScreen = true;  // the field is out of reach too
    } cases[] = {
        {"is hidden", [](Form& f) { f.screen->pay->setHidden(true); }, [](Form& f) { f.screen->pay->setHidden(false); },
         false},
        {"inside a hidden view", [](Form& f) { f.screen->panel->setHidden(true); },
         [](Form& f) { f.screen->panel->setHidden(false); }},
        {"transparent", [](Form& f) { f.screen->pay->setAlpha(0); }, [](Form& f) { f.screen->pay->setAlpha(1); },
         false},
        {"does not take touches", [](Form& f) { f.screen->panel->setUserInteractionEnabled(false); },
         [](Form& f) { f.screen->panel->setUserInteractionEnabled(true); }},
        {"is disabled", [](Form& f) { f.screen->pay->setEnabled(false); },
         [](Form& f) { f.screen->pay->setEnabled(true); }, false},
        {"progress overlay", [](Form&) { ProgressHUD::show("Paying"); }, [](Form&) { ProgressHUD::dismiss(); }},
        {"covered by a presented screen", [](Form& f) { f.screen->present(std::make_shared<ViewController>(), false); },
         [](Form& f) { f.screen->dismiss(false); }},
        {"covered by an alert",
         [](Form& f) { f.screen->present(AlertController::create("Sure?", std::nullopt), false); },
         [](Form& f) { f.screen->dismiss(false); }},
        {"not in a window", [](Form& f) { f.screen->panel->removeFromSuperview(); },
         [](Form& f) { f.screen->view()->addSubview(f.screen->panel); }},
    };
    // One Form serves every case, so each undo must restore the screen fully, or a later case
    // could be refused for the wrong reason. Draining after make and after undo lets queued
    // presentation and dismissal work finish.
    Form f;
    for (auto& c : cases) {
        SCOPED_TRACE(c.reason);
        c.make(f);
        f.ui.drain();
        EXPECT_REFUSED_BECAUSE(f.ui.tap(f.screen->pay), c.reason);
        if (c.wholeScreen) {
            EXPECT_REFUSED(f.ui.type(f.screen->card, "1"));
        }
        c.undo(f);
        f.ui.drain();
    }
    // The refused gestures had no effect: nothing was logged, and the card field is still empty.
    EXPECT_TRUE(f.screen->log.empty());
    EXPECT_EQ(f.screen->card->textOrEmpty(), "");
    EXPECT_ACCEPTED(f.ui.tap(f.screen->pay)) << "all undone, a person can pay";
}

TEST(Driver, ASecondTapUnderTheProgressOverlayDoesNotPayTwice) {
    Form f;
    // This second action runs after the note("pay") added in viewDidLoad. The first tap therefore
    // logs "pay" and then shows the overlay, which refuses the second tap.
    f.screen->pay->addAction(ControlEvent::touchUpInside, [](Control&) { ProgressHUD::show("Paying"); });
    EXPECT_ACCEPTED(f.ui.tap("Pay 100"));
    EXPECT_REFUSED_BECAUSE(f.ui.tap("Pay 100"), "progress overlay");
    EXPECT_EQ(f.screen->log, std::vector<std::string>{"pay"});
    EXPECT_NE(f.ui.screenText().find("Progress overlay: Paying"), std::string::npos);
}

TEST(Driver, AlertsAreAnsweredByTheTitleOfTheirAction) {
    Form f;
    std::string answered;
    auto alert = AlertController::create("Delete card?", "It will be removed");
    // The text field's placeholder "Reason" is what the rendering shows and what the answer fills.
    alert->addTextField([](TextField& field) { field.setPlaceholder("Reason"); });
    alert->addAction(AlertAction::create("Cancel", AlertAction::Style::cancel));
    // alert is captured by reference and read when the action runs. answerAlert("Delete",
    // {"lost"}) fills the field first, so answered becomes "delete lost".
    alert->addAction(AlertAction::create("Delete", AlertAction::Style::destructive, [&](AlertAction&) {
        answered = "delete " + alert->textFields()[0]->textOrEmpty();
    }));
    f.screen->present(alert, false);
    // The form is still untouched: no segment bracketed and the picker on row 0, January. The
    // alert follows with its field and its actions in the order they were added.
    EXPECT_EQ(f.ui.screenText(),
              "Screen \"Pay\"\n"
              "  Card number\n"
              "  Field \"Card number\": \n"
              "  Field \"CVV\": \n"
              "  Save card\n"
              "  Switch \"Save card\": off\n"
              "  Segments: Card | Cash\n"
              "  Picker: January\n"
              "  [Pay 100]\n"
              "Alert \"Delete card?\": It will be removed\n"
              "  Field \"Reason\": \n"
              "  Actions: [Cancel] [Delete]\n");
    // An unknown action title is refused, and the alert stays up for the next answer.
    EXPECT_REFUSED_BECAUSE(f.ui.answerAlert("Keep"), "no action \"Keep\"");
    EXPECT_ACCEPTED(f.ui.answerAlert("Delete", {"lost"}));
    EXPECT_EQ(answered, "delete lost");
    // Answering removed the alert, so the driver holds none, and a further answer is refused with
    // "no alert".
    EXPECT_FALSE(f.ui.alert());
    EXPECT_REFUSED_BECAUSE(f.ui.answerAlert("Delete"), "no alert");
    alert.reset();
}

namespace {
// LaterDecider stores each decision handler instead of calling it, so the test chooses when a
// navigation may go on. events records decisions, starts and finishes in order.
class LaterDecider : public WebNavigationDelegate {
public:
    std::vector<std::function<void(NavigationActionPolicy)>> pending;
    std::vector<std::string> events;
    void decidePolicyFor(WebView&, const NavigationAction& action,
                         std::function<void(NavigationActionPolicy)> decisionHandler) override {
        events.push_back("decide " + action.request.url);
        pending.push_back(std::move(decisionHandler));
    }
    void didStartProvisionalNavigation(WebView&, const WebNavigation& n) override {
        events.push_back("start " + n.url);
    }
    void didFinish(WebView&, const WebNavigation& n) override { events.push_back("finish " + n.url); }
};
}  // namespace

TEST(Driver, AWebNavigationWaitsForAPolicyDecidedLaterAndScriptsAnswer) {
    test::UIDriver ui;
    auto web = make<WebView>();
    // The manual engine lets the test finish pages and answer scripts by hand.
    auto engine = std::make_shared<test::ManualWebEngine>();
    web->setEngine(engine);
    auto decider = std::make_shared<LaterDecider>();
    web->setNavigationDelegate(decider);
    web->load(URLRequest{"https://bank/3ds"});
    ui.drain();
    EXPECT_TRUE(engine->decisionPending());
    // The page finishes before the decision, yet only the decision is logged. Allowing it then
    // produces start and finish at once, in that order.
    engine->finish();  // the page arrives while the delegate still thinks
    EXPECT_EQ(decider->events, std::vector<std::string>{"decide https://bank/3ds"});
    decider->pending.front()(NavigationActionPolicy::allow);
    EXPECT_EQ(decider->events, (std::vector<std::string>{"decide https://bank/3ds", "start https://bank/3ds",
                                                         "finish https://bank/3ds"}));

    // A navigation begun from the page goes through the same policy. Cancelling it after the page
    // finished leaves its decision as the last event.
    EXPECT_TRUE(engine->navigate("https://shop/return"));
    engine->finish();
    decider->pending.back()(NavigationActionPolicy::cancel);
    EXPECT_EQ(decider->events.back(), "decide https://shop/return") << "a cancelled navigation never finishes";

    // Answers exactly "document.title" with "Verified"; any other script gets no result.
    engine->setScriptAnswerer([](const std::string& script) -> std::optional<std::string> {
        if (script == "document.title") return "Verified";
        return std::nullopt;
    });
    std::optional<std::string> title;
    web->evaluateJavaScript("document.title", [&](std::optional<std::string> result, std::optional<WebError> error) {
        EXPECT_FALSE(error);
        title = result;
    });
    // The result is delivered on a later turn of the main queue, so it appears only after
    // draining.
    EXPECT_FALSE(title) << "the result comes on a later turn";
    ui.drain();
    EXPECT_EQ(title, "Verified");
}
