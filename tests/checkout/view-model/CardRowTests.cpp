// The typed-card row as a person types into it: each keystroke goes through the
// cell's text-field delegate, the number is regrouped afterwards.

#include <gtest/gtest.h>

#include "tests/support/UIDriver.h"
#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/checkout/payment-details/CreditCardTableViewCell.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/ViewController.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// A screen whose table shows one card row, as the checkout registers and fills it.
class CardRowScreen : public ui::ViewController, public ui::TableViewDataSource {
public:
    std::shared_ptr<CreditCardTableCellViewModel> row =
        std::make_shared<CreditCardTableCellViewModel>(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    std::shared_ptr<ui::TableView> table;

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        table = ui::make<ui::TableView>(ui::Rect(0, 0, 390, 600));
        table->registerNib(ui::Nib("CreditCardTableViewCell"), "CreditCardTableViewCell");
        table->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
        view()->addSubview(table);
        table->reloadData();
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& t, const ui::IndexPath& indexPath) override {
        auto cell = t.dequeueReusableCell(row->cellIdentifier(), indexPath);
        if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) configurable->setup(row);
        return cell;
    }
};

class CardRow : public ::testing::Test {
protected:
    void SetUp() override {
        registerCheckoutScenes();
        screen = std::make_shared<CardRowScreen>();
        driver.show(screen);
        driver.drain();
        cell = std::dynamic_pointer_cast<CreditCardTableViewCell>(screen->table->cellForRow(ui::IndexPath{0, 0}));
        ASSERT_TRUE(cell);
        // The fields as a person finds them: by what they show when empty.
        number = driver.find<ui::TextField>("Card number");
        expiry = driver.find<ui::TextField>("MM/YY");
        cvv = driver.find<ui::TextField>("CVV");
        EXPECT_EQ(number, cell->cardNumberTextField.lock());
    }
    void TearDown() override {
        std::weak_ptr<CreditCardTableViewCell> weakCell = cell;
        std::weak_ptr<CardRowScreen> weakScreen = screen;
        cell.reset();
        number.reset();
        expiry.reset();
        cvv.reset();
        screen.reset();
        driver.window()->setRootViewController(nullptr);
        driver.drain();
        EXPECT_TRUE(weakScreen.expired());
        EXPECT_TRUE(weakCell.expired());
    }

    // Selects everything and deletes it.
    void clear(const std::shared_ptr<ui::TextField>& field) {
        EXPECT_ACCEPTED(driver.select(field, 0, ui::utf16Length(field->textOrEmpty())));
        EXPECT_ACCEPTED(driver.deleteBackward(field));
        EXPECT_EQ(field->textOrEmpty(), "");
    }

    int64_t caret(const std::shared_ptr<ui::TextField>& field) {
        auto range = field->selectedTextRange();
        return range ? range->start : -1;
    }

    UIDriver driver;
    std::shared_ptr<CardRowScreen> screen;
    std::shared_ptr<CreditCardTableViewCell> cell;
    std::shared_ptr<ui::TextField> number, expiry, cvv;
};

TEST_F(CardRow, NumberIsGroupedByFourUpToSixteenDigits) {
    EXPECT_ACCEPTED(driver.type(number, "4111111111111234"));
    EXPECT_EQ(number->text(), "4111 1111 1111 1234");
    EXPECT_EQ(caret(number), 19);
    // A 17th digit is rolled back with the caret where it was.
    EXPECT_ACCEPTED(driver.type(number, "5"));
    EXPECT_EQ(number->text(), "4111 1111 1111 1234");
    EXPECT_EQ(caret(number), 19);
    // Anything but digits is refused.
    EXPECT_EQ(driver.type(number, "a -").changes(), 0);
    driver.endEditing(screen->view());
    EXPECT_EQ(screen->row->cardNumber, "4111 1111 1111 1234");
}

