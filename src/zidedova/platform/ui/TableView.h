/*
 * Declares the table's data source, delegate and prefetching interfaces and the table itself. The
 * table holds them weakly and locks them on each use, so a released data source leaves the table
 * empty and a released delegate leaves it on its own height settings. Content is a list of built
 * sections, each with its header, footer, resolved heights and rows; materialise produces it
 * through the layout pass, and invalidateContent drops it, while the selection set and the
 * settings stay.
 */
#pragma once
// A headless table. The data source and delegate (held weakly) are asked
// exactly as the platform asks them; a layout pass materialises every row and
// every header so that whoever reads the table sees all of it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "zidedova/platform/ui/IndexPath.h"
#include "zidedova/platform/ui/LayoutPass.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/ReusePool.h"
#include "zidedova/platform/ui/ScrollView.h"
#include "zidedova/platform/ui/TableViewCell.h"

namespace zidedova::ui {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The layout pass clamps a negative count to zero, here and for rows.
    virtual int numberOfSections(TableView& table) { return 1; }
    virtual int numberOfRowsInSection(TableView& table, int section) = 0;
    // May return null; the row still takes up its height in the layout.
    virtual std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& indexPath) = 0;
    // Editing hooks with permissive defaults: every row is editable, and nothing is done on
    // commit.
    virtual bool canEditRowAt(TableView& table, const IndexPath& indexPath) { return true; }
    virtual void commitEditingStyle(TableView& table, TableViewCell::EditingStyle style, const IndexPath& indexPath) {}
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // Heights default to the table's own settings.
    virtual double heightForRowAt(TableView& table, const IndexPath& indexPath);
    virtual double heightForHeaderInSection(TableView& table, int section);
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& table, int section) { return nullptr; }
    virtual double heightForFooterInSection(TableView& table, int section);
    virtual std::shared_ptr<View> viewForFooterInSection(TableView& table, int section) { return nullptr; }
    // The default hands back the same path.
    virtual std::optional<IndexPath> willSelectRowAt(TableView& table, const IndexPath& indexPath) { return indexPath; }
    virtual void didSelectRowAt(TableView& table, const IndexPath& indexPath) {}
    virtual void didDeselectRowAt(TableView& table, const IndexPath& indexPath) {}
    // Called by the layout pass once for each row that has a cell, each time the content is
    // rebuilt.
    virtual void willDisplay(TableView& table, TableViewCell& cell, const IndexPath& indexPath) {}
    virtual TableViewCell::EditingStyle editingStyleForRowAt(TableView& table, const IndexPath& indexPath) {
        return TableViewCell::EditingStyle::delete_;
    }
};

class TableViewDataSourcePrefetching {
public:
    virtual ~TableViewDataSourcePrefetching() = default;
    virtual void prefetchRowsAt(TableView& table, const std::vector<IndexPath>& indexPaths) = 0;
    virtual void cancelPrefetchingForRowsAt(TableView& table, const std::vector<IndexPath>& indexPaths) {}
};

class TableView : public ScrollView {
public:
    enum class Style { plain, grouped, insetGrouped };
    enum class SeparatorStyle { none, singleLine };
    enum class ScrollPosition { none, top, middle, bottom };

    explicit TableView(Rect frame = Rect(0, 0, 390, 844), Style style = Style::plain);

    Style style() const { return style_; }

    // Stored weakly: the table does not keep its data source alive, so the caller must own it.
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setPrefetchDataSource(std::weak_ptr<TableViewDataSourcePrefetching> p) { prefetchDataSource_ = std::move(p); }
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    std::shared_ptr<TableViewDataSourcePrefetching> prefetchDataSource() const { return prefetchDataSource_.lock(); }

    // Cells of `identifier` come from this layout file.
    void registerNib(const Nib& nib, const std::string& identifier) { cells_.registerNib(nib, identifier); }
    bool isRegistered(const std::string& identifier) const { return cells_.isRegistered(identifier); }
    // A reused cell when one is free (prepareForReuse is called), else a new
    // one from the registered layout; null for an unregistered identifier.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);
    // The overload taking an index path ends here without using that path.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

    // Drops the rows shown (their cells become reusable); the next layout pass asks again.
    virtual void reloadData();
    // Counts reloadData calls only; row and section reloads do not add to it.
    int reloadDataCount() const { return reloadDataCount_; }
    // Each of these drops and rebuilds the whole table, whatever paths are given.
    void reloadRows(const std::vector<IndexPath>& indexPaths);
    void reloadSections(const std::vector<int>& sections);
    void insertRows(const std::vector<IndexPath>& indexPaths);
    void deleteRows(const std::vector<IndexPath>& indexPaths);
    // These do nothing: every change already rebuilds the table, so there is nothing to batch.
    void beginUpdates() {}
    void endUpdates() {}

