/*
 * Checks that the kit's table cells, section header and styling helpers show their view models as
 * expected. Each CellTest builds a table whose RowsDataSource dequeues the cell named by each
 * row's cellIdentifier. It hands the row to the cell's setup when the cell is CellConfigurable and
 * lays the cell out, so a cell read back through cellForRow is already configured.
 * SectionHeaderTest loads ChoosePaymentMethodHeader from its nib and resets the shared theme after
 * each test, because one case installs a ThemeStyle. The last two tests call the layer helpers and
 * SelfSizingCollectionView directly, without the fixture.
 */
#include <gtest/gtest.h>

#include "tests/ui-kit/UIKitFixture.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/ChoosePaymentMethodHeader.h"
#include "zidedova/ui-kit/DesignableView.h"
#include "zidedova/ui-kit/IntrinsicTableView.h"
#include "zidedova/ui-kit/RoundedCornerCell.h"
#include "zidedova/ui-kit/SectionViewModel.h"
#include "zidedova/ui-kit/SelfSizingCollectionView.h"
#include "zidedova/ui-kit/TextInputTableViewCell.h"
#include "zidedova/ui-kit/TextOnlyTableViewCell.h"
#include "zidedova/ui-kit/ThemeManager.h"
#include "zidedova/ui-kit/ThemeStyle.h"
#include "zidedova/ui-kit/ViewStyling.h"

namespace zidedova {
namespace {

// A table drawn from rows by the kit's convention: each row names its cell.
class RowsDataSource : public ui::TableViewDataSource {
public:
    // Rows shown in section 0. Tests assign this vector and then call reloadData, so the table
    // asks again for the row count and the cells.
    std::vector<std::shared_ptr<RowViewModel>> rows;

    // The section index is ignored, so every section would report the same rows. The tests only
    // use section 0.
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows.size()); }
    // The cell is dequeued by the row's own identifier, so each row's cellIdentifier must match a
    // name registered with registerNib in SetUp.
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override {
        const auto& row = rows[indexPath.row];
        auto cell = table.dequeueReusableCell(row->cellIdentifier(), indexPath);
        // A cell that is not CellConfigurable comes back unconfigured. setup receives the same
        // shared row the test holds, which is how the edit test sees the cell's write-back in its
        // own pointer.
        if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) configurable->setup(row);
        // The cell is laid out before it is returned, so tests that read frames and layer values
        // see them after layout.
        cell->layoutIfNeeded();
        return cell;
    }
};

// Each test gets a table with the three cell nibs registered, attached to the fixture's root view
// so that cellForRow finds live cells.
class CellTest : public test::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        table = ui::make<ui::TableView>();
        // Each nib is registered under its own name, the same string the matching cell and view
        // model return as cellIdentifier, as RowsAndCellsShareOneName checks.
        for (const char* name : {"TextOnlyTableViewCell", "TextInputTableViewCell", "RoundedCornerCell"}) {
            table->registerNib(ui::Nib(name), name);
        }
        dataSource = std::make_shared<RowsDataSource>();
        table->setDataSource(dataSource);
        root->view()->addSubview(table);
    }

    // Returns the cell at the given row of section 0, cast to Cell. The result is null when there
    // is no such cell or it is of another type, so callers use it only for rows whose type they
    // know.
    template <class Cell>
    std::shared_ptr<Cell> cell(int row) {
        return std::dynamic_pointer_cast<Cell>(table->cellForRow(ui::IndexPath{0, row}));
    }

    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<RowsDataSource> dataSource;
};

// The view models are built with empty or absent arguments because only their cellIdentifier is
// compared with the cell's static one. A mismatch would make dequeueReusableCell look up the wrong
// nib.
TEST_F(CellTest, RowsAndCellsShareOneName) {
    EXPECT_EQ(TextOnlyCellViewModel(std::nullopt, {}, std::nullopt, ui::TextAlignment::left).cellIdentifier(),
              TextOnlyTableViewCell::cellIdentifier());
    EXPECT_EQ(TextInputCellViewModel({}, {}, {}, {}, {}, {}, {}).cellIdentifier(),
              TextInputTableViewCell::cellIdentifier());
    EXPECT_EQ(RoundedCornerCellViewModel(ui::Color::white()).cellIdentifier(), RoundedCornerCell::cellIdentifier());
}

