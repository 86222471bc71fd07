/*
 * A scrolling view whose content offset is simply the origin of its bounds; the content size,
 * insets and the scroll, bounce and indicator flags are stored values that this class does not act
 * on itself.
 */
#pragma once
#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

class ScrollView : public View {
public:
    using View::View;

    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size) { contentSize_ = size; }
    // Reads the bounds origin, so setting the bounds elsewhere moves the offset too.
    Point contentOffset() const { return bounds().origin; }
    // Keeps the bounds size and replaces only the origin; the animated flag is not read here.
    void setContentOffset(Point offset, bool animated = false) { setBounds(Rect(offset, bounds().size)); }
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets insets) { contentInset_ = insets; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool value) { scrollEnabled_ = value; }
    bool bounces() const { return bounces_; }
    void setBounces(bool value) { bounces_ = value; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool value) { showsVertical_ = value; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool value) { showsHorizontal_ = value; }

private:
    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
};

}  // namespace zidedova::ui
