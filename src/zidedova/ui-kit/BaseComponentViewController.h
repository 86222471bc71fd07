#pragma once
// The base of overlay cards (pickers, the delete pop-up, ...): the card slides
// over the whole presenter with a separate dimming backdrop, and closes when
// the customer touches above the card, touches the backdrop or taps its cross.

#include <functional>
#include <memory>

#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova {

class XIBHandlerViewController;

class BaseComponentViewController : public BaseViewController {
public:
    // The backdrop, made from the "Main" storyboard on first use and kept.
    const std::shared_ptr<XIBHandlerViewController>& xibHandler();

    // The cross: closes the card.
    virtual void crossTapped();
    virtual void show(const std::shared_ptr<ui::ViewController>& presenter);
    virtual void hideComponent();

    void viewDidLoad() override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

    std::weak_ptr<ui::View> containerView;  // the visible card
    std::function<void()> dismissCompletion;

private:
    std::shared_ptr<XIBHandlerViewController> xibHandler_;
};

}  // namespace zidedova
