/*
 * Builds the whole table in one layout pass: each section's header, rows and footer are asked for,
 * sized, stacked top to bottom and added as subviews, and the total height is returned to the
 * pass. Any data change drops that content and recycles cells into the pool, and the next query or
 * layout rebuilds it. Queries build first and answer zero or null outside the content. Selection
 * is a set of index paths that outlives rebuilds and is pushed onto cells as they are laid out.
 */
#include "zidedova/platform/ui/TableView.h"

#include <algorithm>

namespace zidedova::ui {

// These defaults return the table's settings, which start as automaticDimension and are resolved
// by materialise.
double TableViewDelegate::heightForRowAt(TableView& table, const IndexPath&) { return table.rowHeightSetting(); }
double TableViewDelegate::heightForHeaderInSection(TableView& table, int) { return table.sectionHeaderHeight(); }
double TableViewDelegate::heightForFooterInSection(TableView& table, int) { return table.sectionFooterHeight(); }

const std::shared_ptr<View>& TableViewCell::contentView() {
    if (!contentView_) {
        // Made lazily at the cell's current size and put at index 0, behind any other subviews.
        contentView_ = std::make_shared<View>(Rect(Point{}, bounds().size));
        insertSubview(contentView_, 0);
    }
    return contentView_;
}

TableView::TableView(Rect frame, Style style) : ScrollView(frame), style_(style) {}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, const IndexPath&) {
    return dequeueReusableCell(identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    // A free cell comes back at whatever size it had; only a newly made one is given the table's
    // width, keeping its own height.
    if (auto cell = cells_.reuse(identifier)) return cell;
    auto cell = cells_.instantiate(identifier);
    if (cell && cell->bounds().width() != bounds().width())
        cell->setFrame(Rect(cell->frame().origin, Size{bounds().width(), cell->bounds().height()}));
    return cell;
}

void TableView::invalidateContent() {
    // Headers and footers are only detached; cells go back to the pool unselected, ready for the
    // next dequeue.
    for (auto& section : sections_) {
        if (section.header) section.header->removeFromSuperview();
        if (section.footer) section.footer->removeFromSuperview();
        for (auto& row : section.rows) cells_.recycle(row.cell);
    }
    sections_.clear();
    layoutPass_.invalidate();
}

void TableView::reloadData() {
    ++reloadDataCount_;
    // As on the platform: the rows are new, and none of them is selected.
    selected_.clear();
    invalidateContent();
}

// Row and section changes rebuild everything, so the paths are not used.
void TableView::reloadRows(const std::vector<IndexPath>&) { invalidateContent(); }
void TableView::reloadSections(const std::vector<int>&) { invalidateContent(); }
void TableView::insertRows(const std::vector<IndexPath>&) { invalidateContent(); }
void TableView::deleteRows(const std::vector<IndexPath>& indexPaths) {
    // Only the deleted paths lose their selection; other selected paths stay as they were.
    for (auto& ip : indexPaths) selected_.erase(ip);
    invalidateContent();
}

void TableView::layoutSubviews() { ensureLoaded(); }

Size TableView::materialise() {
    auto ds = dataSource_.lock();
    auto d = delegate_.lock();
    std::vector<Section> built;
    // Content starts below the table header view, which counts for its height only and is not
    // added here.
    double y = tableHeaderView_ ? tableHeaderView_->bounds().height() : 0;
    double width = bounds().width();
    // With no data source there are no sections, so the row loop never calls through a null
    // source.
    int sectionCount = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
    for (int s = 0; s < sectionCount; ++s) {
        Section section;
        section.header = d ? d->viewForHeaderInSection(*this, s) : nullptr;
        double headerHeight = d ? d->heightForHeaderInSection(*this, s) : sectionHeaderHeight_;
        // An automatic header height uses the header's own height, then the estimate floored at 0,
        // and is 0 when there is no header view.
        if (headerHeight == automaticDimension) {
            headerHeight = 0;
            if (section.header) {
                headerHeight = section.header->bounds().height() > 0 ? section.header->bounds().height()
                                                                     : std::max(0.0, estimatedSectionHeaderHeight_);
            }
        }
        section.headerHeight = headerHeight;
        if (section.header) {
            section.header->setFrame(Rect(0, y, width, headerHeight));
            addSubview(section.header);
        }
        y += headerHeight;
        int rows = std::max(0, ds->numberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r) {
            IndexPath ip{s, r};
            Row row;
            row.cell = ds->cellForRowAt(*this, ip);
            double height = d ? d->heightForRowAt(*this, ip) : rowHeight_;
            // Automatic rows take the cell's height, else the estimate if positive, else 44: a
            // cell of height 0 with an estimate of 60 gets 60, and with an estimate of 0 it gets
            // 44.
            if (height == automaticDimension) {
                height = row.cell ? row.cell->bounds().height() : 0;
                if (height <= 0) height = estimatedRowHeight_ > 0 ? estimatedRowHeight_ : 44;
            }
            row.height = height;
            if (row.cell) {
                row.cell->setFrame(Rect(0, y, width, height));
                // Selection is reapplied from the set, since recycled cells come back unselected.
                row.cell->setSelected(selected_.count(ip) > 0);
                addSubview(row.cell);
                if (d) d->willDisplay(*this, *row.cell, ip);
            }
            y += height;
            // A row without a cell still keeps its height in the stack and its index path.
            section.rows.push_back(std::move(row));
        }
        section.footer = d ? d->viewForFooterInSection(*this, s) : nullptr;
        double footerHeight = d ? d->heightForFooterInSection(*this, s) : sectionFooterHeight_;
        // Unlike headers, an automatic footer has no estimate: no footer view means height 0.
        if (footerHeight == automaticDimension) footerHeight = section.footer ? section.footer->bounds().height() : 0;
        section.footerHeight = footerHeight;
        if (section.footer) {
            section.footer->setFrame(Rect(0, y, width, footerHeight));
            addSubview(section.footer);
        }
        y += footerHeight;
        built.push_back(std::move(section));
    }
    if (tableFooterView_) y += tableFooterView_->bounds().height();
    sections_ = std::move(built);
    // Example: a 100-high table header and one section with a 20-high header, two 44-high rows and
    // no footer give a height of 208.
    return Size{width, y};
}

int TableView::numberOfSections() {
    ensureLoaded();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRows(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return static_cast<int>(sections_[section].rows.size());
}

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& ip) {
    ensureLoaded();
    if (ip.section < 0 || ip.section >= static_cast<int>(sections_.size())) return nullptr;
    auto& rows = sections_[ip.section].rows;
    if (ip.row < 0 || ip.row >= static_cast<int>(rows.size())) return nullptr;
    return rows[ip.row].cell;
}

std::shared_ptr<View> TableView::headerView(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return nullptr;
    return sections_[section].header;
}

std::shared_ptr<View> TableView::footerView(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return nullptr;
    return sections_[section].footer;
}

double TableView::headerHeight(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return sections_[section].headerHeight;
}

double TableView::rowHeight(const IndexPath& ip) {
    ensureLoaded();
    if (ip.section < 0 || ip.section >= static_cast<int>(sections_.size())) return 0;
    auto& rows = sections_[ip.section].rows;
    if (ip.row < 0 || ip.row >= static_cast<int>(rows.size())) return 0;
    return rows[ip.row].height;
}

// Every built cell is returned, whether or not it lies within the current bounds.
std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    ensureLoaded();
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& s : sections_) {
        for (auto& r : s.rows) {
            if (r.cell) out.push_back(r.cell);
        }
    }
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    ensureLoaded();
    std::vector<IndexPath> out;
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        for (int r = 0; r < static_cast<int>(sections_[s].rows.size()); ++r) out.push_back(IndexPath{s, r});
    }
    return out;
}

