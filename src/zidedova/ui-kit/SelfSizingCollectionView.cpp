/*
 * Invalidates its intrinsic size whenever the content height changes, and reports that height with
 * no intrinsic width.
 */
#include "zidedova/ui-kit/SelfSizingCollectionView.h"

namespace zidedova {

void SelfSizingCollectionView::setContentSize(ui::Size size) {
    const double oldHeight = contentSize().height;
    ui::CollectionView::setContentSize(size);
    if (contentSize().height != oldHeight) invalidateIntrinsicContentSize();
}

ui::Size SelfSizingCollectionView::intrinsicContentSize() const {
    // Laying out first makes the content height current before it is read.
    const_cast<SelfSizingCollectionView*>(this)->layoutIfNeeded();
    return {noIntrinsicMetric, contentSize().height};
}

}  // namespace zidedova
