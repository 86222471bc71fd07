/*
 * Checks the view-controller lifecycle through a test UI driver. Each LoggingController appends
 * "name.event" to a shared log, and each test compares that log, entry by entry, with the expected
 * order of didLoad, appear and disappear callbacks. The steps cover showing, full-screen and
 * overlay presentation, alerts, dismissal, refused presentations, replacing a window's root, and
 * pushing and popping a navigation stack. Presenter/presented links, the driver's top controller
 * and whether a view is in a window are checked alongside. The log is cleared before each step, so
 * only that step's callbacks are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/UIDriver.h"
#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/NavigationController.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/platform/ui/Window.h"

using namespace zidedova;
using namespace zidedova::ui;

namespace {

// Records its lifecycle callbacks into a shared log.
class LoggingController : public ViewController {
public:
    // log_ is a reference, so the vector must outlive every callback. Each test declares its Log
    // before the controllers that write to it.
    LoggingController(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void viewDidLoad() override { log_.push_back(name_ + ".didLoad"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

std::shared_ptr<LoggingController> logging(const std::string& name, std::vector<std::string>& log) {
    return std::make_shared<LoggingController>(name, log);
}

using Log = std::vector<std::string>;

}  // namespace

TEST(ControllerLifecycle, ViewLoadsLazilyOnceThenAppearsInAWindow) {
    test::UIDriver ui;
    Log log;
    auto screen = logging("A", log);
    // The view is built on the first view() call, not at construction. The second call returns the
    // same view, and didLoad is logged only once.
    EXPECT_FALSE(screen->isViewLoaded());
    EXPECT_TRUE(log.empty());
    auto& view = screen->view();
    EXPECT_EQ(screen->view(), view);
    EXPECT_EQ(log, Log{"A.didLoad"});

    ui.show(screen);
    // Showing in a window adds willAppear and then didAppear after the single didLoad, and links
    // the view back to its controller and a window.
    EXPECT_EQ(log, (Log{"A.didLoad", "A.willAppear", "A.didAppear"}));
    EXPECT_EQ(view->owningViewController(), screen.get());
    EXPECT_TRUE(view->window());
}

TEST(ControllerLifecycle, FullScreenPresentationHidesThePresenterAndDismissalBringsItBack) {
    test::UIDriver ui;
    Log log;
    auto a = logging("A", log);
    ui.show(a);
    log.clear();
    auto b = logging("B", log);
    b->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    bool presented = false;
    a->present(b, true, [&] { presented = true; });
    // B loads before anything moves, and A's willDisappear precedes B's willAppear. A's
    // didDisappear comes last, after B has appeared. These callbacks are logged synchronously,
    // while the completion waits for drain.
    EXPECT_EQ(log, (Log{"B.didLoad", "A.willDisappear", "B.willAppear", "B.didAppear", "A.didDisappear"}));
    EXPECT_FALSE(presented) << "completions run later on the main queue";
    ui.drain();
    EXPECT_TRUE(presented);
    EXPECT_EQ(a->presentedViewController(), b);
    EXPECT_EQ(b->presentingViewController(), a);
    EXPECT_EQ(ui.topViewController(), b);

    log.clear();
    int dismissed = 0;
    b->dismiss(true, [&] { ++dismissed; });
    // The second dismiss logs no further callbacks, yet its completion still runs, so dismissed
    // reaches 2 after draining.
    b->dismiss(true, [&] { ++dismissed; });  // again: harmless, still completes
    EXPECT_EQ(log, (Log{"B.willDisappear", "B.didDisappear", "A.willAppear", "A.didAppear"}));
    ui.drain();
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(ui.topViewController(), a);
    EXPECT_FALSE(b->presentingViewController());
}

TEST(ControllerLifecycle, OverlaysAndAlertsLeaveThePresenterOnScreen) {
    test::UIDriver ui;
    Log log;
    auto a = logging("A", log);
    ui.show(a);

    // With overFullScreen and automatic styles, A stays on screen: only O's own five callbacks are
    // logged, none for A.
    for (auto style : {ModalPresentationStyle::overFullScreen, ModalPresentationStyle::automatic}) {
        log.clear();
        auto overlay = logging("O", log);
        overlay->setModalPresentationStyle(style);
        a->present(overlay, true);
        // Dismissing without animation straight after presenting puts both the appear and the
        // disappear callbacks into this one log.
        overlay->dismiss(false);
        EXPECT_EQ(log, (Log{"O.didLoad", "O.willAppear", "O.didAppear", "O.willDisappear", "O.didDisappear"}));
    }

    log.clear();
    std::vector<std::string> handled;
    auto alert = AlertController::create("Title", "Message");
    alert->addAction(AlertAction::create("Cancel", AlertAction::Style::cancel,
                                         [&](AlertAction& a) { handled.push_back(*a.title()); }));
    alert->addAction(AlertAction::create("OK", AlertAction::Style::defaultStyle,
                                         [&](AlertAction& a) { handled.push_back(*a.title()); }));
    a->present(alert, true);
    EXPECT_EQ(ui.alertActionTitles(), (std::vector<std::string>{"Cancel", "OK"}));
    // Answers the action at index 1, "OK". Only its handler runs, and A under the alert gets no
    // appearance callbacks.
    EXPECT_TRUE(ui.answerAlert(1));
    EXPECT_EQ(handled, std::vector<std::string>{"OK"});
    EXPECT_TRUE(log.empty()) << "the screen under the alert does not appear again";
    EXPECT_EQ(ui.topViewController(), a);
    // The answered alert is gone, so a second answer is refused.
    EXPECT_FALSE(ui.answerAlert(0)) << "no alert is left to answer";
}

TEST(ControllerLifecycle, DismissingAPresenterClosesEverythingAboveIt) {
    test::UIDriver ui;
    Log log;
    auto a = logging("A", log);
    ui.show(a);
    auto b = logging("B", log);
    auto c = logging("C", log);
    a->present(b, false);
    b->present(c, false);
    auto refused = logging("D", log);
    // The presentation of D is refused because A already presents B: D gets no presenter, and C
    // stays on top.
    a->present(refused, false);  // A already presents B
    EXPECT_FALSE(refused->presentingViewController());
    EXPECT_EQ(ui.topViewController(), c);

    log.clear();
    a->dismiss(false);
    // Dismissing A, which is not itself presented, closes what it presents from the top down. C
    // fully disappears, then B, and A's link to B is cleared.
    EXPECT_EQ(log, (Log{"C.willDisappear", "C.didDisappear", "B.willDisappear", "B.didDisappear"}));
    EXPECT_EQ(ui.topViewController(), a);
    EXPECT_FALSE(a->presentedViewController());
    EXPECT_FALSE(c->presentingViewController());
}

// The platform presents nothing over a screen that already presents one:
// the caller hears it, and the refused presentation's completion never runs.
TEST(ControllerLifecycle, ARefusedPresentationIsSaidAndItsCompletionNeverRuns) {
    test::UIDriver ui;
    Log log;
    auto a = logging("A", log);
    ui.show(a);
    auto b = logging("B", log);
    int completions = 0;
    auto count = [&completions] { ++completions; };
    // canPresent holds only while nothing is presented over the controller. After presenting B it
    // turns false for A, while B can still present.
    EXPECT_TRUE(a->canPresent());
    EXPECT_TRUE(a->present(b, false, count));
    EXPECT_FALSE(a->canPresent());
    EXPECT_TRUE(b->canPresent());
    auto refused = logging("D", log);
    EXPECT_FALSE(a->present(refused, false, count));
    // B presenting itself is refused as well; its completion must not run.
    EXPECT_FALSE(b->present(b, false, count));
    ui.drain();
    // Only the one accepted presentation's completion ran, and the refused D never even loaded its
    // view.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(refused->isViewLoaded());
    EXPECT_EQ(ui.topViewController(), b);
}

// What a screen presents leaves the window with it: when the window's root
// is replaced (each screen disappears, the top one first; they stay
// presented), and when the presenter goes without a dismiss.
TEST(ControllerLifecycle, PresentedScreensLeaveTheWindowWithTheirPresenter) {
    test::UIDriver ui;
    Log log;
    auto a = logging("A", log);
    auto window = ui.show(a);
    auto b = logging("B", log);
    auto c = logging("C", log);
    a->present(b, false);
    b->present(c, false);
    log.clear();
    auto root = logging("R", log);
    // Replacing the root sends every willDisappear from the top down (C, B, A), then every
    // didDisappear in the same order, then R loads and appears. B and C stay presented but leave
    // the window.
    window->setRootViewController(root);
    EXPECT_EQ(log, (Log{"C.willDisappear", "B.willDisappear", "A.willDisappear", "C.didDisappear", "B.didDisappear",
                        "A.didDisappear", "R.didLoad", "R.willAppear", "R.didAppear"}));
    EXPECT_FALSE(b->view()->window());
    EXPECT_FALSE(c->view()->window());
    EXPECT_EQ(b->presentingViewController(), a);
    // The window ends with only R's view, with no presented view left behind.
    EXPECT_EQ(window->subviews(), std::vector<std::shared_ptr<View>>{root->view()});

    // A screen whose view the host put on its root presents, then goes.
    auto presenter = logging("P", log);
    // P's view goes onto R's view as a plain subview; P itself is never presented or made the
    // window's root.
    root->view()->addSubview(presenter->view());
    auto shown = logging("S", log);
    ASSERT_TRUE(presenter->present(shown, false));
    std::shared_ptr<View> shownView = shown->view();
    EXPECT_EQ(shownView->window(), window);
    // The test's own reference to S is dropped; shownView is kept only to see whether it leaves
    // the window.
    shown.reset();
    presenter->view()->removeFromSuperview();
    presenter.reset();
    // Taking P's view out and releasing P takes S's view out of the window too, even though S was
    // never dismissed.
    EXPECT_FALSE(shownView->window());
    EXPECT_EQ(window->subviews(), std::vector<std::shared_ptr<View>>{root->view()});
}

TEST(ControllerLifecycle, NavigationStackMovesAppearanceAndLinks) {
    test::UIDriver ui;
    Log log;
    auto host = logging("H", log);
    ui.show(host);
    auto root = logging("R", log);
    auto nav = NavigationController::create(root);
    host->present(nav, false);
    log.clear();

    auto pushed = logging("P", log);
    nav->pushViewController(pushed, true);
    // An animated push sends R.willDisappear, then P loads and will appear, then R.didDisappear
    // comes before P.didAppear.
    EXPECT_EQ(log, (Log{"R.willDisappear", "P.didLoad", "P.willAppear", "R.didDisappear", "P.didAppear"}));
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{root, pushed}));
    EXPECT_EQ(pushed->navigationController(), nav);
    // A screen inside a presented stack sees the stack's presenter.
    EXPECT_EQ(pushed->presentingViewController(), host);

    log.clear();
    EXPECT_EQ(nav->popViewController(true), pushed);
    // The pop mirrors the push: P will disappear and R will appear, then the did-callbacks follow
    // in the same order. P loses its navigation controller.
    EXPECT_EQ(log, (Log{"P.willDisappear", "R.willAppear", "P.didDisappear", "R.didAppear"}));
    EXPECT_FALSE(pushed->navigationController());
    EXPECT_EQ(nav->popViewController(true), nullptr) << "the root stays";

    // Dismissing from a screen inside the stack dismisses the whole stack.
    root->dismiss(false);
    // Dismissing R, the stack's root, removes the whole presented stack, so the host is on top
    // again.
    EXPECT_EQ(ui.topViewController(), host);
}
