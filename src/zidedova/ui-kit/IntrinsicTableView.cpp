/*
 * Keeps the table's intrinsic size equal to its content size: every content-size change or reload
 * invalidates it.
 */
#include "zidedova/ui-kit/IntrinsicTableView.h"

namespace zidedova {

void IntrinsicTableView::setContentSize(ui::Size size) {
    ui::TableView::setContentSize(size);
    invalidateIntrinsicContentSize();
}

void IntrinsicTableView::reloadData() {
    ui::TableView::reloadData();
    invalidateIntrinsicContentSize();
}

ui::Size IntrinsicTableView::intrinsicContentSize() const {
    // Lays out first, so that pending rows count in the content size.
    const_cast<IntrinsicTableView*>(this)->layoutIfNeeded();
    return contentSize();
}

}  // namespace zidedova
