// What the driver reads out and finds is what a person reads and touches: a
// button that shows only a picture by the name a screen reader speaks, and no
// row or heading where there is nothing to read.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/UIDriver.h"
#include "zidedova/platform/ui/ActivityIndicatorView.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/platform/ui/driver/ScreenText.h"

using namespace zidedova;
using namespace zidedova::ui;

namespace {

// Sections of rows, each row a text (empty: a spacer) or a spinner.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    struct Row {
        std::string text;
        bool spinning = false;
    };
    struct Section {
        std::optional<std::string> header;  // a header view with this text; none when absent
        std::vector<Row> rows;
    };
    std::vector<Section> sections;

    int numberOfSections(TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return static_cast<int>(sections[s].rows.size()); }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView&, const IndexPath& ip) override {
        const auto& row = sections[ip.section].rows[ip.row];
        auto cell = make<TableViewCell>();
        auto label = make<Label>();
        label->setText(row.text);
        cell->contentView()->addSubview(label);
        auto spinner = std::make_shared<ActivityIndicatorView>();
        cell->contentView()->addSubview(spinner);
        if (row.spinning) {
            spinner->startAnimating();
        } else {
            spinner->stopAnimating();
        }
        return cell;
    }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, int s) override {
        if (!sections[s].header) return nullptr;
        auto label = make<Label>(Rect(0, 0, 100, 30));
        label->setText(*sections[s].header);
        return label;
    }
    double heightForHeaderInSection(TableView&, int) override { return 30; }
};

class Panel : public ViewController {
public:
    std::shared_ptr<Button> close = make<Button>();
    std::shared_ptr<Button> star = make<Button>();
    std::shared_ptr<TableView> table = make<TableView>();
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    int closed = 0;

    void viewDidLoad() override {
        close->setImage(Image::named("cross"), ControlState::normal);
        close->setAccessibilityLabel("Close");
        star->setImage(Image::named("star"), ControlState::normal);
        close->addAction(ControlEvent::touchUpInside, [this](Control&) { ++closed; });
        table->setFrame(Rect(0, 60, 320, 200));
        table->setDataSource(rows);
        table->setDelegate(rows);
        for (auto& v : std::vector<std::shared_ptr<View>>{close, star, table}) view()->addSubview(v);
    }
};

}  // namespace

TEST(ScreenReading, APictureButtonIsReadAndFoundByItsSpokenName) {
    test::UIDriver ui;
    auto panel = std::make_shared<Panel>();
    ui.show(panel);

    EXPECT_EQ(ui.screenText(),
              "Screen\n"
              "  [Close]\n"
              "  [image star]\n"  // nobody named it: what it shows, so the gap is plain to see
              "  Table\n");
    EXPECT_EQ(ui.find<Button>("Close"), panel->close);
    EXPECT_EQ(accessibleName(*panel->close), "Close");
    EXPECT_EQ(controlName(*panel->close), "Close");
    EXPECT_ACCEPTED(ui.tap("Close"));
    EXPECT_EQ(panel->closed, 1);
    // A named button answers to its name, not to its picture's file.
    EXPECT_THROW(ui.find<Button>("cross"), DriverError);
    EXPECT_EQ(ui.find<Button>("star"), panel->star);

    // A title is what a person reads; the spoken name stands in only for a missing one.
    panel->close->setTitle("Done", ControlState::normal);
    EXPECT_NE(ui.screenText().find("  [Done]\n"), std::string::npos) << ui.screenText();
    EXPECT_EQ(ui.screenText().find("[Close]"), std::string::npos) << ui.screenText();
}

TEST(ScreenReading, RowsAndHeadingsWithNothingToReadAreNotShownAsSuch) {
    test::UIDriver ui;
    auto panel = std::make_shared<Panel>();
    panel->rows->sections = {
        {"Saved cards", {{"Visa"}, {""}}},  // a spacer after the card
        {"", {{""}}},                       // an empty heading over a spacer: nothing at all
        {std::nullopt, {{"", true}}},       // a row still loading
        {std::nullopt, {{"Pay the \nfull\namount"}, {"Total"}}},
    };
    ui.show(panel);
    EXPECT_EQ(ui.screenText(),
              "Screen\n"
              "  [Close]\n"
              "  [image star]\n"
              "  Table\n"
              "    Section 1: Saved cards\n"
              "      - Visa\n"
              "    Section 2\n"
              "      - (loading)\n"
              "    Section 3\n"
              "      - Pay the full amount\n"  // a text on several lines reads as one
              "      - Total\n");

    // A heading with text over empty rows stays: there is something to read.
    panel->rows->sections = {{"Offers", {{""}}}, {std::nullopt, {{"Total"}}}};
    panel->table->reloadData();
    ui.settle();
    EXPECT_EQ(ui.screenText(),
              "Screen\n"
              "  [Close]\n"
              "  [image star]\n"
              "  Table\n"
              "    Section 1: Offers\n"
              "    Section 2\n"
              "      - Total\n");
}