// Row 0 has only plain text and right alignment. Row 1 has both a plain title and an attributed
// one, and its label is expected to show the attributed text, so it reads Total rather than
// ignored.
TEST_F(CellTest, TextOnlyShowsTheAttributedTitleOverThePlainOne) {
    ui::TextAttributes red;
    red.foregroundColor = ui::Color::rgb255(255, 0, 0);
    ui::AttributedString attributed{"Total", red};
    auto plain = std::make_shared<TextOnlyCellViewModel>(std::string("Fees"), ui::Color::black(), std::nullopt,
                                                         ui::TextAlignment::right);
    auto both = std::make_shared<TextOnlyCellViewModel>(std::string("ignored"), ui::Color::black(), attributed,
                                                        ui::TextAlignment::left);
    dataSource->rows = {plain, both};
    table->reloadData();
    auto first = cell<TextOnlyTableViewCell>(0)->titleLabel.lock();
    EXPECT_EQ(first->text(), "Fees");
    EXPECT_EQ(first->textAlignment(), ui::TextAlignment::right);
    auto second = cell<TextOnlyTableViewCell>(1)->titleLabel.lock();
    EXPECT_EQ(second->attributedText(), attributed);
    EXPECT_EQ(second->text(), "Total");
}

// The fifth argument marks the title as required: Name becomes Name*, and a required row with no
// title shows just *. The last argument controls the done button: absent leaves it shown (alpha 1)
// and false hides it (alpha 0).
TEST_F(CellTest, TextInputShowsRequiredMarkKeyboardAndRightButton) {
    auto required = std::make_shared<TextInputCellViewModel>(std::string("Name"), std::string("Omar"), std::any(),
                                                             ui::KeyboardType::phonePad, true, false, std::nullopt);
    auto untitled = std::make_shared<TextInputCellViewModel>(std::nullopt, std::nullopt, std::any(), std::nullopt, true,
                                                             false, false);
    auto optional = std::make_shared<TextInputCellViewModel>(std::string("Floor"), std::nullopt, std::any(),
                                                             std::nullopt, std::nullopt, std::nullopt, true);
    dataSource->rows = {required, untitled, optional};
    table->reloadData();

    auto first = cell<TextInputTableViewCell>(0);
    EXPECT_EQ(first->titleLabel.lock()->text(), "Name*");
    EXPECT_EQ(first->inputTextField.lock()->text(), "Omar");
    EXPECT_EQ(first->inputTextField.lock()->keyboardType(), ui::KeyboardType::phonePad);
    EXPECT_EQ(first->doneButton.lock()->alpha(), 1.0);  // absent shows the button
    auto field = first->inputTextField.lock();
    // The rounded field (radius 15, border 0.5) and its 20-point-wide left view come from the
    // cell, since no row argument sets them.
    EXPECT_EQ(field->layer().cornerRadius, 15.0);
    EXPECT_EQ(field->layer().borderWidth, 0.5);
    EXPECT_EQ(field->leftView()->frame().width(), 20);

    auto second = cell<TextInputTableViewCell>(1);
    EXPECT_EQ(second->titleLabel.lock()->text(), "*");
    EXPECT_EQ(second->doneButton.lock()->alpha(), 0.0);
    // An absent keyboard type falls back to the default keyboard.
    EXPECT_EQ(second->inputTextField.lock()->keyboardType(), ui::KeyboardType::defaultType);

    auto third = cell<TextInputTableViewCell>(2);
    EXPECT_EQ(third->titleLabel.lock()->text(), "Floor");
}

// The sixth argument marks a picker row. Tapping City calls didSelectPicker instead of starting
// editing. Street has the flag false, so its tap starts editing and leaves pickers at 1, even
// though it also has a picker callback.
TEST_F(CellTest, TextInputWritesEditsBackAndPickerFieldsOpenTheirPicker) {
    int pickers = 0;
    int buttons = 0;
    auto picker = std::make_shared<TextInputCellViewModel>(std::string("City"), std::nullopt, std::any(), std::nullopt,
                                                           std::nullopt, true, true);
    picker->didSelectPicker = [&] { ++pickers; };
    auto plain = std::make_shared<TextInputCellViewModel>(std::string("Street"), std::string("Old"), std::any(),
                                                          std::nullopt, std::nullopt, false, true);
    plain->didSelectPicker = [&] { ++pickers; };
    plain->didSelectRightButton = [&] { ++buttons; };
    dataSource->rows = {picker, plain};
    table->reloadData();

    auto pickerField = cell<TextInputTableViewCell>(0)->inputTextField.lock();
    EXPECT_ACCEPTED(ui.tap(pickerField));
    EXPECT_FALSE(pickerField->isEditing());  // no keyboard
    EXPECT_EQ(pickers, 1);

    auto plainField = ui.find<ui::TextField>("Street");  // by its title above it
    EXPECT_ACCEPTED(ui.tap(plainField));
    EXPECT_TRUE(plainField->isEditing());
    EXPECT_EQ(pickers, 1);
    EXPECT_ACCEPTED(ui.replaceText(plainField, ""));
    // Ending editing is what stores the field's text in the row's inputValue, which is checked
    // next.
    ui.endEditing(table);
    EXPECT_EQ(plain->inputValue, "");  // the emptied field stores empty text, not nothing

    // Street's last argument is true, so its done button is shown and a tap on it calls
    // didSelectRightButton once.
    EXPECT_ACCEPTED(ui.tap(cell<TextInputTableViewCell>(1)->doneButton.lock()));
    EXPECT_EQ(buttons, 1);
}

