/*
 * Checks a text field's editing path as the test UI driver drives it. Each typed key, deletion and
 * clear-button tap is offered to the field's delegate as a UTF-16 range and a replacement before
 * the text changes. Only accepted changes send editingChanged actions. The fixture builds a
 * screen, a container and a field, installs a digits-only delegate that logs every call, and
 * counts editingChanged and editingDidEnd actions. Later tests cover endEditing from a view, one
 * editing field at a time, the return key and the clear button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/UIDriver.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/ViewController.h"

using namespace zidedova;
using namespace zidedova::ui;

namespace {

// Digits only, at most four; a fifth digit typed at the end is put in after a
// dash by the delegate itself (it then refuses the change).
class DigitsDelegate : public TextFieldDelegate {
public:
    // Each delegate call appends one entry here, so tests can compare the whole sequence. A change
    // entry holds location, length and the quoted replacement, as in "change 2,0 'a'".
    std::vector<std::string> events;
    bool shouldChangeCharactersIn(TextField& field, Range range, const std::string& replacement) override {
        // The change is logged before it is checked, so refused changes also appear in events.
        events.push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " '" +
                         replacement + "'");
        // Any non-digit refuses the whole replacement. An empty replacement, as a deletion sends,
        // passes this loop untouched.
        for (char c : replacement) {
            if (c < '0' || c > '9') return false;
        }
        auto text = field.textOrEmpty();
        // This fires only for an insertion at the very end of exactly four characters. The
        // delegate writes text + "-" + replacement itself and then refuses, so the field keeps the
        // delegate's text: "1923" with "5" typed at 4 becomes "1923-5".
        if (range.length == 0 && range.location == 4 && text.size() == 4) {
            field.setText(text + "-" + replacement);
            return false;
        }
        return true;
    }
    void textFieldDidBeginEditing(TextField&) override { events.push_back("begin"); }
    void textFieldDidEndEditing(TextField&) override { events.push_back("end"); }
};

// The container is added to the shown controller's view before the field is added to the
// container, so endEditing on the container reaches the field. The action lambdas capture this, so
// the counters live as long as the fixture.
struct Fixture {
    test::UIDriver ui;
    std::shared_ptr<DigitsDelegate> delegate = std::make_shared<DigitsDelegate>();
    std::shared_ptr<View> container = std::make_shared<View>(Rect(0, 0, 300, 100));
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect(0, 0, 200, 30));
    int editingChanged = 0;
    int editingEnded = 0;
    Fixture() {
        auto screen = std::make_shared<ViewController>();
        ui.show(screen);
        screen->view()->addSubview(container);
        container->addSubview(field);
        field->setDelegate(delegate);
        field->addAction(ControlEvent::editingChanged, [this](Control&) { ++editingChanged; });
        field->addAction(ControlEvent::editingDidEnd, [this](Control&) { ++editingEnded; });
    }
};

}  // namespace

TEST(TextField, EveryKeystrokeGoesThroughTheDelegate) {
    Fixture f;
    // type offers "12a3" one character at a time. The 'a' is refused, so three changes count, and
    // '3' is offered at location 2, where 'a' would have gone.
    EXPECT_EQ(f.ui.type(f.field, "12a3").changes(), 3);
    EXPECT_EQ(f.field->text(), "123");
    EXPECT_EQ(f.editingChanged, 3) << "a refused change sends no action";
    // Three accepted digits leave an empty selection at 3.
    EXPECT_EQ(f.field->selectedTextRange(), (TextRange{3, 3}));
    EXPECT_EQ(f.delegate->events, (std::vector<std::string>{"begin", "change 0,0 '1'", "change 1,0 '2'",
                                                            "change 2,0 'a'", "change 2,0 '3'"}));

    // Typing in the middle: the caret lands after the inserted text.
    f.ui.select(f.field, 1);
    // With the caret at 1, inserting "9" into "123" gives "1923", and the caret moves to 1 + 1 =
    // 2.
    EXPECT_EQ(f.ui.type(f.field, "9").changes(), 1);
    EXPECT_EQ(f.field->text(), "1923");
    EXPECT_EQ(f.field->selectedTextRange(), (TextRange{2, 2}));

    // The delegate refuses but writes its own text: that text stays, with the caret at its end.
    f.ui.select(f.field, 4);
    // A caret at 4 after the four digits of "1923" meets the delegate's dash rule. No change is
    // accepted, yet the text becomes "1923-5" and the caret goes to its length, 6.
    EXPECT_EQ(f.ui.type(f.field, "5").changes(), 0);
    EXPECT_EQ(f.field->text(), "1923-5");
    EXPECT_EQ(f.field->selectedTextRange(), (TextRange{6, 6}));
    // 3 from the first typing plus 1 for "9". The delegate's own setText added nothing, just as
    // text set from code sends no action.
    EXPECT_EQ(f.editingChanged, 4);
}

TEST(TextField, DeletionAndSelectionAreOfferedAsRanges) {
    Fixture f;
    TextField& fromCode = *f.field;  // the toolkit's rule for a screen setting text itself
    fromCode.setText("1234");
    EXPECT_EQ(f.editingChanged, 0) << "text set from code sends nothing";
    // Selecting location 1, length 2 covers "23". A backspace offers that range with an empty
    // replacement, leaving "14".
    f.ui.select(f.field, 1, 2);
    EXPECT_EQ(f.ui.deleteBackward(f.field).changes(), 1);
    EXPECT_EQ(f.field->text(), "14");
    EXPECT_EQ(f.delegate->events.back(), "change 1,2 ''");
    f.ui.select(f.field, 0);
    // A caret at 0 has nothing before it, so no change is offered at all.
    EXPECT_EQ(f.ui.deleteBackward(f.field).changes(), 0) << "nothing before the caret";
    // "14" has caret positions 0 to 2 only, so 3 gives an empty optional.
    EXPECT_FALSE(f.field->position(3));
    EXPECT_EQ(f.field->position(2), 2);
}

TEST(TextField, RangesCountUtf16Units) {
    test::UIDriver ui;
    auto screen = std::make_shared<ViewController>();
    ui.show(screen);
    auto field = std::make_shared<TextField>();
    screen->view()->addSubview(field);
    std::vector<Range> ranges;
    struct Recorder : TextFieldDelegate {
        // Points at the test's local ranges vector, which outlives every call made here.
        std::vector<Range>* out;
        bool shouldChangeCharactersIn(TextField&, Range r, const std::string&) override {
            out->push_back(r);
            return true;
        }
    };
    auto recorder = std::make_shared<Recorder>();
    recorder->out = &ranges;
    field->setDelegate(recorder);
    // Three characters give three offers. UTF-16 lengths are 1, 2 and 1, so the offers sit at 0, 1
    // and 3.
    ui.type(field, "é😀x");
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[2], (Range{3, 0})) << "é is one unit, the emoji two";
    // Caret 3 is just after the emoji, which fills units 1 and 2. One backspace removes both units
    // as {1,2}.
    ui.select(field, 3);
    ui.deleteBackward(field);
    EXPECT_EQ(ranges.back(), (Range{1, 2})) << "the emoji goes as one character of two units";
    EXPECT_EQ(field->text(), "éx");

    // replacingCharacters returns nullopt when the range splits a surrogate pair or runs past the
    // end, as {1,5} does on three units. A zero-length range at the end appends.
    EXPECT_EQ(replacingCharacters("a😀b", Range{1, 1}, "z"), std::nullopt) << "half a surrogate pair does not fit";
    EXPECT_EQ(replacingCharacters("abc", Range{1, 5}, ""), std::nullopt);
    EXPECT_EQ(replacingCharacters("abc", Range{3, 0}, "d"), "abcd");
}

TEST(TextField, EndEditingBelowAViewEndsTheFieldAndTellsItsDelegate) {
    Fixture f;
    f.ui.type(f.field, "1");
    auto other = std::make_shared<View>();
    other->endEditing(true);
    EXPECT_TRUE(f.field->isEditing()) << "a view elsewhere ends nothing";

    struct Stubborn : TextFieldDelegate {
        bool textFieldShouldEndEditing(TextField&) override { return false; }
        void textFieldDidEndEditing(TextField&) override { ++ended; }
        int ended = 0;
    };
    auto stubborn = std::make_shared<Stubborn>();
    f.field->setDelegate(stubborn);
    // An unforced endEditing asks textFieldShouldEndEditing. Stubborn answers false, so the field
    // keeps editing and the call reports false.
    EXPECT_FALSE(f.container->endEditing(false));
    EXPECT_TRUE(f.field->isEditing());
    EXPECT_TRUE(f.container->endEditing(true)) << "forcing ignores the delegate";
    EXPECT_FALSE(f.field->isEditing());
    // The delegate's didEnd and the editingDidEnd action each fire once, and only for the forced
    // end.
    EXPECT_EQ(stubborn->ended, 1);
    EXPECT_EQ(f.editingEnded, 1);
}

TEST(TextField, OnlyOneFieldEditsAtATime) {
    Fixture f;
    auto second = std::make_shared<TextField>();
    f.container->addSubview(second);
    f.ui.type(f.field, "1");
    // Typing into second makes it the editing field, which ends the first. The first's delegate
    // logs "end" last.
    f.ui.type(second, "x");
    EXPECT_FALSE(f.field->isEditing());
    EXPECT_TRUE(second->isEditing());
    EXPECT_EQ(f.delegate->events.back(), "end");
    second->removeFromSuperview();
    EXPECT_FALSE(second->isEditing()) << "a field leaving the screen stops editing";
}

TEST(TextField, TheReturnKeyDoesItsDefaultOnlyWhenTheDelegateAgrees) {
    test::UIDriver ui;
    struct Answer : TextFieldDelegate {
        bool yes = false;
        int asked = 0;
        bool textFieldShouldReturn(TextField&) override {
            ++asked;
            return yes;
        }
    };
    auto answer = std::make_shared<Answer>();
    auto field = std::make_shared<TextField>();
    field->setDelegate(answer);
    int exits = 0;
    field->addAction(ControlEvent::editingDidEndOnExit, [&](Control&) { ++exits; });
    ui.showOnScreen(field);
    // With yes false, the delegate is asked but nothing follows: no change and no
    // editingDidEndOnExit action.
    EXPECT_EQ(ui.pressReturn(field).changes(), 0);
    EXPECT_EQ(exits, 0);
    answer->yes = true;
    EXPECT_EQ(ui.pressReturn(field).changes(), 1);
    EXPECT_EQ(exits, 1);
    // The delegate was asked on both presses, whatever it answered.
    EXPECT_EQ(answer->asked, 2);
}

TEST(TextField, TheClearButtonCanBeTappedOnlyWhileItShows) {
    Fixture f;
    ASSERT_ACCEPTED(f.ui.type(f.field, "12"));
    EXPECT_REFUSED(f.ui.tapClearButton(f.field));  // the field has none
    f.field->setClearButtonMode(TextField::ViewMode::whileEditing);
    // While-editing mode hides the button once editing ends, so the next tap is refused.
    f.ui.endEditing(f.container);
    EXPECT_REFUSED(f.ui.tapClearButton(f.field));  // not while the field is not edited
    // Tapping the field starts editing again, which shows the clear button.
    ASSERT_ACCEPTED(f.ui.tap(f.field));
    // Reset so the count holds only what the clear sends.
    f.editingChanged = 0;
    ASSERT_ACCEPTED(f.ui.tapClearButton(f.field));
    EXPECT_EQ(f.field->textOrEmpty(), "");
    // Clearing sends one editingChanged action. With the text now empty, the button no longer
    // shows.
    EXPECT_EQ(f.editingChanged, 1);
    EXPECT_REFUSED(f.ui.tapClearButton(f.field));  // nothing left to clear
}
