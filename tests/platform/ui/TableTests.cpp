/*
 * Tests table and collection views through the driver: layout heights and headers, cell reuse
 * across reloadData, taps and deletes a person makes, and the refusals they meet. NoteCell counts
 * how often it is woken and prepared for reuse, and keeps a note that only the data source writes.
 * Notes serves the rows and records selections and deletions. The fixture registers the NoteCell
 * nib and wires the table in SetUp, then unregisters the nib in TearDown because the registry is
 * shared by name. The collection tests register a Tile nib themselves and check flow-layout frames
 * and deferred, reusing layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/UIDriver.h"
#include "zidedova/platform/ui/CollectionView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/TableView.h"

using namespace zidedova;
using namespace zidedova::ui;

namespace {

class NoteCell : public TableViewCell {
public:
    void awakeFromNib() override { ++awakened; }
    void prepareForReuse() override { ++prepared; }
    int awakened = 0;
    int prepared = 0;
    // prepareForReuse does not clear this field, so a reused cell shows whatever the last
    // cellForRowAt wrote until someone writes it again.
    std::string note;  // left by whoever set the cell up last
};

class Notes : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::vector<std::string>> sections;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> deleted;
    // When false, cellForRowAt leaves the note untouched, which exposes stale notes on reused
    // cells.
    bool setUpNotes = true;

    int numberOfSections(TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return static_cast<int>(sections[s].size()); }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& ip) override {
        auto cell = std::static_pointer_cast<NoteCell>(table.dequeueReusableCell("NoteCell", ip));
        if (setUpNotes) cell->note = sections[ip.section][ip.row];
        return cell;
    }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, int s) override {
        // Section 1 returns no header view but still gets a header height of 12 from
        // heightForHeaderInSection.
        if (s == 1) return nullptr;
        auto label = std::make_shared<Label>(Rect(0, 0, 100, 30));
        label->setText("Section " + std::to_string(s));
        return label;
    }
    double heightForHeaderInSection(TableView&, int s) override { return s == 1 ? 12 : 30; }
    // Only row 0 is fixed at 60; every other row falls back to its cell's own height, which the
    // test shows is 44.
    double heightForRowAt(TableView&, const IndexPath& ip) override { return ip.row == 0 ? 60 : automaticDimension; }
    void didSelectRowAt(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    void commitEditingStyle(TableView&, TableViewCell::EditingStyle, const IndexPath& ip) override {
        deleted.push_back(ip);
    }
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        Nib::registerNib("NoteCell", [](const std::shared_ptr<Responder>&) {
            return std::vector<std::shared_ptr<View>>{std::make_shared<NoteCell>()};
        });
        table->setDataSource(notes);
        table->setDelegate(notes);
        table->registerNib(Nib("NoteCell"), "NoteCell");
    }
    // Other tests in this file register the same name, so leaving it registered would leak into
    // them.
    void TearDown() override { Nib::unregisterNib("NoteCell"); }

    std::vector<std::string> shownNotes() {
        std::vector<std::string> out;
        for (auto& c : ui.cells(*table)) out.push_back(std::static_pointer_cast<NoteCell>(c)->note);
        return out;
    }

    test::UIDriver ui;
    std::shared_ptr<Notes> notes = std::make_shared<Notes>();
    std::shared_ptr<TableView> table = std::make_shared<TableView>();
};

}  // namespace

TEST_F(TableTest, LayoutPassMaterialisesEveryRowAndHeader) {
    notes->sections = {{"a", "b"}, {}, {"c"}};
    EXPECT_EQ(shownNotes(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRows(1), 0);
    auto header = std::dynamic_pointer_cast<Label>(table->headerView(2));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), "Section 2");
    EXPECT_FALSE(table->headerView(1));
    EXPECT_EQ(table->headerHeight(1), 12) << "a section without a header view keeps its height";
    EXPECT_EQ(table->rowHeight({0, 0}), 60);
    EXPECT_EQ(table->rowHeight({0, 1}), 44) << "an automatic row takes its cell's own height";
    // Worked out: section 0 is header 30 + row 60 + row 44; section 1 is header 12 with no rows;
    // section 2 is header 30 + row 60; total 236.
    EXPECT_EQ(table->contentSize().height, 30 + 60 + 44 + 12 + 30 + 60);
    // A section past the end yields no cell, and an unregistered identifier yields no cell.
    EXPECT_EQ(table->cellForRow({5, 0}), nullptr);
    EXPECT_EQ(table->dequeueReusableCell("Unregistered"), nullptr);
}

TEST_F(TableTest, ReloadReusesCellsWhichKeepWhatEarlierSetUpLeft) {
    notes->sections = {{"a", "b", "c"}};
    auto first = ui.cells(*table);
    ASSERT_EQ(first.size(), 3u);

    notes->sections = {{"x", "y"}};
    notes->setUpNotes = false;  // a data source that does not set the note again
    table->reloadData();
    auto second = ui.cells(*table);
    ASSERT_EQ(second.size(), 2u);
    // The table's first layout does not count as a reload; only the explicit call does.
    EXPECT_EQ(table->reloadDataCount(), 1);
    for (auto& cell : second) {
        // Both remaining rows got cells from the first three, each woken once and prepared for
        // reuse once.
        EXPECT_NE(std::find(first.begin(), first.end(), cell), first.end()) << "no new cell was made";
        auto note = std::static_pointer_cast<NoteCell>(cell);
        EXPECT_EQ(note->awakened, 1);
        EXPECT_EQ(note->prepared, 1);
    }
    std::vector<std::string> stale;
    for (auto& c : second) stale.push_back(std::static_pointer_cast<NoteCell>(c)->note);
    // Row 0 received the cell that last showed "c" and row 1 the one that showed "b", so the most
    // recently queued cell is handed out first.
    EXPECT_EQ(stale, (std::vector<std::string>{"c", "b"})) << "reused cells keep an earlier row's note";
}

TEST_F(TableTest, PersonSelectsAndDeletesRows) {
    notes->sections = {{"a", "b"}};
    ui.showOnScreen(table);
    EXPECT_ACCEPTED(ui.tapRow(*table, {0, 1}));
    EXPECT_EQ(notes->selected, (std::vector<IndexPath>{IndexPath{0, 1}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    // Notes only records the deletion and leaves sections as they were, so row {0, 0} still exists
    // for the taps below.
    EXPECT_ACCEPTED(ui.deleteRow(*table, {0, 0}));
    EXPECT_EQ(notes->deleted, (std::vector<IndexPath>{IndexPath{0, 0}}));
    EXPECT_REFUSED_BECAUSE(ui.tapRow(*table, {0, 7}), "no row 7");
    table->setAllowsSelection(false);
    // With selection turned off, a tap on a valid row is refused.
    EXPECT_REFUSED(ui.tapRow(*table, {0, 0}));
    table->setAllowsSelection(true);
    table->setHidden(true);
    EXPECT_REFUSED_BECAUSE(ui.deleteRow(*table, {0, 0}), "inside a hidden view");
}

TEST_F(TableTest, ReloadOnScreenLaysOutOnTheNextTurnOfTheQueue) {
    auto screen = std::make_shared<ViewController>();
    screen->view()->addSubview(table);
    notes->sections = {{"a"}};
    ui.show(screen);
    EXPECT_EQ(table->visibleCells().size(), 1u);
    notes->sections = {{"a", "b"}};
    // Because the table is on screen, reloadData does not lay out straight away; the layout
    // happens on the next turn of the queue, which drain runs.
    table->reloadData();
    ui.drain();
    EXPECT_EQ(table->numberOfRows(0), 2) << "laid out by the queue, not by the read";
}

namespace {
class Tile : public CollectionViewCell {};
class Tiles : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int count = 0;
    std::vector<IndexPath> selected;
    int numberOfItemsInSection(CollectionView&, int) override { return count; }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& c, const IndexPath& ip) override {
        return c.dequeueReusableCell("Tile", ip);
    }
    void didSelectItemAt(CollectionView&, const IndexPath& ip) override { selected.push_back(ip); }
};
}  // namespace

TEST(Collection, FlowLayoutPlacesItemsInRowsAndSizesTheContent) {
    test::UIDriver ui;
    Nib::registerNib("Tile", [](const std::shared_ptr<Responder>&) {
        return std::vector<std::shared_ptr<View>>{std::make_shared<Tile>()};
    });
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->itemSize = {180, 120};
    // The expected frames show left and right insets of 10 and a top inset of 1. In a width of
    // 390, two items of 180 fit with a gap of 10, so item 1 sits at x = 10 + 180 + 10 = 200, and
    // item 2 wraps to y = 1 + 120 + 10 = 131.
    layout->sectionInset = {1, 10, 0, 10};
    auto collection = std::make_shared<CollectionView>(Rect(0, 0, 390, 500), layout);
    auto tiles = std::make_shared<Tiles>();
    collection->setDataSource(tiles);
    collection->setDelegate(tiles);
    collection->registerNib(Nib("Tile"), "Tile");
    // The count is read when layoutIfNeeded runs, so setting it after wiring the data source is
    // enough.
    tiles->count = 3;

    collection->layoutIfNeeded();
    ASSERT_EQ(collection->visibleCells().size(), 3u);
    EXPECT_EQ(collection->cellForItem({0, 1})->frame(), Rect(200, 1, 180, 120));
    EXPECT_EQ(collection->cellForItem({0, 2})->frame(), Rect(10, 131, 180, 120));
    EXPECT_EQ(collection->contentSize().height, 1 + 120 + 10 + 120);
    ui.showOnScreen(collection);
    EXPECT_ACCEPTED(ui.tapItem(*collection, {0, 2}));
    EXPECT_EQ(tiles->selected, (std::vector<IndexPath>{IndexPath{0, 2}}));

    tiles->count = 0;
    collection->reloadData();
    // Off screen, reloadData takes effect at once, so the empty count can be read straight away.
    EXPECT_EQ(collection->numberOfItems(0), 0);
    Nib::unregisterNib("Tile");
}

TEST(Collection, ReloadOnScreenReusesCellsOnTheNextTurnOfTheQueue) {
    test::UIDriver ui;
    Nib::registerNib("Tile", [](const std::shared_ptr<Responder>&) {
        return std::vector<std::shared_ptr<View>>{std::make_shared<Tile>()};
    });
    auto collection = std::make_shared<CollectionView>();
    auto tiles = std::make_shared<Tiles>();
    collection->setDataSource(tiles);
    collection->registerNib(Nib("Tile"), "Tile");
    tiles->count = 2;
    auto screen = std::make_shared<ViewController>();
    screen->view()->addSubview(collection);
    ui.show(screen);
    auto first = collection->visibleCells();
    ASSERT_EQ(first.size(), 2u);
    // With the default layout, two tiles fill one line of height 50.
    EXPECT_EQ(collection->contentSize().height, 50);

    tiles->count = 7;  // six tiles fit on a line
    collection->reloadData();
    // Still one line: the reload of an on-screen collection waits for the queue.
    EXPECT_EQ(collection->contentSize().height, 50);
    ui.drain();
    EXPECT_EQ(collection->contentSize().height, 50 + 10 + 50) << "laid out by the queue, not by a read";
    auto shown = collection->visibleCells();
    ASSERT_EQ(shown.size(), 7u);
    for (auto& cell : shown) {
        bool reused = std::find(first.begin(), first.end(), cell) != first.end();
        // The two original cells were each reused once; the five extra ones are new and have never
        // been reused.
        EXPECT_EQ(cell->reuseCount(), reused ? 1 : 0);
    }
    for (auto& cell : first)
        EXPECT_NE(std::find(shown.begin(), shown.end(), cell), shown.end()) << "both cells came back";
    EXPECT_EQ(collection->dequeueReusableCell("Unregistered", {0, 0}), nullptr);
    Nib::unregisterNib("Tile");
}