    // The layout pass: materialises every section, header and row when the content is stale.
    void layoutSubviews() override;

    // What the last layout pass produced (a stale table is laid out first).
    int numberOfSections();
    // Out-of-range sections and rows give zero counts, null views and zero heights.
    int numberOfRows(int section);
    std::shared_ptr<TableViewCell> cellForRow(const IndexPath& indexPath);
    std::shared_ptr<View> headerView(int section);
    std::shared_ptr<View> footerView(int section);
    double headerHeight(int section);
    double rowHeight(const IndexPath& indexPath);
    // All materialised cells and paths, not only those inside the visible bounds.
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::optional<IndexPath> indexPath(const TableViewCell& cell);

    // Selection from code: no delegate call.
    void selectRow(std::optional<IndexPath> indexPath, bool animated = false,
                   ScrollPosition position = ScrollPosition::none);
    void deselectRow(const IndexPath& indexPath, bool animated = false);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    // Kept across rebuilds except reloadData, which clears it.
    const std::set<IndexPath>& indexPathsForSelectedRows() const { return selected_; }
    void scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated);
    // Set by scrollToRow, which moves nothing.
    const std::optional<IndexPath>& lastScrolledToRow() const { return lastScrolledTo_; }

    // Settings.
    double rowHeightSetting() const { return rowHeight_; }
    // automaticDimension makes the layout pass size rows from the cell or the estimate.
    void setRowHeight(double height) { rowHeight_ = height; }
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double height) { estimatedRowHeight_ = height; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
    double estimatedSectionHeaderHeight() const { return estimatedSectionHeaderHeight_; }
    void setEstimatedSectionHeaderHeight(double height) { estimatedSectionHeaderHeight_ = height; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }
    double sectionHeaderTopPadding() const { return sectionHeaderTopPadding_; }
    // Stored only; the layout pass does not read this padding, the separator style,
    // allowsSelection or editing.
    void setSectionHeaderTopPadding(double padding) { sectionHeaderTopPadding_ = padding; }
    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style) { separatorStyle_ = style; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool value) { allowsSelection_ = value; }
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false) { editing_ = editing; }
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    // Only its height is counted above the first section; the layout pass does not frame or add
    // it.
    void setTableHeaderView(std::shared_ptr<View> view) { tableHeaderView_ = std::move(view); }
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view) { tableFooterView_ = std::move(view); }

private:
    // One built row; its height is already resolved from any automatic setting.
    struct Row {
        std::shared_ptr<TableViewCell> cell;
        double height = 0;
    };
    // One built section with its views and resolved heights.
    struct Section {
        std::shared_ptr<View> header;
        std::shared_ptr<View> footer;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<Row> rows;
    };
    // Recycles cells, detaches section views and marks the pass stale.
    void invalidateContent();
    void ensureLoaded() { layoutPass_.ensureLoaded(); }
    // Rebuilds all sections and returns the content size, the width by the total height.
    Size materialise();

    Style style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    std::weak_ptr<TableViewDataSourcePrefetching> prefetchDataSource_;
    // Holds the registered layouts and free cells; invalidateContent fills it, and
    // dequeueReusableCell drains it.
    ReusePool<TableViewCell> cells_;
    // Empty between invalidateContent and the next materialise.
    std::vector<Section> sections_;
    // Calls materialise through the lambda when the content is stale; ensureLoaded goes through
    // here.
    LayoutPass layoutPass_{*this, [this] { return materialise(); }};
    int reloadDataCount_ = 0;
    // Keyed by index path, not by cell, so the selection follows the row across rebuilds and cell
    // reuse.
    std::set<IndexPath> selected_;
    std::optional<IndexPath> lastScrolledTo_;
    // All height settings start automatic and are resolved for each section or row in materialise.
    double rowHeight_ = automaticDimension;
    double estimatedRowHeight_ = automaticDimension;
    double sectionHeaderHeight_ = automaticDimension;
    double estimatedSectionHeaderHeight_ = automaticDimension;
    double sectionFooterHeight_ = automaticDimension;
    double sectionHeaderTopPadding_ = automaticDimension;
    SeparatorStyle separatorStyle_ = SeparatorStyle::singleLine;
    bool allowsSelection_ = true;
    bool editing_ = false;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
};

}  // namespace zidedova::ui
