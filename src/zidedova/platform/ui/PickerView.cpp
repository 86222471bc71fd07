/*
 * Asks the weakly held data source for counts and the delegate for row content, and keeps the
 * selection for each component itself.
 */
#include "zidedova/platform/ui/PickerView.h"

#include <algorithm>

namespace zidedova::ui {

int PickerView::numberOfComponents() {
    auto ds = dataSource_.lock();
    return ds ? ds->numberOfComponents(*this) : 0;
}

int PickerView::numberOfRows(int component) {
    auto ds = dataSource_.lock();
    // A missing data source, or a component outside its count, gives zero rows.
    if (!ds || component < 0 || component >= ds->numberOfComponents(*this)) return 0;
    return ds->numberOfRowsInComponent(*this, component);
}

// Stores the row unchecked; selectedRow clamps it when read.
void PickerView::selectRow(int row, int component, bool) { selected_[component] = row; }

int PickerView::selectedRow(int component) {
    int rows = numberOfRows(component);
    if (rows <= 0) return -1;
    auto it = selected_.find(component);
    int row = it == selected_.end() ? 0 : it->second;
    // An unset component reads as row 0, and a stored 7 with 5 rows reads as 4.
    return std::clamp(row, 0, rows - 1);
}

std::shared_ptr<View> PickerView::viewForRow(int row, int component) {
    auto d = delegate_.lock();
    // No view is offered for reuse.
    return d ? d->viewForRow(*this, row, component, nullptr) : nullptr;
}

std::optional<std::string> PickerView::titleForRow(int row, int component) {
    auto d = delegate_.lock();
    return d ? d->titleForRow(*this, row, component) : std::nullopt;
}

bool PickerView::spinTo(int row, int component) {
    // Unlike selectRow, it rejects rows out of range and tells the delegate.
    if (row < 0 || row >= numberOfRows(component)) return false;
    selected_[component] = row;
    if (auto d = delegate_.lock()) d->didSelectRow(*this, row, component);
    return true;
}

}  // namespace zidedova::ui
