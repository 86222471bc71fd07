/*
 * Keeps the single application object: its window list, a weak key window and the address schemes
 * it may open. open records every address, checks its scheme against the declared set and then the
 * optional host hook, and reports the outcome later on the main queue. reset is registered with
 * the shared-state registry and restores the state the object was built with.
 */
#include "zidedova/platform/ui/Application.h"

#include <algorithm>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Window.h"

namespace zidedova::ui {

namespace {
// These schemes apply until setOpenableSchemes is called, and again after reset;
// openSettingsURLString uses the first one.
std::set<std::string> defaultSchemes() { return {"app-settings", "http", "https"}; }

// The scheme of an address, lower-cased; empty when it has none.
std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    // With no colon, or a colon at the start, there is no scheme: "mailto" and ":x" both give an
    // empty result.
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    if (!foundation::isAsciiAlpha(scheme[0])) return {};
    for (char c : scheme) {
        if (!foundation::isAsciiAlnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return foundation::asciiLowercased(scheme);
}
}  // namespace

Application::Application() : schemes_(defaultSchemes()) {}

Application& Application::shared() {
    // Built on the first call and never destroyed; the hook refers to this static pointer, which
    // is set once the initialiser returns.
    static Application* app = [] {
        SharedStateRegistry::add("Application", [] { app->reset(); });
        return new Application();
    }();
    return *app;
}

void Application::addWindow(const std::shared_ptr<Window>& window) {
    if (!window) return;
    // A window that is already in the list is ignored, so it keeps its first position.
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void Application::removeWindow(const std::shared_ptr<Window>& window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    if (keyWindow_.lock() == window) keyWindow_.reset();
}

bool Application::canOpenURL(const std::string& url) const {
    auto scheme = schemeOf(url);
    return !scheme.empty() && schemes_.count(scheme) > 0;
}

void Application::open(const std::string& url, std::function<void(bool)> completion) {
    opened_.push_back(url);
    // The hook is consulted only for a declared scheme; with no hook, a declared scheme counts as
    // opened. The address is recorded even when opening fails.
    bool ok = canOpenURL(url) && (!handler_ || handler_(url));
    if (completion) runOnMainQueue([completion = std::move(completion), ok] { completion(ok); });
}

void Application::reset() {
    // Dropped without appearance callbacks: whatever the screens report to may be gone already.
    windows_.clear();
    keyWindow_.reset();
    schemes_ = defaultSchemes();
    opened_.clear();
    handler_ = nullptr;
}

}  // namespace zidedova::ui
