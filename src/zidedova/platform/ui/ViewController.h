#pragma once
// A headless view controller: a lazily loaded view, the appearance callbacks,
// modal presentation and containment, as the platform runs them.
//
// Ownership: a presenter owns what it presents and a container its children;
// the links back (presenting controller, parent) are weak. Presentation is
// immediate; completions run later on the main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/Responder.h"
#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

class NavigationController;
class TabBarController;

enum class ModalPresentationStyle {
    automatic,
    fullScreen,
    pageSheet,
    formSheet,
    currentContext,
    custom,
    overFullScreen,
    overCurrentContext,
    popover,
};
enum class UserInterfaceStyle { unspecified, light, dark };
enum class StatusBarStyle { defaultStyle, lightContent, darkContent };

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    enum class AppearanceState { disappeared, appearing, appeared, disappearing };

    ViewController();
    ~ViewController() override;

    // The view, loaded on first use: loadView, then viewDidLoad (once).
    const std::shared_ptr<View>& view();
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { (void)view(); }
    // Makes `view` this controller's root view (loadView implementations call it).
    void setView(std::shared_ptr<View> view);
    // Builds the view: the view loader when one is set, else the layout file
    // named `nibName` (owned by this controller), else a plain screen-sized view.
    virtual void loadView();
    void setViewLoader(std::function<void(ViewController&)> loader) { viewLoader_ = std::move(loader); }
    const std::optional<std::string>& nibName() const { return nibName_; }
    void setNibName(std::optional<std::string> name) { nibName_ = std::move(name); }

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    AppearanceState appearanceState() const { return appearance_; }
    bool isVisible() const { return appearance_ == AppearanceState::appeared; }

    // Presents `controller` over this one's outermost container and says
    // whether it did. Refused, as the platform refuses it (nothing shown, and
    // `completion` never runs), when that container already presents
    // something or `controller` is already shown.
    bool present(const std::shared_ptr<ViewController>& controller, bool animated,
                 std::function<void()> completion = {});
    // Whether a screen presented from this one now would show: its outermost
    // container presents nothing.
    bool canPresent() const;
    // Dismisses what this controller presents (with everything above it), or,
    // when it presents nothing, this controller itself. Doing it again is harmless.
    void dismiss(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    // True while it is being dismissed (its disappearance callbacks run then),
    // not when another screen is presented over it.
    bool isBeingDismissed() const { return beingDismissed_; }
    ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
    // Whether presenting with this style takes the presenter off screen.
    bool presentationCoversPresenter() const;

    // Containment.
    std::shared_ptr<ViewController> parent() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
    void addChild(const std::shared_ptr<ViewController>& child);
    void removeFromParent();
    virtual void willMoveToParent(const std::shared_ptr<ViewController>& parent) {}
    virtual void didMoveToParent(const std::shared_ptr<ViewController>& parent) {}
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    UserInterfaceStyle overrideUserInterfaceStyle() const { return interfaceStyle_; }
    void setOverrideUserInterfaceStyle(UserInterfaceStyle style) { interfaceStyle_ = style; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::defaultStyle; }

    Responder* nextResponder() const override;

    // Takes the views of what this controller presents (and everything above
    // it) off their window, as when this controller leaves it or goes (a
    // window's root replaced, the presenter freed); they stay presented.
    void takePresentedOffWindow();

    // Appearance transitions, as a container forwards them to its children.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

protected:
    // The children that appear and disappear with this controller.
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const { return children_; }
    // Reorders the children (the same set) as a container keeps them.
    void setChildrenOrder(std::vector<std::shared_ptr<ViewController>> order) { children_ = std::move(order); }
    // The outermost container of this controller (itself when it has no parent).
    std::shared_ptr<ViewController> outermost();

private:
    void dismissPresented(bool animated, std::function<void()> completion);

    std::shared_ptr<View> view_;
    std::function<void(ViewController&)> viewLoader_;
    std::optional<std::string> nibName_;
    bool loadingView_ = false;
    AppearanceState appearance_ = AppearanceState::disappeared;
    bool beingDismissed_ = false;
    bool transitionAnimated_ = false;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::automatic;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::weak_ptr<ViewController> parent_;
    std::optional<std::string> title_;
    UserInterfaceStyle interfaceStyle_ = UserInterfaceStyle::unspecified;
};

}  // namespace zidedova::ui
