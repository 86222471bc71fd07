/*
 * Drives a small screen built from toolkit classes through a test driver, acting as a person
 * would. A storyboard factory builds the screen, and its table fills its rows from a nib
 * registration. Typing is filtered by each cell's delegate, and a button tap presents an alert
 * whose "Add" action appends to the view model. The view model's binding then reloads the table.
 * Cells report taps and finished edits back through closures the screen sets on every
 * configuration, and every closure captures weak pointers so the screen and view model can be
 * freed once the driver scope ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/TextField.h"
#include "tests/support/UIDriver.h"
#include "zidedova/ui-kit/BaseViewModel.h"
#include "zidedova/ui-kit/Observable.h"

using namespace zidedova;
using namespace zidedova::ui;

// A throwaway screen made only of toolkit classes: a table of rows, each with a
// text field and a button; the button asks for a name in an alert and the
// answer becomes a new row.
namespace {

// Counts awakeFromNib calls so the test can check that each cell it sees was set up exactly once.
class ItemCell : public TableViewCell, public TextFieldDelegate {
public:
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect(0, 0, 200, 30));
    std::shared_ptr<Button> askButton = std::make_shared<Button>(Rect(210, 0, 80, 30));
    std::function<void(const std::string&)> onEdited;
    std::function<void()> onAsk;
    int awakenings = 0;

    void awakeFromNib() override {
        ++awakenings;
        contentView()->addSubview(field);
        contentView()->addSubview(askButton);
        // shared_from_this needs the cell to be owned by a shared_ptr already, which the nib
        // factory's make_shared ensures; the weak pointer stops the field and button, which the
        // cell owns, from keeping the cell alive.
        std::weak_ptr<ItemCell> weak = std::static_pointer_cast<ItemCell>(shared_from_this());
        field->setDelegate(weak);
        askButton->addAction(ControlEvent::touchUpInside, [weak](Control&) {
            if (auto cell = weak.lock(); cell && cell->onAsk) cell->onAsk();
        });
    }
    // Letters only.
    bool shouldChangeCharactersIn(TextField&, Range, const std::string& replacement) override {
        // Any non-letter rejects the replacement; typing "ab1c" leaves "abc", with three
        // characters taken. The cast to unsigned char keeps isalpha defined for negative char
        // values.
        for (char c : replacement) {
            if (!std::isalpha(static_cast<unsigned char>(c))) return false;
        }
        return true;
    }
    void textFieldDidEndEditing(TextField& f) override {
        // Fires only when editing ends, not per keystroke, so a tap on another row's button
        // reports nothing by itself.
        if (onEdited) onEdited(f.textOrEmpty());
    }
};

class ItemsViewModel : public BaseViewModel {
public:
    // Starts with two rows, which the test's first row count relies on.
    Observable<std::vector<std::string>> items{std::vector<std::string>{"one", "two"}};
};

class ItemsScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    std::shared_ptr<TableView> table = std::make_shared<TableView>();
    std::shared_ptr<ItemsViewModel> viewModel = std::make_shared<ItemsViewModel>();
    std::vector<std::string> edits;

    void viewDidLoad() override {
        view()->addSubview(table);
        // Must precede any reload, since dequeueReusableCell builds cells from this identifier.
        table->registerNib(Nib("ItemCell"), "ItemCell");
        // sharedFrom needs the screen held by a shared_ptr, which the storyboard factory supplies.
        auto self = sharedFrom(*this);
        table->setDataSource(self);
        table->setDelegate(self);
        std::weak_ptr<ItemsScreen> weak = self;
        // Any change to items reloads the table; the weak capture avoids a view model, closure,
        // screen, view model cycle.
        viewModel->items.bind([weak](const std::vector<std::string>&) {
            if (auto screen = weak.lock()) screen->table->reloadData();
        });
    }
    int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(viewModel->items.value().size()); }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& t, const IndexPath& ip) override {
        // The unchecked cast relies on the "ItemCell" nib producing an ItemCell.
        auto cell = std::static_pointer_cast<ItemCell>(t.dequeueReusableCell("ItemCell", ip));
        cell->field->setPlaceholder(viewModel->items.value()[ip.row]);
        std::weak_ptr<ItemsScreen> weak = sharedFrom(*this);
        // Both closures are replaced on every configuration, so a reused cell always reports to
        // the screen that last configured it.
        cell->onAsk = [weak] {
            if (auto screen = weak.lock()) screen->askForName();
        };
        cell->onEdited = [weak](const std::string& text) {
            if (auto screen = weak.lock()) screen->edits.push_back(text);
        };
        cell->layoutIfNeeded();
        return cell;
    }
    void askForName() {
        auto alert = AlertController::create("New item", "Name it");
        alert->addTextField([](TextField& f) { f.setPlaceholder("name"); });
        alert->addAction(AlertAction::create("Cancel", AlertAction::Style::cancel));
        std::weak_ptr<ItemsScreen> weak = sharedFrom(*this);
        // The action lives inside the alert, so it holds the alert weakly; a strong capture would
        // form a cycle.
        std::weak_ptr<AlertController> weakAlert = alert;
        alert->addAction(AlertAction::create("Add", AlertAction::Style::defaultStyle, [weak, weakAlert](AlertAction&) {
            auto screen = weak.lock();
            auto alert = weakAlert.lock();
            if (!screen || !alert) return;
            // Index 0 is the single field added above, and it holds what the person typed.
            auto name = alert->textFields()[0]->textOrEmpty();
            // modify fires the binding set in viewDidLoad, so the new name appears as a new row.
            screen->viewModel->items.modify([&](auto& items) { items.push_back(name); });
            auto toast = std::make_shared<View>();
            auto message = std::make_shared<Label>();
            message->setText("Added " + name);
            toast->addSubview(message);
            // Takes the first window, so at least one must be shown; the driver reads the label
            // back as the last toast.
            Application::shared().windows().front()->addSubview(toast);
        }));
        present(alert, true);
    }
};

void registerThrowawayScenes() {
    Nib::registerNib("ItemCell", [](const std::shared_ptr<Responder>&) {
        return std::vector<std::shared_ptr<View>>{std::make_shared<ItemCell>()};
    });
    Storyboard::registerScene("Throwaway", "ItemsScreen", [] { return std::make_shared<ItemsScreen>(); });
}

}  // namespace

TEST(EndToEnd, APersonDrivesATableOfFieldsAndButtonsThroughAnAlert) {
    std::weak_ptr<ItemsScreen> weakScreen;
    std::weak_ptr<ItemsViewModel> weakViewModel;
    {
        // Everything held strongly lives inside this scope, so the weak pointers can be checked
        // after it closes.
        test::UIDriver ui;
        registerThrowawayScenes();
        auto screen = std::dynamic_pointer_cast<ItemsScreen>(Storyboard("Throwaway").instantiateViewController("ItemsScreen"));
        ASSERT_TRUE(screen);
        weakScreen = screen;
        weakViewModel = screen->viewModel;
        ui.show(screen);

        auto cells = ui.cells(*screen->table);
        ASSERT_EQ(cells.size(), 2u);
        auto first = std::static_pointer_cast<ItemCell>(cells[0]);
        auto second = std::static_pointer_cast<ItemCell>(cells[1]);
        EXPECT_EQ(first->field->placeholder(), "one");

        EXPECT_EQ(ui.type(first->field, "ab1c"), 3);
        EXPECT_EQ(first->field->text(), "abc");
        // Taps the second row's button while the first row's field is still editing.
        EXPECT_TRUE(ui.tap(second->askButton)) << "tapping another row's button";
        EXPECT_EQ(screen->edits, std::vector<std::string>{}) << "a button tap does not end editing by itself";
        ui.endEditing(screen->view());
        EXPECT_EQ(screen->edits, std::vector<std::string>{"abc"});

        auto alert = ui.alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "New item");
        EXPECT_EQ(ui.alertActionTitles(), (std::vector<std::string>{"Cancel", "Add"}));
        // Answers with action 1, "Add", and fills the alert's one text field with "three".
        EXPECT_TRUE(ui.answerAlert(1, {"three"}));
        EXPECT_EQ(ui.topViewController(), screen);
        EXPECT_EQ(ui.lastToast(), "Added three");

        auto after = ui.cells(*screen->table);
        ASSERT_EQ(after.size(), 3u);
        EXPECT_EQ(std::static_pointer_cast<ItemCell>(after[2])->field->placeholder(), "three");
        for (auto& c : after) EXPECT_EQ(std::static_pointer_cast<ItemCell>(c)->awakenings, 1);

        second->askButton->setHidden(true);
        EXPECT_FALSE(ui.tap(second->askButton)) << "a hidden button cannot be tapped";
        // Once the scene is unregistered, instantiation yields null, just as it does for an
        // unknown storyboard name.
        Storyboard::unregisterScene("Throwaway", "ItemsScreen");
        EXPECT_FALSE(Storyboard("Throwaway").instantiateViewController("ItemsScreen"));
        EXPECT_FALSE(Storyboard("Nowhere").instantiateViewController("ItemsScreen"));
        Nib::unregisterNib("ItemCell");
    }
    EXPECT_TRUE(weakScreen.expired()) << "the screen, its table and its view model hold no cycle";
    EXPECT_TRUE(weakViewModel.expired());
}