// The row's colour fills the content view. The cell's own layer uses radius 15, masks only the top
// two corners and clips to them.
TEST_F(CellTest, RoundedCornerRowRoundsOnlyTheTopCorners) {
    dataSource->rows = {std::make_shared<RoundedCornerCellViewModel>(ui::Color::rgb255(249, 249, 249))};
    table->reloadData();
    auto rounded = cell<RoundedCornerCell>(0);
    EXPECT_EQ(rounded->contentView()->backgroundColor(), ui::Color::rgb255(249, 249, 249));
    EXPECT_EQ(rounded->layer().cornerRadius, 15.0);
    EXPECT_EQ(rounded->layer().maskedCorners, ui::RectCorner::topLeft | ui::RectCorner::topRight);
    EXPECT_TRUE(rounded->clipsToBounds());
}

// A text cell is handed a row of another type through setup. Its title and stored viewModel stay
// those of the first row, so a mismatched setup leaves the cell unchanged.
TEST_F(CellTest, ACellIgnoresARowOfAnotherType) {
    auto text = std::make_shared<TextOnlyCellViewModel>(std::string("Keep"), ui::Color::black(), std::nullopt,
                                                        ui::TextAlignment::left);
    dataSource->rows = {text};
    table->reloadData();
    auto shown = cell<TextOnlyTableViewCell>(0);
    shown->setup(std::make_shared<RoundedCornerCellViewModel>(ui::Color::white()));
    EXPECT_EQ(shown->titleLabel.lock()->text(), "Keep");
    EXPECT_EQ(shown->viewModel, text);
}

// With a 44-point row height and two rows, the intrinsic height after reloadData is 2 × 44 = 88,
// although the frame starts 10 points tall. Reloading must also invalidate the intrinsic size so
// that layout asks for it again.
TEST_F(CellTest, AnIntrinsicTableGrowsToItsRowsAfterReloading) {
    auto intrinsic = ui::make<IntrinsicTableView>(ui::Rect(0, 0, 390, 10));
    intrinsic->registerNib(ui::Nib("RoundedCornerCell"), "RoundedCornerCell");
    intrinsic->setRowHeight(44);
    intrinsic->setDataSource(dataSource);
    root->view()->addSubview(intrinsic);
    dataSource->rows = {std::make_shared<RoundedCornerCellViewModel>(ui::Color::white()),
                        std::make_shared<RoundedCornerCellViewModel>(ui::Color::white())};
    // The count is read just before reloadData, so only invalidations caused by the reload are
    // compared.
    const int before = intrinsic->invalidateIntrinsicContentSizeCount();
    intrinsic->reloadData();
    EXPECT_GT(intrinsic->invalidateIntrinsicContentSizeCount(), before);
    EXPECT_EQ(intrinsic->intrinsicContentSize().height, 88);
}

class SectionHeaderTest : public test::UIKitFixture {
protected:
    // The theme lives in a shared singleton, so clearing it here keeps the ThemeStyle set in one
    // test from changing header colours in later tests.
    void TearDown() override {
        ThemeManager::shared().themeStyle.reset();
        UIKitFixture::TearDown();
    }
};

