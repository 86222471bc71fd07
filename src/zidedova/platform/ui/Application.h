#pragma once
// The application object: its windows, and the addresses it can open. A host
// declares the schemes it can open and may install a hook that opens them.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zidedova::ui {

class Window;

class Application {
public:
    // The address that opens the application's page in the device settings.
    static constexpr const char* openSettingsURLString = "app-settings:";

    static Application& shared();

    // Windows in the order they were first shown.
    const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    void addWindow(const std::shared_ptr<Window>& window);
    void removeWindow(const std::shared_ptr<Window>& window);
    void makeKey(const std::shared_ptr<Window>& window) { keyWindow_ = window; }

    // True when the address has a scheme the host declared.
    bool canOpenURL(const std::string& url) const;
    void setOpenableSchemes(std::set<std::string> schemes) { schemes_ = std::move(schemes); }
    // Records the address and hands it to the host's hook; the completion
    // (on the main queue) tells whether it was opened.
    void open(const std::string& url, std::function<void(bool)> completion = {});
    const std::vector<std::string>& openedURLs() const { return opened_; }
    using OpenURLHandler = std::function<bool(const std::string& url)>;
    void setOpenURLHandler(OpenURLHandler handler) { handler_ = std::move(handler); }

    // Back to no windows (released without appearance callbacks), nothing
    // opened and the default schemes (tests).
    void reset();

private:
    Application();
    std::vector<std::shared_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    std::set<std::string> schemes_;
    std::vector<std::string> opened_;
    OpenURLHandler handler_;
};

}  // namespace zidedova::ui
