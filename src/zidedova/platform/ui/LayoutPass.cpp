#include "zidedova/platform/ui/LayoutPass.h"

#include "zidedova/platform/dispatch/MainQueue.h"

namespace zidedova::ui {

void LayoutPass::invalidate() {
    stale_ = true;
    owner_.setNeedsLayout();
    if (scheduled_ || !owner_.window()) return;
    scheduled_ = true;
    std::weak_ptr<View> weak = owner_.weak_from_this();
    runOnMainQueue([weak, this] {
        // This pass lives as long as its owner.
        auto owner = weak.lock();
        if (!owner) return;
        scheduled_ = false;
        ensureLoaded();
    });
}

void LayoutPass::ensureLoaded() {
    if (!stale_ || building_) return;
    building_ = true;
    stale_ = false;
    // The data source may drop the last other hold on the view while it is built.
    auto keepAlive = owner_.weak_from_this().lock();
    Size size = build_();
    building_ = false;
    owner_.setContentSize(size);
}

}  // namespace zidedova::ui
