/*
 * Tests toasts shown on the fixture's window, with time moved forward by hand through the
 * fixture's main-queue pump. The timings the tests rely on are a 0.2 s fade-in, a display time (3
 * s in most tests, or the duration passed to makeToast), and a 0.2 s fade-out, after which the
 * completion is called with whether the toast was tapped. ToastManager is shared: its queue flag
 * is reset in TearDown and its style is restored by the test that changes it, because later tests
 * depend on the defaults.
 */
#include <gtest/gtest.h>

#include "tests/ui-kit/UIKitFixture.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/ui/ActivityIndicatorView.h"
#include "zidedova/platform/ui/GestureRecognizer.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {
namespace {

class ToastTest : public test::UIKitFixture {
protected:
    void TearDown() override {
        ToastManager::shared().isQueueEnabled = false;
        UIKitFixture::TearDown();
    }

    // The fixture's window serves as the view that receives the toasts.
    std::shared_ptr<ui::View> host() { return window; }

    // Returns the first label among the toast's subviews, or nullptr if the toast has none.
    static std::shared_ptr<ui::Label> messageLabel(const std::shared_ptr<ui::View>& toast) {
        for (const auto& view : toast->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) return label;
        return nullptr;
    }
};

TEST_F(ToastTest, ShowToastPutsTheMessageAtTheBottomOfTheFirstWindow) {
    // The top inset is 47 points and the bottom inset is 34, so only the bottom one should move
    // the toast.
    window->setSafeAreaInsets(ui::EdgeInsets{47, 0, 34, 0});
    showToast(std::string("Card declined"));
    auto toasts = activeToasts(*window);
    ASSERT_EQ(toasts.size(), 1u);
    auto toast = toasts.front();
    EXPECT_EQ(toast->superview(), window);
    auto label = messageLabel(toast);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Card declined");
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::left);
    EXPECT_EQ(label->numberOfLines(), 0);
    // The box adds 10 points on every side of the message.
    EXPECT_EQ(label->frame().minX(), 10);
    EXPECT_EQ(label->frame().minY(), 10);
    EXPECT_EQ(toast->frame().width(), label->frame().width() + 20);
    EXPECT_EQ(toast->frame().height(), label->frame().height() + 20);
    // Its bottom edge sits 10 points above the bottom safe-area inset.
    EXPECT_DOUBLE_EQ(toast->frame().maxY(), window->bounds().height() - 34 - 10);
    // The toast is centred horizontally in the window.
    EXPECT_DOUBLE_EQ(toast->center().x, window->bounds().width() / 2);
    EXPECT_EQ(toast->alpha(), 1);
}

TEST_F(ToastTest, ALongMessageIsCappedToTheHostsShare) {
    std::string message(2000, 'x');
    showToast(message);
    auto toast = activeToasts(*window).front();
    auto label = messageLabel(toast);
    // The label is held to 80% of the host's width and 80% of its height.
    EXPECT_LE(label->frame().width(), window->bounds().width() * 0.8);
    EXPECT_LE(label->frame().height(), window->bounds().height() * 0.8);
}

TEST_F(ToastTest, NothingIsShownForNoTextOrNoWindow) {
    showToast(std::nullopt);
    showToast(std::string());
    EXPECT_TRUE(activeToasts(*window).empty());
    // After this reset no window is left to show a toast on. The fixture still holds its window
    // object, which is why it can be checked below.
    ui::Application::shared().reset();
    showToast(std::string("lost"));  // nothing to show it on, and no crash
    EXPECT_TRUE(activeToasts(*window).empty());
}

