#include "zidedova/ui-kit/XIBHandlerViewController.h"

namespace zidedova {

void XIBHandlerViewController::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    BaseViewController::touchesEnded(touches, event);
    if (dismissTapped) {
        auto tapped = dismissTapped;  // may close the overlay that set it
        tapped();
    }
}

}  // namespace zidedova