std::optional<IndexPath> TableView::indexPath(const TableViewCell& cell) {
    ensureLoaded();
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        for (int r = 0; r < static_cast<int>(sections_[s].rows.size()); ++r) {
            // Matched by address, so only a cell currently placed in the table is found.
            if (sections_[s].rows[r].cell.get() == &cell) return IndexPath{s, r};
        }
    }
    return std::nullopt;
}

void TableView::selectRow(std::optional<IndexPath> ip, bool, ScrollPosition) {
    // Single selection: every earlier selected row is cleared first, and a null path leaves
    // nothing selected; cellForRow builds stale content first.
    for (auto& old : selected_) {
        if (auto cell = cellForRow(old)) cell->setSelected(false);
    }
    selected_.clear();
    if (!ip) return;
    selected_.insert(*ip);
    if (auto cell = cellForRow(*ip)) cell->setSelected(true);
}

void TableView::deselectRow(const IndexPath& ip, bool) {
    selected_.erase(ip);
    if (auto cell = cellForRow(ip)) cell->setSelected(false);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    // The set is ordered, so with several selected paths the first in order is given.
    return *selected_.begin();
}

// Only records the path; the offset is not changed.
void TableView::scrollToRow(const IndexPath& ip, ScrollPosition, bool) { lastScrolledTo_ = ip; }

}  // namespace zidedova::ui