TEST_F(ToastTest, ATimedOutToastFadesAfterThreeSecondsAndReportsNoTap) {
    std::optional<bool> tapped;
    auto& manager = ToastManager::shared();
    makeToast(host(), std::string("Hello"), manager.duration, manager.position, std::nullopt, nullptr, manager.style,
              [&](bool didTap) { tapped = didTap; });
    pump.advance(0.2);  // faded in
    // Elapsed time is now 3.1 s, and the toast is due to fade at 3.2 s (0.2 s fade-in plus 3 s).
    pump.advance(2.9);
    EXPECT_EQ(activeToasts(*window).size(), 1u);
    EXPECT_FALSE(tapped);
    pump.advance(0.1);  // the timer fires, the fade-out starts
    pump.advance(0.2);
    EXPECT_TRUE(activeToasts(*window).empty());
    EXPECT_TRUE(window->subviews().size() == 1u);  // only the root's view is left
    EXPECT_EQ(tapped, false);
}

// A refusal met again while its words are on screen is one message: the toast
// stays, counted afresh from the last time, and a new one shows once it has gone.
TEST_F(ToastTest, TheSameTextAgainKeepsTheToastOnScreenRatherThanAddingOne) {
    // Timeline: the toast appears at 0 s. The repeat at 2.2 s restarts its three seconds, so it
    // begins fading at 5.2 s and is gone at 5.4 s.
    showToast(std::string("Only digits"));
    showToast(std::string("Only digits"));  // still fading in
    pump.advance(0.2);
    EXPECT_EQ(ui.toasts(), std::vector<std::string>{"Only digits"});
    pump.advance(2.0);
    showToast(std::string("Only digits"));
    pump.advance(1.2);  // the first time's three seconds and fade are over
    EXPECT_EQ(ui.toasts(), std::vector<std::string>{"Only digits"});
    pump.advance(1.8);  // three seconds after the last time
    pump.advance(0.2);
    EXPECT_TRUE(ui.toasts().empty());
    showToast(std::string("Only digits"));
    // Two different texts are shown side by side while the queue is off.
    showToast(std::string("Something else"));
    pump.advance(0.2);
    EXPECT_EQ(ui.toasts(), (std::vector<std::string>{"Only digits", "Something else"}));

    // Waiting in the queue, it is not queued twice.
    ToastManager::shared().isQueueEnabled = true;
    // The queue is now on and two toasts are already showing, so "Queued" waits in the queue.
    showToast(std::string("Queued"));
    showToast(std::string("Queued"));
    EXPECT_EQ(queuedToasts(*window).size(), 1u);
}

