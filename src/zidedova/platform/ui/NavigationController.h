#pragma once
// A stack of screens; only the top one is on screen.

#include <memory>
#include <vector>

#include "zidedova/platform/ui/GestureRecognizer.h"
#include "zidedova/platform/ui/ViewController.h"

namespace zidedova::ui {

class NavigationController : public ViewController {
public:
    NavigationController() = default;
    // A navigation controller with `root` as its first screen.
    static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root = nullptr);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return children(); }
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers, bool animated = false);
    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // Nothing when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& target,
                                                                     bool animated);
    std::shared_ptr<ViewController> topViewController() const;
    // The top controller, or what it (or the stack) presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    // The swipe-from-the-edge gesture that pops the top screen.
    const std::shared_ptr<ScreenEdgePanGestureRecognizer>& interactivePopGestureRecognizer();
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false) { navigationBarHidden_ = hidden; }

    void loadView() override;

protected:
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

private:
    // Replaces the stack, moving the top's view and appearance as needed.
    void replaceStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated);

    std::shared_ptr<ScreenEdgePanGestureRecognizer> popGesture_;
    bool navigationBarHidden_ = false;
};

}  // namespace zidedova::ui
