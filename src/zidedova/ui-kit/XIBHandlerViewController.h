#pragma once
// The dimming backdrop behind an overlay card; a touch on it closes the card.

#include <functional>

#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova {

class XIBHandlerViewController : public BaseViewController {
public:
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

    std::function<void()> dismissTapped;
};

}  // namespace zidedova
