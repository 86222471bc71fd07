/*
 * Implements a controller's lazily loaded view, modal presentation chains, containment and
 * appearance callbacks, all driven from the main thread. A presentation chain starts at an
 * outermost container and follows strong presented_ links upward, with weak presenting_ links
 * pointing back. present attaches a controller to the caller's outermost container, and dismiss
 * takes the chain down from its top. Each appearance change is two calls:
 * beginAppearanceTransition runs the will-callbacks and endAppearanceTransition the did-callbacks,
 * and both forward to appearanceChildren. Completions never run inline; runLater queues them on
 * the main queue.
 */
#include "zidedova/platform/ui/ViewController.h"

#include <algorithm>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/dispatch/MainThreadCheck.h"
#include "zidedova/platform/ui/NavigationController.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/TabBarController.h"
#include "zidedova/platform/ui/Window.h"

namespace zidedova::ui {

namespace {
// An empty completion is dropped, so callers may pass the default; a set one is queued, so it runs
// after the current call returns.
void runLater(std::function<void()> completion) {
    if (completion) runOnMainQueue(std::move(completion));
}
}  // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // What it presents leaves the window with it: a screen whose presenter is
    // gone would otherwise keep the window's touches.
    takePresentedOffWindow();
    // The back link is cleared only if the view still names this controller, since another
    // controller's setView may have taken the view since.
    if (view_ && view_->owningViewController_ == this) view_->owningViewController_ = nullptr;
}

void ViewController::takePresentedOffWindow() {
    // Walks every controller above this one; only views sitting directly in a Window are removed,
    // and the presented_ links stay.
    for (auto shown = presented_; shown; shown = shown->presented_) {
        auto view = shown->viewIfLoaded();
        if (view && std::dynamic_pointer_cast<Window>(view->superview())) view->removeFromSuperview();
    }
}

const std::shared_ptr<View>& ViewController::view() {
    ZIDEDOVA_ASSERT_MAIN_THREAD();
    // loadingView_ stops recursion: a loadView that calls view() gets the current, possibly null,
    // view back. If view_ is later set to null, the next call loads again and calls viewDidLoad
    // again.
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        // An overridden loadView that sets nothing still leaves a screen-sized view.
        if (!view_) setView(std::make_shared<View>(Screen::main().bounds()));
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ && view_->owningViewController_ == this) view_->owningViewController_ = nullptr;
    view_ = std::move(view);
    if (view_) view_->owningViewController_ = this;
}

void ViewController::loadView() {
    if (viewLoader_) {
        // Calls a copy, so a loader that replaces viewLoader_ does not destroy the function while
        // it runs; a loader that sets no view falls through to the nib.
        auto loader = viewLoader_;
        loader(*this);
        if (view_) return;
    }
    if (nibName_) {
        // Only the nib's first top-level view is used; an empty result or a null first entry falls
        // through to the plain view.
        auto views = Nib(*nibName_).instantiate(shared_from_this());
        if (!views.empty() && views.front()) {
            setView(views.front());
            return;
        }
    }
    setView(std::make_shared<View>(Screen::main().bounds()));
}

std::shared_ptr<ViewController> ViewController::outermost() {
    auto top = shared_from_this();
    while (auto up = top->parent()) top = up;
    return top;
}

bool ViewController::presentationCoversPresenter() const {
    return modalPresentationStyle_ == ModalPresentationStyle::fullScreen ||
           modalPresentationStyle_ == ModalPresentationStyle::currentContext;
}

// Looks at the outermost container because present stores presented_ there, not on the child that
// asked.
bool ViewController::canPresent() const {
    const ViewController* top = this;
    while (auto up = top->parent_.lock()) top = up.get();
    return !top->presented_;
}

