/*
 * Declares the cell, the flow-layout values, the data-source and delegate interfaces, and the
 * collection view itself. The view holds its data source and delegate weakly and owns a reuse pool
 * of cells. It builds its sections through a LayoutPass whose loader is materialise: queries load
 * it on demand, and reloadData marks it stale. A delegate answer of nothing falls back to the
 * layout's own value.
 */
#pragma once
// A headless collection with a flow layout: the same reuse and layout-pass
// rules as TableView, per item.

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

namespace zidedova::ui {

class CollectionView;

class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(Rect frame = Rect(0, 0, 50, 50)) : View(frame) {}
    // Not const, because the first call creates the content view and adds it as a subview.
    const std::shared_ptr<View>& contentView();
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::optional<std::string> id) { reuseIdentifier_ = std::move(id); }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    virtual void prepareForReuse() {}
    int reuseCount() const { return reuseCount_; }

private:
    // Lets the reuse pool reach the cell's private fields directly.
    template <class>
    friend class ReusePool;
    std::shared_ptr<View> contentView_;
    std::optional<std::string> reuseIdentifier_;
    bool selected_ = false;
    int reuseCount_ = 0;
};

struct CollectionViewFlowLayout {
    enum class ScrollDirection { vertical, horizontal };
    Size itemSize{50, 50};
    // materialise reads itemSize, sectionInset, both spacings and scrollDirection; it does not
    // read this field or headerReferenceSize.
    Size estimatedItemSize{0, 0};
    EdgeInsets sectionInset;
    // The gap between lines, added along the scroll direction whenever an item wraps.
    double minimumLineSpacing = 10;
    // Items on a line are placed exactly this far apart; leftover space is not shared out between
    // them.
    double minimumInteritemSpacing = 10;
    ScrollDirection scrollDirection = ScrollDirection::vertical;
    Size headerReferenceSize{0, 0};
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    // Defaults to a single section.
    virtual int numberOfSections(CollectionView& collection) { return 1; }
    virtual int numberOfItemsInSection(CollectionView& collection, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& collection,
                                                              const IndexPath& indexPath) = 0;
};

class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;
    virtual void didSelectItemAt(CollectionView& collection, const IndexPath& indexPath) {}
    virtual void didDeselectItemAt(CollectionView& collection, const IndexPath& indexPath) {}
    virtual void willDisplay(CollectionView& collection, CollectionViewCell& cell, const IndexPath& indexPath) {}
    // Flow-layout answers; nothing means the layout's own value.
    virtual std::optional<Size> sizeForItemAt(CollectionView& collection, const IndexPath& indexPath) {
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> insetForSectionAt(CollectionView& collection, int section) {
        return std::nullopt;
    }
};

class CollectionView : public ScrollView {
public:
    // A null layout passed here is replaced with a default one in the constructor.
    explicit CollectionView(Rect frame = Rect(0, 0, 390, 300), std::shared_ptr<CollectionViewFlowLayout> layout =
                                                                   std::make_shared<CollectionViewFlowLayout>());

    // Held weakly, so the caller must keep the data source alive; once it has expired, the
    // collection builds with no sections.
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);

    void registerNib(const Nib& nib, const std::string& identifier) { cells_.registerNib(nib, identifier); }
    bool isRegistered(const std::string& identifier) const { return cells_.isRegistered(identifier); }
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);

    // Counts the call, recycles the cells and marks the layout stale; nothing is rebuilt until the
    // next query or layout.
    virtual void reloadData();
    int reloadDataCount() const { return reloadDataCount_; }
    // Runs materialise only when the pass is stale.
    void layoutSubviews() override;

    // These queries may run the data source through the lazy layout pass, which is why they are
    // not const.
    int numberOfSections();
    int numberOfItems(int section);
    std::shared_ptr<CollectionViewCell> cellForItem(const IndexPath& indexPath);
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::optional<IndexPath> indexPath(const CollectionViewCell& cell);

    void selectItem(std::optional<IndexPath> indexPath, bool animated = false);
    void deselectItem(const IndexPath& indexPath, bool animated = false);
    // Kept across reloads, so it may hold paths beyond the current item count.
    const std::set<IndexPath>& indexPathsForSelectedItems() const { return selected_; }

private:
    void invalidateContent();
    void ensureLoaded() { layoutPass_.ensureLoaded(); }
    Size materialise();

    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::shared_ptr<CollectionViewFlowLayout> layout_;
    ReusePool<CollectionViewCell> cells_;
    // One vector per section; slot i holds item i's cell, or nullptr when the data source gave
    // none.
    std::vector<std::vector<std::shared_ptr<CollectionViewCell>>> sections_;
    std::set<IndexPath> selected_;
    // Declared after the members that materialise reads, so they already exist when the pass is
    // built; its loader calls back into this view.
    LayoutPass layoutPass_{*this, [this] { return materialise(); }};
    int reloadDataCount_ = 0;
};

}  // namespace zidedova::ui
