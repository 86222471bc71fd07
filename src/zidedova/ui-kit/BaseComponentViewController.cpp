/*
 * Presents a view controller as a card over a dimming backdrop and takes it away again. show makes
 * the backdrop on first use from the Main storyboard and adds its view to the presenter's
 * navigation view, or to the presenter's view when there is none. It then moves the card's view
 * and container one height down, presents over full screen and raises the backdrop's alpha.
 * hideComponent animates the view down and fades the backdrop; afterwards it removes the backdrop,
 * dismisses and runs dismissCompletion. A tap on the backdrop, the cross or above the container
 * each end in hideComponent.
 */
#include "zidedova/ui-kit/BaseComponentViewController.h"

#include "zidedova/platform/ui/NavigationController.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/ui-kit/ViewStyling.h"
#include "zidedova/ui-kit/XIBHandlerViewController.h"

namespace zidedova {

const std::shared_ptr<XIBHandlerViewController>& BaseComponentViewController::xibHandler() {
    if (!xibHandler_) {
        // Made once and cached; a controller of another class casts to null, leaves the cache
        // empty, and is asked for again on the next call.
        xibHandler_ = std::dynamic_pointer_cast<XIBHandlerViewController>(
            ui::Storyboard("Main").instantiateViewController("XIBHandlerViewController"));
    }
    return xibHandler_;
}

void BaseComponentViewController::crossTapped() { hideComponent(); }

void BaseComponentViewController::show(const std::shared_ptr<ui::ViewController>& presenter) {
    if (!presenter) return;
    auto backdrop = xibHandler();
    // Weak, so the tap handler that the backdrop keeps does not hold this controller alive.
    std::weak_ptr<BaseComponentViewController> weakSelf =
        std::static_pointer_cast<BaseComponentViewController>(shared_from_this());
    if (backdrop) {
        backdrop->view()->setAlpha(0);
        backdrop->dismissTapped = [weakSelf] {
            if (auto self = weakSelf.lock()) self->hideComponent();
        };
    }
    // Forces the view to load so its frame, and the container it may set, can be read below.
    loadViewIfNeeded();
    // On the navigation controller's view, so the backdrop covers the navigation bar too.
    auto navigation = presenter->navigationController();
    auto host = navigation ? navigation->view() : presenter->view();
    if (backdrop) host->addSubview(backdrop->view());

    auto overlay = view();
    const auto size = overlay->frame().size;
    overlay->setFrame(ui::Rect(ui::Point{0, size.height}, size));
    setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
    if (auto container = containerView.lock()) {
        container->setFrame(ui::Rect(ui::Point{0, overlay->frame().height()}, overlay->frame().size));
    }
    presenter->present(shared_from_this(), true);
    // Duration 0: the backdrop's alpha goes to 1 at once, right after present is called.
    if (backdrop) ui::View::animate(0, [backdrop] { backdrop->view()->setAlpha(1); });
}

void BaseComponentViewController::hideComponent() {
    auto self = std::static_pointer_cast<BaseComponentViewController>(shared_from_this());
    // Read directly rather than through xibHandler(), so hiding never makes a backdrop that was
    // not shown.
    auto backdrop = xibHandler_;
    ui::View::animate(
        0,
        [self, backdrop] {
            auto overlay = self->view();
            const auto size = overlay->frame().size;
            overlay->setFrame(ui::Rect(ui::Point{0, size.height}, size));
            if (backdrop) backdrop->view()->setAlpha(0);
        },
        [self, backdrop](bool) {
            if (backdrop) {
                backdrop->removeFromParent();
                backdrop->view()->removeFromSuperview();
            }
            self->dismiss(false);
            if (self->dismissCompletion) self->dismissCompletion();
        });
}

void BaseComponentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (auto container = containerView.lock()) {
        // Only the two top corners are rounded, to a radius of 30.
        roundCorners(*container, ui::RectCorner::topLeft | ui::RectCorner::topRight, 30);
    }
}

void BaseComponentViewController::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    BaseViewController::touchesEnded(touches, event);
    if (touches.empty()) return;
    // Only the first touch of the set is tested, against the container's own coordinates.
    auto container = containerView.lock();
    // A touch above the card's top edge closes it; beside or below it does not.
    if (container && touches.front().location(container).y < 0) hideComponent();
}

}  // namespace zidedova