bool ViewController::present(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion) {
    ZIDEDOVA_ASSERT_MAIN_THREAD();
    if (!controller || controller.get() == this || !canPresent()) return false;
    auto presenter = outermost();
    // Checked before any link is written, so a refusal leaves both controllers as they were.
    if (!controller->presenting_.expired() || controller->parent()) return false;
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    controller->loadViewIfNeeded();
    // If the presenter's view is in no window, the controller is still presented but stays off
    // screen.
    if (auto presenterView = presenter->viewIfLoaded()) {
        if (auto window = presenterView->window()) {
            controller->view()->setFrame(window->bounds());
            window->addSubview(controller->view());
        }
    }
    // For A presenting a fullScreen B the order is A.viewWillDisappear, B.viewWillAppear,
    // B.viewDidAppear, A.viewDidDisappear; other styles leave A's state untouched.
    bool covers = controller->presentationCoversPresenter();
    if (covers) presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    controller->endAppearanceTransition();
    if (covers) presenter->endAppearanceTransition();
    runLater(std::move(completion));
    return true;
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
    ZIDEDOVA_ASSERT_MAIN_THREAD();
    // A presented controller that presents nothing has a presenter, so it is dismissed through
    // that presenter.
    auto root = outermost();
    if (root->presented_) {
        root->dismissPresented(animated, std::move(completion));
    } else if (auto presenter = root->presenting_.lock()) {
        presenter->dismissPresented(animated, std::move(completion));
    } else {
        runLater(std::move(completion));
    }
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
    // Clearing presented_ links below may drop the last references, so this controller is held for
    // the call.
    auto keepAlive = shared_from_this();
    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto c = presented_; c; c = c->presented_) chain.push_back(c);
    if (chain.empty()) {
        runLater(std::move(completion));
        return;
    }
    // Only the first presented controller's style decides whether this presenter reappears.
    bool covered = chain.front()->presentationCoversPresenter();
    // Top first, as the platform takes them down.
    for (auto& c : chain) c->beingDismissed_ = true;
    // For A presenting B, which presents C, C's callbacks run before B's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto& c = *it;
        c->beginAppearanceTransition(false, animated);
        c->endAppearanceTransition();
        if (auto v = c->viewIfLoaded()) {
            if (v->superview() && std::dynamic_pointer_cast<Window>(v->superview())) v->removeFromSuperview();
        }
    }
    // Links are cut only after all callbacks, so during viewWillDisappear each controller still
    // reports isBeingDismissed and its presenter.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto& c = *it;
        if (auto p = c->presenting_.lock()) p->presented_.reset();
        c->presenting_.reset();
        c->beingDismissed_ = false;
    }
    if (covered) {
        beginAppearanceTransition(true, animated);
        endAppearanceTransition();
    }
    runLater(std::move(completion));
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    // A child has no presented_ of its own, so it reports what its container presents.
    if (presented_) return presented_;
    if (auto p = parent()) return p->presentedViewController();
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    if (auto p = presenting_.lock()) return p;
    if (auto up = parent()) return up->presentingViewController();
    return nullptr;
}

void ViewController::addChild(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this) return;
    // Adding a child to its current parent does nothing; a child moving to a new parent leaves the
    // old one first, which calls didMoveToParent(nullptr) there.
    if (auto old = child->parent()) {
        if (old.get() == this) return;
        child->removeFromParent();
    }
    child->willMoveToParent(shared_from_this());
    children_.push_back(child);
    child->parent_ = weak_from_this();
}

void ViewController::removeFromParent() {
    // Erasing from the parent's children may drop the last strong reference.
    auto keepAlive = shared_from_this();
    auto p = parent();
    if (!p) return;
    auto& siblings = p->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keepAlive), siblings.end());
    parent_.reset();
    didMoveToParent(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto up = parent(); up; up = up->parent()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(up)) return nav;
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto up = parent(); up; up = up->parent()) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(up)) return tabs;
    }
    return nullptr;
}

// The superview comes first, then the parent, then the presenter.
Responder* ViewController::nextResponder() const {
    if (view_) {
        if (auto up = view_->superview()) return up.get();
    }
    if (auto p = parent()) return p.get();
    if (auto p = presenting_.lock()) return p.get();
    return nullptr;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    auto keepAlive = shared_from_this();
    if (appearing) {
        // A repeated begin in the same direction is ignored and is not forwarded to children.
        if (appearance_ == AppearanceState::appeared || appearance_ == AppearanceState::appearing) return;
        loadViewIfNeeded();
        appearance_ = AppearanceState::appearing;
        transitionAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::disappeared || appearance_ == AppearanceState::disappearing) return;
        appearance_ = AppearanceState::disappearing;
        transitionAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (auto& child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    auto keepAlive = shared_from_this();
    if (appearance_ == AppearanceState::appearing) {
        viewWillLayoutSubviews();
        // view() loads the view if needed, so layout happens before viewDidAppear even for a
        // controller never shown before.
        view()->layoutIfNeeded();
        viewDidLayoutSubviews();
        appearance_ = AppearanceState::appeared;
        // Children finish first, so the parent's viewDidAppear sees them already appeared.
        for (auto& child : appearanceChildren()) child->endAppearanceTransition();
        viewDidAppear(transitionAnimated_);
    } else if (appearance_ == AppearanceState::disappearing) {
        appearance_ = AppearanceState::disappeared;
        for (auto& child : appearanceChildren()) child->endAppearanceTransition();
        viewDidDisappear(transitionAnimated_);
    }
}

}  // namespace zidedova::ui
