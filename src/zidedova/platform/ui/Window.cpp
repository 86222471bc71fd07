/*
 * Keeps a window's root view controller in step with whether the window is on screen. Swapping the
 * root, or hiding or showing the window, sends appearance begin/end pairs to the controllers that
 * leave or arrive. makeKeyAndVisible registers the window with the application, makes it key and
 * then unhides it, and unhiding is what makes the root appear.
 */
#include "zidedova/platform/ui/Window.h"

#include <vector>

#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/ViewController.h"

namespace zidedova::ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

// Calls View::setHidden directly, so the window starts hidden without an appearance transition.
// The root only appears once the window is shown.
Window::Window(Rect frame) : View(frame) { View::setHidden(true); }

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> root) {
    if (root == root_) return;
    auto old = root_;
    bool onScreen = !isHidden();
    if (old) {
        // What the old root presents goes off screen with it.
        std::vector<std::shared_ptr<ViewController>> leaving{old};
        for (auto shown = old->presentedViewController(); shown; shown = shown->presentedViewController())
            leaving.push_back(shown);
        // Only a visible window sends disappearance. It goes from the topmost presented controller
        // down to the old root, and every begin is followed by its end after the view is removed.
        if (onScreen)
            for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) (*it)->beginAppearanceTransition(false, false);
        old->takePresentedOffWindow();
        if (auto v = old->viewIfLoaded()) v->removeFromSuperview();
        if (onScreen)
            for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) (*it)->endAppearanceTransition();
    }
    root_ = std::move(root);
    if (!root_) return;
    root_->view()->setFrame(bounds());
    // Index 0 puts the root's view below every view already on the window, so toasts put on the
    // window stay above it.
    insertSubview(root_->view(), 0);
    if (onScreen) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible() {
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    Application::shared().addWindow(self);
    Application::shared().makeKey(self);
    setHidden(false);
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::setHidden(bool hidden) {
    if (hidden == isHidden()) return;
    View::setHidden(hidden);
    if (!root_) return;
    root_->beginAppearanceTransition(!hidden, false);
    root_->endAppearanceTransition();
}

}  // namespace zidedova::ui
