/*
 * Test side of the UI driver. ManualWebEngine feeds a web view navigation steps by hand and holds
 * back finish and failure steps until the delegate's policy decision on the latest hop arrives.
 * UIDriver gives the base driver a callback that drains the pump, resets toolkit singletons around
 * each test and fails a test that asked for texts the tables lack. The predicates add the refusal
 * reason and the screen text to failures.
 */
#include "tests/support/UIDriver.h"

#include "zidedova/platform/foundation/LocalizedText.h"
#include "zidedova/platform/location/LocationManager.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/ImageLoader.h"
#include "zidedova/platform/ui/KeyboardManager.h"
#include "zidedova/platform/ui/Pasteboard.h"
#include "zidedova/platform/ui/ProgressHUD.h"

namespace zidedova::test {

using namespace ui;

void ManualWebEngine::load(WebView& web, const URLRequest& request) {
    // Only a weak reference is kept, so the engine does not keep alive the web view that owns it.
    web_ = web.weak_from_this();
    requests_.push_back(request);
    hop(request.url, false);
}

bool ManualWebEngine::hop(const std::string& url, bool isRedirect) {
    // web_ holds a View, and load stored a WebView there, so the cast back is sound.
    auto web = std::static_pointer_cast<WebView>(web_.lock());
    if (!web) return false;
    auto state = std::make_shared<Hop>();
    // A newer hop replaces pending_, so later steps wait for the newest decision. An older hop's
    // callback then leaves pending_ alone.
    pending_ = state;
    NavigationAction action{URLRequest{url}, NavigationType::other, isRedirect};
    // The engine lives as long as its web view, which is what calls back.
    web->beginNavigationHop(action, [this, state](std::shared_ptr<WebNavigation> nav) {
        state->decided = true;
        // A null navigation means the delegate cancelled.
        state->allowed = nav != nullptr;
        if (pending_ == state) pending_.reset();
        if (nav) current_ = nav;
        // The steps are moved out before running and pending_ is already cleared, so a step that
        // calls whenDecided runs at once. On cancel they are dropped.
        auto waiting = std::move(state->waiting);
        if (state->allowed)
            for (auto& step : waiting) step();
    });
    // The callback may run inside beginNavigationHop or later. Example: a synchronous cancel gives
    // decided true, allowed false, so false; a deferred decision leaves decided false, so true.
    return !state->decided || state->allowed;
}

void ManualWebEngine::whenDecided(std::function<void()> step) {
    if (pending_) {
        pending_->waiting.push_back(std::move(step));
        return;
    }
    // With no decision outstanding the step runs right away.
    step();
}

bool ManualWebEngine::navigate(const std::string& url) { return hop(url, false); }

bool ManualWebEngine::redirect(const std::string& url) { return hop(url, true); }

void ManualWebEngine::finish() {
    whenDecided([this] {
        auto web = std::static_pointer_cast<WebView>(web_.lock());
        // Nothing is reported if the web view is gone or no navigation was ever allowed.
        if (!web || !current_) return;
        auto nav = current_;
        web->commitNavigation(*nav);
        web->finishNavigation(*nav);
    });
}

void ManualWebEngine::failProvisional(const std::string& message) {
    whenDecided([this, message] {
        auto web = std::static_pointer_cast<WebView>(web_.lock());
        if (!web || !current_) return;
        web->failProvisionalNavigation(*current_, WebError{"Test", -1, message});
    });
}

void UIDriver::resetToolkit() {
    // The focused view is made to let go first, so focus from one test does not carry into the
    // next.
    if (auto* responder = Responder::currentFirstResponder()) responder->forceResignFirstResponder();
    Application::shared().reset();
    Pasteboard::general().reset();
    ProgressHUD::reset();
    KeyboardManager::shared().reset();
    ImageLoader::shared().clearCache();
    // An empty fetcher replaces any fetcher a test installed.
    ImageLoader::shared().setFetcher({});
    location::LocationManager::setProvider(nullptr);
}

// The base driver gets a callback that drains this driver's pump.
UIDriver::UIDriver() : ui::UIDriver([this] { pump_.drain(); }) {
    resetToolkit();
    // Texts found missing before this driver are discarded, so only those asked for during its
    // life fail the test.
    foundation::MissingTexts::take();
}

UIDriver::~UIDriver() {
    // Queued work runs first, so texts it asks for are checked and the reset does not race it.
    pump_.drain();
    resetToolkit();
    // A screen that asked for a text the tables lack shows a key to the person.
    auto missing = foundation::MissingTexts::take();
    EXPECT_TRUE(missing.empty()) << "texts missing from the strings tables:\n"
                                 << foundation::MissingTexts::describe(missing);
}

std::shared_ptr<ViewController> UIDriver::showOnScreen(const std::shared_ptr<View>& view) {
    // The view goes into a new controller's root view, and that controller is shown.
    auto screen = std::make_shared<ViewController>();
    screen->view()->addSubview(view);
    show(screen);
    return screen;
}

namespace {
// Appended to every failure, so the message shows what a person would see.
std::string screen() { return "\n--- the screen ---\n" + ui::screenText(); }
}  // namespace

::testing::AssertionResult actionAccepted(const char* expression, const ui::ActResult& result) {
    if (result) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << expression << " was refused: " << result.reason() << screen();
}

::testing::AssertionResult actionRefused(const char* expression, const ui::ActResult& result) {
    if (!result) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << expression << " went through, but a person could not do it" << screen();
}

::testing::AssertionResult actionRefusedBecause(const char* expression, const char*, const ui::ActResult& result,
                                                const std::string& reasonPart) {
    // reasonPart must appear somewhere in the reason, and an empty reasonPart matches any refusal.
    if (!result && result.reason().find(reasonPart) != std::string::npos) return ::testing::AssertionSuccess();
    if (result)
        return ::testing::AssertionFailure()
               << expression << " went through, but a person could not do it (" << reasonPart << ")" << screen();
    // The action was refused, but for a different reason.
    return ::testing::AssertionFailure() << expression << " was refused because " << result.reason()
                                         << ", not because of \"" << reasonPart << "\"" << screen();
}

}  // namespace zidedova::test
