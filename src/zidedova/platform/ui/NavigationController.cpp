/*
 * Keeps the screen stack as this controller's children, with the last child as the top, and routes
 * every change through replaceStack. Push, pop and set only build the new stack. replaceStack
 * detaches the children that leave, attaches the ones that join, reorders them and swaps the top's
 * view into this view. When the controller is on screen and the top changes, it wraps all of that
 * in appearance transitions. The pop gesture is made lazily and pops through a weak reference.
 */
#include "zidedova/platform/ui/NavigationController.h"

#include <algorithm>

#include "zidedova/platform/ui/Window.h"

namespace zidedova::ui {

std::shared_ptr<NavigationController> NavigationController::create(std::shared_ptr<ViewController> root) {
    auto nav = std::make_shared<NavigationController>();
    if (root) nav->setViewControllers({root});
    return nav;
}

void NavigationController::loadView() {
    setView(std::make_shared<View>(Screen::main().bounds()));
    if (auto top = topViewController()) {
        // The top fills the container; replaceStack gives later tops the same frame.
        top->view()->setFrame(viewIfLoaded()->bounds());
        viewIfLoaded()->addSubview(top->view());
    }
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
    if (auto top = topViewController()) return {top};
    return {};
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    auto& stack = children();
    return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) {
        auto top = presented;
        // Follows the presentation chain to its end; a controller that presents itself stops the
        // walk instead of looping forever.
        while (auto next = top->presentedViewController()) {
            if (next == top) break;
            top = next;
        }
        return top;
    }
    return topViewController();
}

const std::shared_ptr<ScreenEdgePanGestureRecognizer>& NavigationController::interactivePopGestureRecognizer() {
    if (!popGesture_) {
        popGesture_ = std::make_shared<ScreenEdgePanGestureRecognizer>();
        // Weak, so the gesture's action, kept by this controller's view, does not keep the
        // controller alive; calling view() below loads the view if needed.
        std::weak_ptr<ViewController> weak = weak_from_this();
        popGesture_->addAction([weak](GestureRecognizer&) {
            if (auto nav = std::static_pointer_cast<NavigationController>(weak.lock())) nav->popViewController(true);
        });
        view()->addGestureRecognizer(popGesture_);
    }
    return popGesture_;
}

void NavigationController::replaceStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated) {
    // Holds this controller while children detach and callbacks run, and gives didMoveToParent an
    // owning pointer.
    auto keepAlive = shared_from_this();
    auto oldTop = children().empty() ? nullptr : children().back();
    auto newTop = stack.empty() ? nullptr : stack.back();
    bool onScreen = appearanceState() == AppearanceState::appeared;
    bool topChanges = oldTop != newTop;
    // Transitions begin before any view moves and end after the swap, only while on screen and
    // only when the top differs.
    if (onScreen && topChanges) {
        if (oldTop) oldTop->beginAppearanceTransition(false, animated);
        if (newTop) newTop->beginAppearanceTransition(true, animated);
    }
    // Children leave or join the stack.
    auto old = children();
    // Iterates a copy, since detaching a child can change children().
    for (auto& c : old) {
        if (std::find(stack.begin(), stack.end(), c) == stack.end()) {
            c->willMoveToParent(nullptr);
            if (auto v = c->viewIfLoaded()) v->removeFromSuperview();
            c->removeFromParent();
        }
    }
    for (auto& c : stack) {
        // A controller kept from the old stack already has this parent, so it is neither added nor
        // notified again.
        if (c->parent().get() != this) {
            addChild(c);
            c->didMoveToParent(keepAlive);
        }
    }
    setChildrenOrder(stack);
    if (topChanges) {
        if (oldTop) {
            // Removed only while still inside this view, so a view moved elsewhere in the meantime
            // stays where it is.
            if (auto v = oldTop->viewIfLoaded(); v && v->superview() == viewIfLoaded()) v->removeFromSuperview();
        }
        // Before the view loads, loadView adds the top instead.
        if (newTop && isViewLoaded()) {
            newTop->view()->setFrame(view()->bounds());
            view()->addSubview(newTop->view());
        }
    }
    if (onScreen && topChanges) {
        if (oldTop) oldTop->endAppearanceTransition();
        if (newTop) newTop->endAppearanceTransition();
    }
}

void NavigationController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                                              bool animated) {
    std::vector<std::shared_ptr<ViewController>> stack;
    for (auto& c : controllers) {
        // Drops nulls and repeats and keeps first places: {A, null, B, A} becomes {A, B}.
        if (c && std::find(stack.begin(), stack.end(), c) == stack.end()) stack.push_back(c);
    }
    replaceStack(std::move(stack), animated);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    if (!controller) return;
    auto stack = children();
    if (std::find(stack.begin(), stack.end(), controller) != stack.end()) return;
    stack.push_back(controller);
    replaceStack(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    auto stack = children();
    // The root is never popped: a stack of one or none answers null and stays unchanged.
    if (stack.size() <= 1) return nullptr;
    auto popped = stack.back();
    stack.pop_back();
    replaceStack(std::move(stack), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    auto stack = children();
    if (stack.size() <= 1) return {};
    // Returns the popped screens bottom to top: from [R, A, B] it returns [A, B] and leaves [R].
    std::vector<std::shared_ptr<ViewController>> popped(stack.begin() + 1, stack.end());
    stack.resize(1);
    replaceStack(std::move(stack), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& target, bool animated) {
    auto stack = children();
    auto it = std::find(stack.begin(), stack.end(), target);
    // A target that is not in the stack changes nothing; if the target is the top, nothing is
    // returned and replaceStack sees no change of top.
    if (it == stack.end()) return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack.end());
    stack.erase(it + 1, stack.end());
    replaceStack(std::move(stack), animated);
    return popped;
}

}  // namespace zidedova::ui