TEST_F(CardRow, TypingInsideTheNumberKeepsTheCaretAfterTheDigit) {
    struct Case {
        const char* label;
        std::string start;
        int64_t at;
        std::string typed;
        std::string text;
        int64_t caret;
    };
    const Case cases[] = {
        {"inside a group", "4111 1111", 2, "5", "4151 1111 1", 3},
        {"before a space that moves", "1234 5678", 4, "9", "1234 9567 8", 6},
        {"after a space", "1234 5678", 5, "9", "1234 9567 8", 6},
        {"at the start", "1234", 0, "9", "9123 4", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        clear(number);
        driver.type(number, c.start);  // spaces are refused, digits regrouped
        EXPECT_ACCEPTED(driver.select(number, c.at));
        EXPECT_ACCEPTED(driver.type(number, c.typed));
        EXPECT_EQ(number->text(), c.text);
        EXPECT_EQ(caret(number), c.caret);
    }
}

TEST_F(CardRow, PastingAndDeletingInTheNumber) {
    // A dash is no digit: refused, in words. The blanks of a number's groups
    // are the field's own: the number goes in as its digits.
    EXPECT_EQ(driver.paste(number, "4111-1111").changes(), 0);
    EXPECT_EQ(driver.lastToast(), "Only digits can be typed here.");
    EXPECT_FALSE(number->text().value_or("").size());
    EXPECT_ACCEPTED(driver.paste(number, "4111 1111"));
    EXPECT_EQ(number->text(), "4111 1111");
    // A paste that would make 17 digits leaves the number as it was.
    EXPECT_ACCEPTED(driver.paste(number, "123456789"));
    EXPECT_EQ(number->text(), "4111 1111");
    EXPECT_EQ(caret(number), 9);
    EXPECT_ACCEPTED(driver.paste(number, "1"));
    EXPECT_EQ(number->text(), "4111 1111 1");
    EXPECT_ACCEPTED(driver.deleteBackward(number));
    EXPECT_EQ(number->text(), "4111 1111");
    EXPECT_EQ(caret(number), 9);
    // Deleting the space before a group takes the space only, then regroups.
    EXPECT_ACCEPTED(driver.select(number, 5));
    EXPECT_ACCEPTED(driver.deleteBackward(number));
    EXPECT_EQ(number->text(), "4111 1111");
    EXPECT_EQ(caret(number), 4);
}

TEST_F(CardRow, ExpiryPutsItsSlashAfterTheMonth) {
    EXPECT_ACCEPTED(driver.type(expiry, "1"));
    EXPECT_EQ(expiry->text(), "1");
    EXPECT_ACCEPTED(driver.type(expiry, "2"));
    EXPECT_EQ(expiry->text(), "12/");
    EXPECT_ACCEPTED(driver.type(expiry, "34"));
    EXPECT_EQ(expiry->text(), "12/34");
    EXPECT_EQ(driver.type(expiry, "5").changes(), 0);
    EXPECT_EQ(expiry->text(), "12/34");
    EXPECT_EQ(driver.lastToast(), "This field takes no more digits.");

    // The "/" inside the date is not deleted: the caret moves before it.
    EXPECT_ACCEPTED(driver.select(expiry, 3));
    EXPECT_ACCEPTED(driver.deleteBackward(expiry));
    EXPECT_EQ(expiry->text(), "12/34");
    EXPECT_EQ(caret(expiry), 2);

    EXPECT_ACCEPTED(driver.replaceText(expiry, "12"));
    EXPECT_EQ(expiry->text(), "12/");
    EXPECT_ACCEPTED(driver.deleteBackward(expiry));
    EXPECT_EQ(expiry->text(), "12");

    // A digit typed into a full month starts the year.
    EXPECT_ACCEPTED(driver.replaceText(expiry, "123"));
    EXPECT_EQ(expiry->text(), "12/3");
    EXPECT_ACCEPTED(driver.select(expiry, 0));
    EXPECT_ACCEPTED(driver.type(expiry, "5"));
    EXPECT_EQ(expiry->text(), "12/53");

    // Without its "/" (deleted as the last character) a third digit brings it back.
    EXPECT_ACCEPTED(driver.replaceText(expiry, "12"));
    EXPECT_ACCEPTED(driver.deleteBackward(expiry));
    EXPECT_ACCEPTED(driver.type(expiry, "3"));
    EXPECT_EQ(expiry->text(), "12/3");
    // Several digits at once are laid out as a date too.
    clear(expiry);
    EXPECT_ACCEPTED(driver.paste(expiry, "0729"));
    EXPECT_EQ(expiry->text(), "07/29");
    // Deleting at the very end is harmless; a "/" after the month goes in, a letter does not.
    EXPECT_ACCEPTED(driver.deleteBackward(expiry, 3));
    EXPECT_EQ(expiry->text(), "07");
    EXPECT_EQ(driver.type(expiry, "/a").changes(), 1);
    EXPECT_EQ(expiry->text(), "07/");
    EXPECT_EQ(driver.lastToast(), "Only digits can be typed here.");
}

// A selection deleted across the "/" leaves digits only: what is typed next
// lays them out as a date again, and the field never holds more than "MM/YY".
TEST_F(CardRow, ExpiryStaysADateAfterASelectionAcrossTheSlashGoes) {
    EXPECT_ACCEPTED(driver.paste(expiry, "1234"));
    EXPECT_EQ(expiry->text(), "12/34");
    EXPECT_ACCEPTED(driver.select(expiry, 1, 2));
    EXPECT_ACCEPTED(driver.deleteBackward(expiry));
    EXPECT_EQ(expiry->text(), "134");
    EXPECT_ACCEPTED(driver.type(expiry, "5"));
    EXPECT_EQ(expiry->text(), "15/34");
    EXPECT_EQ(driver.type(expiry, "6").changes(), 0);
    EXPECT_ACCEPTED(driver.select(expiry, 4, 1));
    EXPECT_ACCEPTED(driver.type(expiry, "7"));
    EXPECT_EQ(expiry->text(), "15/37");
}

TEST_F(CardRow, CVVTakesThreeDigitsTyped) {
    EXPECT_ACCEPTED(driver.type(cvv, "1234"));
    EXPECT_EQ(cvv->text(), "123");
    EXPECT_ACCEPTED(driver.select(cvv, 1, 1));
    EXPECT_ACCEPTED(driver.type(cvv, "9"));
    EXPECT_EQ(cvv->text(), "193");
    EXPECT_TRUE(cvv->isSecureTextEntry());
}

TEST_F(CardRow, EndingEditingWritesBackToTheRow) {
    screen->row->year = "30";
    EXPECT_ACCEPTED(driver.type(expiry, "12"));
    driver.deleteBackward(expiry);  // "12/" -> "12"
    EXPECT_ACCEPTED(driver.type(cvv, "321"));
    driver.endEditing(screen->view());
    EXPECT_EQ(screen->row->month, "12");
    EXPECT_EQ(screen->row->year, "30");  // left as it was
    EXPECT_EQ(screen->row->cvv, "321");

    EXPECT_ACCEPTED(driver.replaceText(expiry, "072"));
    driver.endEditing(screen->view());
    EXPECT_EQ(screen->row->month, "07");
    EXPECT_EQ(screen->row->year, "2");
    EXPECT_EQ(screen->row->expiryText(), "07/2");
}

TEST_F(CardRow, ExpiryTextAndARebuiltRow) {
    auto text = [](std::optional<std::string> m, std::optional<std::string> y) {
        return CreditCardTableCellViewModel(std::nullopt, std::move(m), std::move(y), std::nullopt).expiryText();
    };
    EXPECT_EQ(text("12", "34"), "12/34");
    EXPECT_EQ(text("12", std::nullopt), "12");
    EXPECT_EQ(text("", "34"), "34");
    EXPECT_EQ(text(std::nullopt, std::nullopt), "");

    // The checkout rebuilds its row from the last one's values.
    auto row = screen->row;
    screen->row = std::make_shared<CreditCardTableCellViewModel>("4111 1111", "07", "27", "123");
    screen->table->reloadData();
    driver.drain();
    cell = std::dynamic_pointer_cast<CreditCardTableViewCell>(screen->table->cellForRow(ui::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->cardNumberTextField.lock()->text(), "4111 1111");
    EXPECT_EQ(cell->expiryTextField.lock()->text(), "07/27");
    EXPECT_EQ(cell->cvvTextField.lock()->text(), "123");

    // A forgotten CVV leaves the field it is shown in; the old row no longer reaches the cell.
    row->cvv = "999";
    row->forgetCVV();
    EXPECT_EQ(cell->cvvTextField.lock()->text(), "123");
    screen->row->forgetCVV();
    EXPECT_EQ(cell->cvvTextField.lock()->textOrEmpty(), "");
    EXPECT_EQ(cell->cardNumberTextField.lock()->text(), "4111 1111");
}

TEST_F(CardRow, ACellWithoutARowRefusesEverything) {
    auto bare = std::dynamic_pointer_cast<CreditCardTableViewCell>(ui::Nib("CreditCardTableViewCell").instantiate()[0]);
    ASSERT_TRUE(bare);
    screen->view()->addSubview(bare);
    EXPECT_EQ(driver.type(bare->cardNumberTextField.lock(), "4").changes(), 0);
    EXPECT_EQ(driver.type(bare->cvvTextField.lock(), "4").changes(), 0);
    bare->removeFromSuperview();
}

}  // namespace
