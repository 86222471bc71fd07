/*
 * Exercises the toolkit's smaller parts against the test driver's clock and main queue. It covers
 * animations and the progress HUD timed by advancing the clock, label sizing from fixed character
 * metrics, and touch and gesture delivery up the responder chain. It also covers button state
 * fallbacks and radio groups, a picker fed by its data source, URL opening, image loading with a
 * shared cache, and location updates through an installed provider. Callbacks the code queues on
 * the main queue appear only after ui.drain() or ui.advance(), so each test drains before it
 * checks them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/UIDriver.h"
#include "zidedova/platform/location/LocationManager.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/GestureRecognizer.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageLoader.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/PickerView.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/platform/ui/RadioButton.h"
#include "zidedova/platform/ui/WebView.h"

using namespace zidedova;
using namespace zidedova::ui;

TEST(Clock, AnimationsApplyAtOnceAndCompleteAfterTheirDuration) {
    test::UIDriver ui;
    auto view = std::make_shared<View>();
    std::vector<double> completedAt;
    // The animation block runs at once, so alpha is already 0. The completion waits 0.3 s on the
    // driver's clock.
    View::animate(
        0.3, [&] { view->setAlpha(0); },
        [&](bool finished) {
            EXPECT_TRUE(finished);
            completedAt.push_back(dispatch::MainQueue::main().now());
        });
    EXPECT_EQ(view->alpha(), 0);
    // 0.29 s is short of the duration. The next 0.01 reaches 0.3 and fires the completion with
    // finished true.
    ui.advance(0.29);
    EXPECT_TRUE(completedAt.empty());
    ui.advance(0.01);
    EXPECT_EQ(completedAt.size(), 1u);

    View::animate(
        0, [] {}, [&](bool) { completedAt.push_back(-1); });
    EXPECT_EQ(completedAt.size(), 1u) << "even a zero-length animation completes later";
    ui.drain();
    EXPECT_EQ(completedAt.size(), 2u);

    ProgressHUD::show("Loading");
    // The dismissal is delayed 1 s. At 0.5 s the HUD and its status still show, and at 1.0 s it is
    // gone.
    ProgressHUD::dismiss(1.0);
    ui.advance(0.5);
    EXPECT_TRUE(ui.progressVisible());
    EXPECT_EQ(ProgressHUD::status(), "Loading");
    ui.advance(0.5);
    EXPECT_FALSE(ui.progressVisible());
    ProgressHUD::dismiss(1.0);
    // The show comes after the delayed dismissal was requested. At 2 s, well past the dismissal's
    // 1 s, the HUD still shows.
    ProgressHUD::show();
    ui.advance(2);
    EXPECT_TRUE(ui.progressVisible()) << "a later show outlives an earlier delayed dismissal";
}

TEST(Label, FittingSizeFollowsTheFixedCharacterMetrics) {
    struct Case {
        std::string text;
        int lines;
        Size limit;
        Size expected;
    };
    const std::vector<Case> cases = {
        {"", 0, {100, 100}, {0, 0}},
        {"abcde", 1, {0, 0}, {30, 12}},        // 5 x 0.6 x 10, one line of 1.2 x 10
        {"abcdefghij", 0, {30, 0}, {30, 24}},  // wraps at 5 characters per line
        {"abcdefghij", 1, {30, 0}, {30, 12}},  // one line only: no wrapping
        {"abcdefghijklmno", 2, {30, 0}, {30, 24}},
        {"ab\ncdef", 0, {0, 0}, {24, 24}},
    };
    for (auto& c : cases) {
        // A fresh label for each case, so no font, text or line count carries over.
        Label label;
        label.setFont(Font::systemFont(10));
        label.setNumberOfLines(c.lines);
        label.setText(c.text);
        EXPECT_EQ(label.sizeThatFits(c.limit), c.expected) << c.text << " lines " << c.lines;
    }
}

namespace {
// An overlay card: a touch above the card's top edge closes it.
class Overlay : public ViewController {
public:
    // The card starts at y 500 in the overlay's view, so its top edge is at view y 500.
    std::shared_ptr<View> container = std::make_shared<View>(Rect(0, 500, 390, 344));
    int closes = 0;
    void viewDidLoad() override { view()->addSubview(container); }
    void touchesEnded(const TouchSet& touches, const Event& event) override {
        ViewController::touchesEnded(touches, event);
        // The base handler runs first. The touch is then read in the container's coordinates: view
        // y 499 becomes container y -1, above the card, and counts a close, while y 500 is 0,
        // inside.
        if (!touches.empty() && touches.front().location(container).y < 0) ++closes;
    }
};
}  // namespace

TEST(Touches, TravelUpTheResponderChainInTheirOwnCoordinates) {
    test::UIDriver ui;
    auto overlay = std::make_shared<Overlay>();
    ui.show(overlay);
    auto inner = std::make_shared<Button>(Rect(10, 10, 50, 30));
    overlay->container->addSubview(inner);
    EXPECT_TRUE(ui.touch(overlay->view(), Point{100, 500}));
    EXPECT_EQ(overlay->closes, 0) << "the container's top edge is inside it";
    EXPECT_TRUE(ui.touch(overlay->view(), Point{100, 499}));
    EXPECT_EQ(overlay->closes, 1);
    // inner's origin (10,10) plus the container's (0,500) gives (10,510) in the overlay's view.
    EXPECT_EQ(inner->convert(Point{0, 0}, overlay->view()), (Point{10, 510}));

    int taps = 0;
    overlay->container->addGestureRecognizer(
        std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
    EXPECT_TRUE(ui.tapGesture(overlay->container));
    struct Refuse : GestureRecognizerDelegate {
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
    };
    auto refuse = std::make_shared<Refuse>();
    overlay->container->gestureRecognizers().front()->setDelegate(refuse);
    // Once the delegate refuses gestureRecognizerShouldBegin, tapGesture reports false and the
    // action is not called, so taps stays at 1.
    EXPECT_FALSE(ui.tapGesture(overlay->container));
    EXPECT_EQ(taps, 1);
}

TEST(Controls, ButtonsFallBackToTheirNormalStateAndRadioGroupsKeepOneOn) {
    test::UIDriver ui;
    Button button;
    button.setTitle("Buy", ControlState::normal);
    button.setTitleColor(Color::white(), ControlState::selected);
    button.setSelected(true);
    // The title was set only for normal, so the selected state falls back to it. The colour was
    // set only for selected, so the normal state has none.
    EXPECT_EQ(button.currentTitle(), "Buy");
    EXPECT_EQ(button.currentTitleColor(), Color::white());
    button.setSelected(false);
    EXPECT_EQ(button.currentTitleColor(), std::nullopt);

    struct Log : RadioButtonDelegate {
        std::vector<std::string> events;
        // Dereferences the normal title, which every option below is given.
        void radioButtonDidSelect(RadioButton& b) override { events.push_back("+" + *b.title(ControlState::normal)); }
        void radioButtonDidDeselect(RadioButton& b) override { events.push_back("-" + *b.title(ControlState::normal)); }
    };
    auto group = std::make_shared<RadioButtonContainerView>();
    auto log = std::make_shared<Log>();
    group->setDelegate(log);
    std::vector<std::shared_ptr<RadioButton>> options;
    for (const char* title : {"Home", "Work"}) {
        options.push_back(std::make_shared<RadioButton>());
        options.back()->setTitle(std::string(title), ControlState::normal);
        group->addSubview(options.back());
    }
    ui.showOnScreen(group);
    EXPECT_ACCEPTED(ui.choose("Home"));
    // Choosing Work turns Home off. The delegate hears -Home before +Work.
    EXPECT_ACCEPTED(ui.choose("Work"));
    EXPECT_EQ(log->events, (std::vector<std::string>{"+Home", "-Home", "+Work"}));
    EXPECT_FALSE(options[0]->isOn());
    EXPECT_EQ(group->selectedButton(), options[1]);
    EXPECT_EQ(ui.screenText(), "Screen\n  ( ) Home  (•) Work\n");
    // Choosing the option that is already on is accepted but sends the delegate nothing.
    EXPECT_ACCEPTED(ui.choose(options[1]));
    EXPECT_EQ(log->events.size(), 3u) << "tapping the button that is on changes nothing";
}

TEST(Controls, PickerAnswersFromItsDataSource) {
    test::UIDriver ui;
    struct Source : PickerViewDataSource, PickerViewDelegate {
        std::vector<std::string> rows{"a", "b", "c"};
        std::vector<int> picked;
        int numberOfComponents(PickerView&) override { return 1; }
        int numberOfRowsInComponent(PickerView&, int) override { return static_cast<int>(rows.size()); }
        std::optional<std::string> titleForRow(PickerView&, int row, int) override { return rows[row]; }
        void didSelectRow(PickerView&, int row, int) override { picked.push_back(row); }
    };
    auto source = std::make_shared<Source>();
    PickerView picker;
    picker.setDataSource(source);
    picker.setDelegate(source);
    // Before any selection, row 0 is reported.
    EXPECT_EQ(picker.selectedRow(0), 0);
    // selectRow from code does not call didSelectRow. spinTo, acting as a person, does.
    picker.selectRow(2, 0);
    EXPECT_EQ(picker.selectedRow(0), 2);
    EXPECT_TRUE(source->picked.empty());
    EXPECT_TRUE(picker.spinTo(1));
    EXPECT_EQ(source->picked, std::vector<int>{1});
    EXPECT_EQ(picker.titleForRow(1, 0), "b");
    source->rows.clear();
    // With the data source now empty, selectedRow reports -1.
    EXPECT_EQ(picker.selectedRow(0), -1);
}

TEST(Application, OpensOnlyDeclaredSchemesAndRecordsEveryAttempt) {
    test::UIDriver ui;
    auto& app = Application::shared();
    // The settings URL is openable without being declared. walletapp is not, until
    // setOpenableSchemes names it.
    EXPECT_TRUE(app.canOpenURL(Application::openSettingsURLString));
    EXPECT_FALSE(app.canOpenURL("walletapp://pay"));
    app.setOpenableSchemes({"walletapp"});
    std::vector<bool> results;
    std::vector<std::string> handed;
    app.setOpenURLHandler([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    app.open("walletapp://pay?id=1", [&](bool ok) { results.push_back(ok); });
    app.open("other://x", [&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.empty());
    ui.drain();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(handed, std::vector<std::string>{"walletapp://pay?id=1"});
    EXPECT_EQ(ui.openedURLs(), (std::vector<std::string>{"walletapp://pay?id=1", "other://x"}));
}

TEST(ImageView, RequestsByAddressAreFetchedOnceAndTheLatestRequestWins) {
    test::UIDriver ui;
    std::vector<std::string> fetched;
    // The fetcher answers at once and records every URL, so the test can count fetches. Only the
    // missing address gets nullopt.
    ImageLoader::shared().setFetcher([&](const std::string& url, auto done) {
        fetched.push_back(url);
        done(url == "https://img/missing" ? std::nullopt : std::optional<std::string>("bytes of " + url));
    });
    auto view = std::make_shared<ImageView>();
    view->setImageIndicator(ImageView::Indicator::gray);
    // The second request replaces the first, so after the drain the view shows b's bytes and the
    // indicator stops. Both a and b were still fetched, which makes the count 2.
    view->setImage("https://img/a");
    view->setImage("https://img/b");
    EXPECT_TRUE(view->isIndicatorAnimating());
    ui.drain();
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->data(), "bytes of https://img/b");
    EXPECT_FALSE(view->isIndicatorAnimating());

    auto again = std::make_shared<ImageView>();
    again->setImage("https://img/b");
    ui.drain();
    EXPECT_EQ(fetched.size(), 2u) << "the second view is served from memory";
    // A string that is not an address clears both the URL and the image, and nothing is fetched.
    again->setImage("not an address");
    EXPECT_FALSE(again->imageURL());
    EXPECT_FALSE(again->image());
    ui.drain();
    EXPECT_EQ(fetched.size(), 2u);
}

namespace {
struct LocationLog : location::LocationManagerDelegate {
    std::vector<std::string> events;
    void didUpdateLocations(location::LocationManager&, const std::vector<location::Location>& fixes) override {
        events.push_back("fix " + std::to_string(fixes.size()));
    }
    void didFailWithError(location::LocationManager&, const location::LocationError&) override {
        events.push_back("error");
    }
    void didChangeAuthorization(location::LocationManager&, location::AuthorizationStatus status) override {
        // The status is logged as its enum's integer value.
        events.push_back("status " + std::to_string(static_cast<int>(status)));
    }
};
}  // namespace

TEST(Location, FixesComeFromTheInstalledProviderOnlyWhileUpdating) {
    using namespace location;
    test::UIDriver ui;
    // With no provider installed, services report disabled and authorization denied.
    EXPECT_FALSE(LocationManager::locationServicesEnabled()) << "the default provider has nothing to give";
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::denied);

    auto provider = std::make_shared<ManualLocationProvider>();
    LocationManager::setProvider(provider);
    auto manager = LocationManager::create();
    auto log = std::make_shared<LocationLog>();
    manager->setDelegate(log);
    ui.drain();
    EXPECT_EQ(log->events, std::vector<std::string>{"status 0"}) << "a new delegate hears the current status";

    manager->requestAlwaysAuthorization();
    EXPECT_EQ(provider->alwaysAuthorizationRequests, 1);
    provider->changeAuthorization(AuthorizationStatus::authorizedAlways);
    // The authorization change is reported, but this fix arrives before startUpdatingLocation and
    // is dropped, leaving only two events.
    provider->deliver({Location{{30.0444, 31.2357}}});
    ui.drain();
    EXPECT_EQ(log->events.back(), "status 3");
    EXPECT_EQ(log->events.size(), 2u) << "no fix before updating starts";

    manager->startUpdatingLocation();
    // While updating, both fixes arrive in one call as "fix 2", followed by the error.
    // lastLocations keeps that batch, ending at (3,4).
    provider->deliver({Location{{1, 2}}, Location{{3, 4}}});
    provider->fail(LocationError{LocationError::denied, "denied"});
    ui.drain();
    EXPECT_EQ(log->events, (std::vector<std::string>{"status 0", "status 3", "fix 2", "error"}));
    EXPECT_EQ(manager->lastLocations().back().coordinate, (Coordinate2D{3, 4}));
    manager->stopUpdatingLocation();
    // Stopping is passed on to the provider exactly once.
    EXPECT_EQ(provider->stopCount, 1);
}
