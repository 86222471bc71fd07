/*
 * A section-and-row position, ordered by section and then by row; item reads the row.
 */
#pragma once
#include <compare>

namespace zidedova::ui {

struct IndexPath {
    int section = 0;
    int row = 0;
    int item() const { return row; }
    static IndexPath forItem(int item, int section) { return IndexPath{section, item}; }
    auto operator<=>(const IndexPath&) const = default;
};

}  // namespace zidedova::ui
