#pragma once
// The screen and its windows. A window holds a root view controller; views
// put on a window (toasts) sit above the root's view.

#include <memory>

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

class ViewController;

struct Screen {
    static Screen& main();
    Rect bounds() const { return bounds_; }
    void setBounds(Rect bounds) { bounds_ = bounds; }
    double scale = 3;

private:
    Rect bounds_{0, 0, 390, 844};
};

class Window : public View {
public:
    explicit Window(Rect frame = Screen::main().bounds());
    ~Window() override;

    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // The root's view fills the window; on a visible window the root appears.
    void setRootViewController(std::shared_ptr<ViewController> root);

    // Makes this the application's key window and shows it.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    // Hiding takes the window (and its root) off screen.
    void setHidden(bool hidden) override;

private:
    std::shared_ptr<ViewController> root_;
};

}  // namespace zidedova::ui