// Each case builds a section with no rows. The dimmed flag is passed only when the case has one,
// so the third case uses the constructor's default, and its expected alpha of 1.0 shows that
// default is undimmed. A dimmed section gives the base view alpha 0.2, and an absent model gives
// the label no text.
TEST_F(SectionHeaderTest, ShowsTheTitleAndDimsForADimmedSection) {
    struct Case {
        std::optional<SectionModel> model;
        std::optional<bool> dimmed;
        std::optional<std::string> text;
        double alpha;
    } cases[] = {
        {SectionModel{std::string("Choose payment method"), {}, {}, {}}, true, std::string("Choose payment method"),
         0.2},
        {SectionModel{std::string("Cart"), {}, {}, {}}, false, std::string("Cart"), 1.0},
        {std::nullopt, std::nullopt, std::nullopt, 1.0},
    };
    for (const auto& c : cases) {
        auto section = c.dimmed
                           ? std::make_shared<SectionViewModel>(std::vector<std::shared_ptr<RowViewModel>>{}, true, 40,
                                                                c.model, SectionType::textOnly, nullptr, *c.dimmed)
                           : std::make_shared<SectionViewModel>(std::vector<std::shared_ptr<RowViewModel>>{}, true, 40,
                                                                c.model, SectionType::textOnly, nullptr);
        auto header = ChoosePaymentMethodHeader::loadFromNib(section);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->labelHeader.lock()->text(), c.text);
        EXPECT_EQ(header->baseView.lock()->alpha(), c.alpha);
        // Without a theme style the header's base view is white and its label text is black.
        EXPECT_EQ(header->baseView.lock()->backgroundColor(), ui::Color::white());
        EXPECT_EQ(header->labelHeader.lock()->textColor(), ui::Color::black());
    }
    // A theme with only one colour set changes the header label's text colour, and a header loaded
    // with a null section picks it up too.
    ThemeManager::shared().themeStyle = std::make_shared<ThemeStyle>(
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        ui::Color::rgb255(1, 2, 3), std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(ChoosePaymentMethodHeader::loadFromNib(nullptr)->labelHeader.lock()->textColor(),
              ui::Color::rgb255(1, 2, 3));
}

TEST_F(SectionHeaderTest, AMissingLayoutGivesNoHeader) {
    // With the layout unregistered, loadFromNib returns null instead of a header.
    ui::Nib::unregisterNib("ChoosePaymentMethodHeader");
    EXPECT_FALSE(ChoosePaymentMethodHeader::loadFromNib(nullptr));
}

TEST(ViewStyling, LayerHelpers) {
    DesignableView view(ui::Rect(0, 0, 100, 50));
    // A DesignableView starts without a border colour, and setBorderColor makes it readable back.
    EXPECT_FALSE(view.borderColor());
    view.setBorderColor(ui::Color::rgb255(1, 2, 3));
    EXPECT_EQ(view.borderColor(), ui::Color::rgb255(1, 2, 3));

    // roundCorners installs a mask whose path covers the whole 100×50 bounds but rounds only the
    // corners passed in, so bottomLeft is not among them.
    roundCorners(view, ui::RectCorner::topLeft | ui::RectCorner::topRight, 12);
    ASSERT_TRUE(view.layer().mask && view.layer().mask->path);
    EXPECT_EQ(view.layer().mask->path->rect, ui::Rect(0, 0, 100, 50));
    EXPECT_FALSE(ui::contains(view.layer().mask->path->corners, ui::RectCorner::bottomLeft));

    // The sixth argument 5 gives shadowRadius 2.5, half of it. The last argument 4 grows the
    // shadow path by 4 on every side of the 100×50 bounds, giving (-4, -4, 108, 58). A last
    // argument of 0 leaves no shadow path.
    applyShadow(view.layer(), ui::Color::black(), 0.1f, 0, 2, 5, 4);
    EXPECT_EQ(view.layer().shadowRadius, 2.5);
    EXPECT_EQ(view.layer().shadowPath, ui::Rect(-4, -4, 108, 58));
    applyShadow(view.layer(), ui::Color::black(), 0.1f, 0, 2, 5, 0);
    EXPECT_FALSE(view.layer().shadowPath);
}

// Invalidation follows the height only. Changing the width from 100 to 300 at height 40 adds none,
// while changing the height from 40 to 80 adds exactly one. The intrinsic size then reports no
// intrinsic width and the content height.
TEST(ViewStyling, SelfSizingCollectionInvalidatesOnlyWhenItsHeightChanges) {
    SelfSizingCollectionView collection;
    collection.setContentSize({100, 40});
    const int afterFirst = collection.invalidateIntrinsicContentSizeCount();
    collection.setContentSize({300, 40});
    EXPECT_EQ(collection.invalidateIntrinsicContentSizeCount(), afterFirst);
    collection.setContentSize({300, 80});
    EXPECT_EQ(collection.invalidateIntrinsicContentSizeCount(), afterFirst + 1);
    auto intrinsic = collection.intrinsicContentSize();  // lays the collection out first
    EXPECT_EQ(intrinsic.width, ui::View::noIntrinsicMetric);
    EXPECT_EQ(intrinsic.height, collection.contentSize().height);
}

}  // namespace
}  // namespace zidedova
