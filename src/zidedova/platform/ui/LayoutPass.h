#pragma once
// The content of a scroll view built from a data source (tables, collections).
// It is stale until a layout pass rebuilds it; a view on screen gets one pass
// on the next main-queue turn, as the platform's run loop does.

#include <functional>

#include "zidedova/platform/ui/ScrollView.h"

namespace zidedova::ui {

class LayoutPass {
public:
    // `build` lays the content out and answers its size. The pass is a member
    // of `owner`, so it never outlives either.
    LayoutPass(ScrollView& owner, std::function<Size()> build) : owner_(owner), build_(std::move(build)) {}
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;

    // The content is dropped: mark it stale and, on screen, schedule the pass.
    void invalidate();
    // Builds the content when stale; a build asked for from inside a build waits for the next pass.
    void ensureLoaded();

private:
    ScrollView& owner_;
    std::function<Size()> build_;
    bool stale_ = true;
    bool scheduled_ = false;
    bool building_ = false;
};

}  // namespace zidedova::ui
