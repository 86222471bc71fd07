#pragma once
// The library's UI driver (zidedova/platform/ui/driver/UIDriver.h: person
// actions that can be refused, finding by what a person sees, the screen as
// text) with what tests add: the main-queue pump on a manual clock, and the
// toolkit's shared state (windows, pasteboard, overlay, image cache, location
// provider) reset when it starts and ends. Use it instead of a separate pump.
// A text the strings tables lack, asked for while it lives, fails the test
// (foundation::MissingTexts::take() first where a test means to ask for one).
//
// Assertions on actions:
//   EXPECT_ACCEPTED(ui.tap("Pay"));          a refusal fails with its reason and the screen
//   ASSERT_ACCEPTED(ui.type("Email", "a@b.co"));
//   EXPECT_REFUSED(ui.tap("Pay"));           a person could not do it
//   EXPECT_REFUSED_BECAUSE(ui.tap("Pay"), "progress overlay");

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/MainQueuePump.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/platform/ui/driver/ScreenText.h"
#include "zidedova/platform/ui/driver/UIDriver.h"

namespace zidedova::test {

// A web engine a test steers by hand: each call reports one step to the web
// view (and so to its navigation delegate). When the delegate decides a
// policy later, the engine waits for the decision: a finish or failure asked
// for meanwhile is reported once the navigation is allowed (and dropped when
// it is cancelled).
class ManualWebEngine : public ui::WebViewEngine {
public:
    void load(ui::WebView& web, const ui::URLRequest& request) override;
    // The web view goes to `url` (policy question, then provisional start).
    // False when the delegate cancelled it; true when it started or waits for the decision.
    bool navigate(const std::string& url);
    // The current navigation is redirected to `url`.
    bool redirect(const std::string& url);
    // The page arrives (commit, finish).
    void finish();
    void failProvisional(const std::string& message = "failed");
    // A navigation waits for the delegate's policy decision.
    bool decisionPending() const { return pending_ != nullptr; }
    const std::vector<ui::URLRequest>& requests() const { return requests_; }

private:
    struct Hop {
        bool decided = false;
        bool allowed = false;
        std::vector<std::function<void()>> waiting;  // steps asked for before the decision
    };
    bool hop(const std::string& url, bool isRedirect);
    void whenDecided(std::function<void()> step);
    std::weak_ptr<ui::View> web_;
    std::shared_ptr<ui::WebNavigation> current_;
    std::shared_ptr<Hop> pending_;
    std::vector<ui::URLRequest> requests_;
};

class UIDriver : public ui::UIDriver {
public:
    UIDriver();
    ~UIDriver() override;

    MainQueuePump& pump() { return pump_; }
    size_t drain() { return pump_.drain(); }
    void advance(double seconds) { pump_.advance(seconds); }

    // Shows `view` alone on a plain screen in a new key window (toolkit tests).
    std::shared_ptr<ui::ViewController> showOnScreen(const std::shared_ptr<ui::View>& view);

    // Resets the toolkit's shared state (also done on construction and destruction).
    static void resetToolkit();

private:
    MainQueuePump pump_;
};

// GoogleTest predicates behind the macros below.
::testing::AssertionResult actionAccepted(const char* expression, const ui::ActResult& result);
::testing::AssertionResult actionRefused(const char* expression, const ui::ActResult& result);
::testing::AssertionResult actionRefusedBecause(const char* expression, const char* reasonExpression,
                                                const ui::ActResult& result, const std::string& reasonPart);

}  // namespace zidedova::test

#define EXPECT_ACCEPTED(action) EXPECT_PRED_FORMAT1(::zidedova::test::actionAccepted, action)
#define ASSERT_ACCEPTED(action) ASSERT_PRED_FORMAT1(::zidedova::test::actionAccepted, action)
#define EXPECT_REFUSED(action) EXPECT_PRED_FORMAT1(::zidedova::test::actionRefused, action)
#define ASSERT_REFUSED(action) ASSERT_PRED_FORMAT1(::zidedova::test::actionRefused, action)
#define EXPECT_REFUSED_BECAUSE(action, reasonPart) \
    EXPECT_PRED_FORMAT2(::zidedova::test::actionRefusedBecause, action, reasonPart)
