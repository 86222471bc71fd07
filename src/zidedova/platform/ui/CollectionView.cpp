/*
 * Lays out a collection's cells in a flow, line by line, and answers queries about them. Every
 * query first calls ensureLoaded, which runs materialise through the layout pass when the pass is
 * stale. reloadData and a layout change recycle the current cells into the reuse pool and mark the
 * pass stale. materialise asks the data source for each cell, places it and reapplies the stored
 * selection, so selection lives in selected_ and survives reloads.
 */
#include "zidedova/platform/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

namespace zidedova::ui {

const std::shared_ptr<View>& CollectionViewCell::contentView() {
    // Made on first use at the cell's bounds size, and inserted beneath any subviews the cell
    // already has.
    if (!contentView_) {
        contentView_ = std::make_shared<View>(Rect(Point{}, bounds().size));
        insertSubview(contentView_, 0);
    }
    return contentView_;
}

CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
    layout_ = layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>();
    invalidateContent();
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier,
                                                                        const IndexPath&) {
    if (auto cell = cells_.reuse(identifier)) return cell;
    return cells_.instantiate(identifier);
}

void CollectionView::invalidateContent() {
    for (auto& section : sections_) {
        // The cells go back to the pool before the sections are dropped, so the data source's next
        // dequeue can hand them out again.
        for (auto& cell : section) cells_.recycle(cell);
    }
    sections_.clear();
    layoutPass_.invalidate();
}

void CollectionView::reloadData() {
    ++reloadDataCount_;
    invalidateContent();
}

void CollectionView::layoutSubviews() { ensureLoaded(); }

// Places every item while tracking extent, the position along the scroll direction, and cursor,
// the position across it. An item that would pass the breadth minus the trailing inset starts a
// new line, unless it is the first item on its line. Example, scrolling vertically with width 390,
// zero insets, 50x50 items and spacing 10: items sit at x 0, 60 and so on up to 300. The seventh
// would end at 350 + 10 + 50 = 410, which is more than 390, so it wraps to y 60.
Size CollectionView::materialise() {
    auto ds = dataSource_.lock();
    auto d = delegate_.lock();
    const auto& L = *layout_;
    bool vertical = L.scrollDirection == CollectionViewFlowLayout::ScrollDirection::vertical;
    double extent = 0;  // along the scrolling direction
    double breadth = vertical ? bounds().width() : bounds().height();
    std::vector<std::vector<std::shared_ptr<CollectionViewCell>>> built;
    // Without a data source there are no sections; a negative count is treated as zero.
    int sectionCount = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
    for (int s = 0; s < sectionCount; ++s) {
        EdgeInsets inset = L.sectionInset;
        if (d) {
            if (auto custom = d->insetForSectionAt(*this, s)) inset = *custom;
        }
        extent += vertical ? inset.top : inset.left;
        double lead = vertical ? inset.left : inset.top;
        double trail = vertical ? inset.right : inset.bottom;
        double cursor = lead;  // across
        double lineExtent = 0;
        bool lineStarted = false;
        std::vector<std::shared_ptr<CollectionViewCell>> items;
        // ds is not null here, because the section count is zero without one; a negative item
        // count is treated as zero.
        int count = std::max(0, ds->numberOfItemsInSection(*this, s));
        for (int i = 0; i < count; ++i) {
            IndexPath ip{s, i};
            Size size = L.itemSize;
            if (d) {
                if (auto custom = d->sizeForItemAt(*this, ip)) size = *custom;
            }
            double across = vertical ? size.width : size.height;
            double along = vertical ? size.height : size.width;
            // The wrap test runs before the spacing is added, and a line's first item is always
            // placed. An item wider than the breadth therefore gets a line of its own instead of
            // wrapping forever.
            if (lineStarted && cursor + L.minimumInteritemSpacing + across > breadth - trail) {
                extent += lineExtent + L.minimumLineSpacing;
                cursor = lead;
                lineExtent = 0;
                lineStarted = false;
            }
            if (lineStarted) cursor += L.minimumInteritemSpacing;
            // A null cell still takes its space and its slot in items, so index paths stay
            // aligned; visibleCells skips it.
            auto cell = ds->cellForItemAt(*this, ip);
            if (cell) {
                cell->setFrame(vertical ? Rect(cursor, extent, size.width, size.height)
                                        : Rect(extent, cursor, size.width, size.height));
                // Selection is reapplied from selected_ on each build, which is how it survives
                // reloads.
                cell->setSelected(selected_.count(ip) > 0);
                addSubview(cell);
                if (d) d->willDisplay(*this, *cell, ip);
            }
            cursor += across;
            lineExtent = std::max(lineExtent, along);
            lineStarted = true;
            items.push_back(cell);
        }
        // An empty section adds only its insets to the extent.
        if (lineStarted) extent += lineExtent;
        extent += vertical ? inset.bottom : inset.right;
        built.push_back(std::move(items));
    }
    sections_ = std::move(built);
    // Across the scroll direction, the content size matches the bounds.
    return vertical ? Size{bounds().width(), extent} : Size{extent, bounds().height()};
}

int CollectionView::numberOfSections() {
    ensureLoaded();
    return static_cast<int>(sections_.size());
}

int CollectionView::numberOfItems(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return static_cast<int>(sections_[section].size());
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& ip) {
    ensureLoaded();
    // A section or row out of range gives nullptr.
    if (ip.section < 0 || ip.section >= static_cast<int>(sections_.size())) return nullptr;
    auto& items = sections_[ip.section];
    if (ip.row < 0 || ip.row >= static_cast<int>(items.size())) return nullptr;
    return items[ip.row];
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    ensureLoaded();
    std::vector<std::shared_ptr<CollectionViewCell>> out;
    for (auto& s : sections_) {
        for (auto& c : s) {
            if (c) out.push_back(c);
        }
    }
    return out;
}

std::optional<IndexPath> CollectionView::indexPath(const CollectionViewCell& cell) {
    ensureLoaded();
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        for (int i = 0; i < static_cast<int>(sections_[s].size()); ++i) {
            // Matches by object identity, scanning every item in order.
            if (sections_[s][i].get() == &cell) return IndexPath{s, i};
        }
    }
    return std::nullopt;
}

void CollectionView::selectItem(std::optional<IndexPath> ip, bool) {
    if (!ip) return;
    // The path is recorded even if it has no cell yet, and materialise applies it later. No
    // delegate callback is fired.
    selected_.insert(*ip);
    if (auto cell = cellForItem(*ip)) cell->setSelected(true);
}

void CollectionView::deselectItem(const IndexPath& ip, bool) {
    // Only the stored selection and any loaded cell change; the delegate is not told.
    selected_.erase(ip);
    if (auto cell = cellForItem(ip)) cell->setSelected(false);
}

}  // namespace zidedova::ui
