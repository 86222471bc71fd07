#pragma once
// A collection view that asks for its content's height, so it can sit inside
// other scrolling content.

#include "zidedova/platform/ui/CollectionView.h"

namespace zidedova {

class SelfSizingCollectionView : public ui::CollectionView {
public:
    using ui::CollectionView::CollectionView;

    void setContentSize(ui::Size size) override;
    ui::Size intrinsicContentSize() const override;
};

}  // namespace zidedova