TEST_F(ToastTest, ATapDismissesAtOnceAndReportsTheTapOnce) {
    int calls = 0;
    std::optional<bool> tapped;
    auto& manager = ToastManager::shared();
    makeToast(host(), std::string("Hello"), 3.0, ToastPosition::top, std::nullopt, nullptr, manager.style,
              [&](bool didTap) {
                  ++calls;
                  tapped = didTap;
              });
    pump.advance(0.5);
    auto toast = activeToasts(*window).front();
    // The tap starts the fade-out at once, and alpha reads 0 straight away.
    EXPECT_ACCEPTED(ui.tapGesture(toast));
    // A second tap during the fade-out meets a toast that is no longer there to tap.
    EXPECT_REFUSED_BECAUSE(ui.tapGesture(toast), "transparent");
    EXPECT_EQ(toast->alpha(), 0);
    pump.advance(0.2);
    EXPECT_TRUE(activeToasts(*window).empty());
    EXPECT_EQ(tapped, true);
    // The display timer that would have fired later must not call the completion a second time.
    pump.advance(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ToastTest, QueuedToastsShowOneAfterAnotherWithTheirOwnDuration) {
    auto& manager = ToastManager::shared();
    manager.isQueueEnabled = true;
    std::vector<std::string> finished;
    makeToast(host(), std::string("first"), 1.0, ToastPosition::bottom, std::nullopt, nullptr, manager.style,
              [&](bool) { finished.push_back("first"); });
    makeToast(host(), std::string("second"), 5.0, ToastPosition::bottom, std::nullopt, nullptr, manager.style,
              [&](bool) { finished.push_back("second"); });
    // With the queue on, the second toast waits until the first has finished.
    ASSERT_EQ(activeToasts(*window).size(), 1u);
    EXPECT_EQ(queuedToasts(*window).size(), 1u);
    EXPECT_EQ(messageLabel(activeToasts(*window).front())->text(), "first");

    pump.advance(0.2 + 1.0 + 0.2);  // the first fades in, stays, fades out
    ASSERT_EQ(activeToasts(*window).size(), 1u);
    EXPECT_TRUE(queuedToasts(*window).empty());
    EXPECT_EQ(messageLabel(activeToasts(*window).front())->text(), "second");
    EXPECT_EQ(finished, std::vector<std::string>{"first"});
    // The second toast lasts 5 s, so at 0.2 s + 4.9 s after it appears it is still showing.
    pump.advance(0.2 + 4.9);
    EXPECT_EQ(activeToasts(*window).size(), 1u);
    pump.advance(0.1 + 0.2);
    EXPECT_EQ(finished, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ToastTest, BuildFailuresPrintTheirLineAndShowNothing) {
    console::Capture capture;
    auto& manager = ToastManager::shared();
    bool called = false;
    // The two calls differ only in how the position is given: a ToastPosition here and a point
    // below. Each kind prints its own error line.
    makeToast(host(), std::nullopt, 3.0, ToastPosition::bottom, std::nullopt, nullptr, manager.style,
              [&](bool) { called = true; });
    makeToast(host(), std::nullopt, 3.0, ui::Point{10, 10}, std::nullopt, nullptr, manager.style,
              [&](bool) { called = true; });
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Error: message, title, and image are all nil",
                                                         "Error: message, title, and image cannot all be nil"}));
    EXPECT_TRUE(activeToasts(*window).empty());
    pump.advance(10);
    // The completion is never called for a toast that was not built.
    EXPECT_FALSE(called);
}

TEST_F(ToastTest, TheActivityBoxIsShownOnceAndFollowsTheSharedShadowColour) {
    auto& style = ToastManager::shared().style;
    // The style is copied here and written back at the end, because the style is shared with the
    // other tests.
    const auto saved = style;
    style.displayShadow = true;
    style.shadowColor = ui::Color::rgb255(255, 0, 0);
    makeToastActivity(host(), ToastPosition::center);
    auto box = toastActivityView(*window);
    ASSERT_TRUE(box);
    // A second request does not replace the box and does not move it to the new position.
    makeToastActivity(host(), ToastPosition::top);
    EXPECT_EQ(toastActivityView(*window), box);
    EXPECT_EQ(box->center(), (ui::Point{window->bounds().width() / 2, window->bounds().height() / 2}));
    EXPECT_EQ(box->layer().shadowColor, ui::Color::rgb255(255, 0, 0));

    // A toast's own shadow stays black.
    auto toast = toastViewForMessage(*window, std::string("m"), std::nullopt, nullptr, style);
    EXPECT_EQ(toast->layer().shadowColor, ui::Color::black());

    hideToastActivity(host());
    pump.advance(0.2);
    EXPECT_FALSE(toastActivityView(*window));
    EXPECT_FALSE(box->superview());
    style = saved;
}

TEST(ToastStyle, FractionsAndOpacityStayWithinZeroAndOne) {
    // Each setter clamps its value to the range 0 to 1: 2 becomes 1 and -1 becomes 0, while 0.5 is
    // kept as it is.
    ToastStyle style;
    style.setShadowOpacity(2);
    style.setMaxWidthPercentage(-1);
    style.setMaxHeightPercentage(0.5);
    EXPECT_EQ(style.shadowOpacity(), 1.0f);
    EXPECT_EQ(style.maxWidthPercentage(), 0.0);
    EXPECT_EQ(style.maxHeightPercentage(), 0.5);
}

}  // namespace
}  // namespace zidedova
