/*
 * Builds a small screen entirely from toolkit classes, drives it through the test driver as a
 * person would, and checks what appears and what gets refused. ItemsScreen is its table's data
 * source and delegate, and takes its rows from the view model's observable list, whose binding
 * reloads the table whenever the list changes. Cells reach the screen only through callbacks that
 * hold weak pointers, which lets the screen and view model be freed when the driver's scope ends.
 * registerThrowawayScenes must run before the storyboard scene is instantiated, because both the
 * cell nib and the scene are looked up by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/UIDriver.h"
#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/BaseViewModel.h"
#include "zidedova/ui-kit/Observable.h"

using namespace zidedova;
using namespace zidedova::ui;

// A throwaway screen made only of toolkit classes: a table of rows, each with a
// text field and a button; the button asks for a name in an alert and the
// answer becomes a new row.
namespace {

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
        askButton->setTitle("Ask", ControlState::normal);
        // The button's action is stored inside a subview the cell owns, so a strong capture would
        // form a loop from cell to button to action to cell. shared_from_this requires the cell to
        // be owned by a shared_ptr, as the nib factory provides.
        std::weak_ptr<ItemCell> weak = std::static_pointer_cast<ItemCell>(shared_from_this());
        field->setDelegate(weak);
        askButton->addAction(ControlEvent::touchUpInside, [weak](Control&) {
            if (auto cell = weak.lock(); cell && cell->onAsk) cell->onAsk();
        });
    }
    // Letters only.
    bool shouldChangeCharactersIn(TextField&, Range, const std::string& replacement) override {
        for (char c : replacement) {
            // Casting to unsigned char matters because isalpha is undefined for negative char
            // values; an empty replacement, such as a deletion, skips the loop and is allowed.
            if (!std::isalpha(static_cast<unsigned char>(c))) return false;
        }
        return true;
    }
    void textFieldDidEndEditing(TextField& f) override {
        // Runs only when editing ends, which the test shows a button tap does not do by itself.
        if (onEdited) onEdited(f.textOrEmpty());
    }
};

class ItemsViewModel : public BaseViewModel {
public:
    // Starts with two rows, which the test expects to read as "one" and "two".
    Observable<std::vector<std::string>> items{std::vector<std::string>{"one", "two"}};
};

class ItemsScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    std::shared_ptr<TableView> table = std::make_shared<TableView>();
    std::shared_ptr<ItemsViewModel> viewModel = std::make_shared<ItemsViewModel>();
    std::vector<std::string> edits;

    void viewDidLoad() override {
        view()->addSubview(table);
        table->registerNib(Nib("ItemCell"), "ItemCell");
        auto self = sharedFrom(*this);
        table->setDataSource(self);
        table->setDelegate(self);
        // The binding is owned by the view model, which the screen owns, so a strong capture here
        // would keep the screen alive; the check that it expires at the end of the test depends on
        // this.
        std::weak_ptr<ItemsScreen> weak = self;
        viewModel->items.bind([weak](const std::vector<std::string>&) {
            if (auto screen = weak.lock()) screen->table->reloadData();
        });
    }
    int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(viewModel->items.value().size()); }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& t, const IndexPath& ip) override {
        auto cell = std::static_pointer_cast<ItemCell>(t.dequeueReusableCell("ItemCell", ip));
        // The row's text is used as the field's placeholder, so a row reads as "one" until typed
        // text replaces it, as with "abc".
        cell->field->setPlaceholder(viewModel->items.value()[ip.row]);
        std::weak_ptr<ItemsScreen> weak = sharedFrom(*this);
        // The callbacks are reassigned on every dequeue, so a reused cell always calls the screen
        // that dequeued it most recently.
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
        // The action belongs to the alert, so it captures the alert weakly to avoid a loop back to
        // its owner.
        std::weak_ptr<AlertController> weakAlert = alert;
        alert->addAction(AlertAction::create("Add", AlertAction::Style::defaultStyle, [weak, weakAlert](AlertAction&) {
            auto screen = weak.lock();
            auto alert = weakAlert.lock();
            if (!screen || !alert) return;
            auto name = alert->textFields()[0]->textOrEmpty();
            // modify fires the binding, which reloads the table; this is how the "three" row
            // appears.
            screen->viewModel->items.modify([&](auto& items) { items.push_back(name); });
            auto toast = std::make_shared<View>();
            auto message = std::make_shared<Label>();
            message->setText("Added " + name);
            toast->addSubview(message);
            // ui.lastToast later reads "Added three" from this label.
            Application::shared().windows().front()->addSubview(toast);
        }));
        present(alert, true);
    }
};

// Registration is global and by name; the test unregisters both entries before its scope closes.
void registerThrowawayScenes() {
    Nib::registerNib("ItemCell", [](const std::shared_ptr<Responder>&) {
        return std::vector<std::shared_ptr<View>>{std::make_shared<ItemCell>()};
    });
    Storyboard::registerScene("Throwaway", "ItemsScreen", [] { return std::make_shared<ItemsScreen>(); });
}

}  // namespace

TEST(EndToEnd, APersonDrivesATableOfFieldsAndButtonsThroughAnAlert) {
    // Declared outside the block so they outlive the driver and the screen, and can report whether
    // everything was released.
    std::weak_ptr<ItemsScreen> weakScreen;
    std::weak_ptr<ItemsViewModel> weakViewModel;
    {
        test::UIDriver ui;
        registerThrowawayScenes();
        auto screen =
            std::dynamic_pointer_cast<ItemsScreen>(Storyboard("Throwaway").instantiateViewController("ItemsScreen"));
        ASSERT_TRUE(screen);
        weakScreen = screen;
        weakViewModel = screen->viewModel;
        ui.show(screen);
        screen->setTitle("Items");

        EXPECT_EQ(ui.rowTexts(), (std::vector<std::vector<std::string>>{{"one", "Ask"}, {"two", "Ask"}}));
        auto first = ui.find<TextField>("one");
        // The delegate rejects the "1", so the field ends up holding "abc".
        EXPECT_ACCEPTED(ui.type("one", "ab1c"));
        EXPECT_EQ(first->text(), "abc");
        // Two buttons carry the title "Ask", so a lookup by title alone is ambiguous and throws.
        EXPECT_THROW(ui.tap("Ask"), DriverError) << "two rows show Ask";
        auto secondRow = ui.findRow({"two"});
        EXPECT_ACCEPTED(ui.tap(ui.find<Button>("Ask", secondRow.cell))) << "tapping another row's button";
        EXPECT_EQ(screen->edits, std::vector<std::string>{}) << "a button tap does not end editing by itself";
        // Ending editing on the screen's view fires the first row's textFieldDidEndEditing, which
        // records "abc" through onEdited.
        ui.endEditing(screen->view());
        EXPECT_EQ(screen->edits, std::vector<std::string>{"abc"});

        auto alert = ui.alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(ui.screenText(),
                  "Screen \"Items\"\n"
                  "  Table\n"
                  "      - abc | Ask\n"
                  "      - two | Ask\n"
                  "Alert \"New item\": Name it\n"
                  "  Field \"name\": \n"
                  "  Actions: [Cancel] [Add]\n");
        // While the alert is presented, the field underneath it refuses input.
        EXPECT_REFUSED_BECAUSE(ui.type(first, "x"), "covered by an alert");
        EXPECT_REFUSED_BECAUSE(ui.answerAlert("Later"), "no action \"Later\"");
        // Fills the alert's field with "three" and taps Add; the alert is then gone, so the screen
        // is back on top.
        EXPECT_ACCEPTED(ui.answerAlert("Add", {"three"}));
        EXPECT_EQ(ui.topViewController(), screen);
        EXPECT_EQ(ui.lastToast(), "Added three");

        auto rows = ui.rowTexts();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2], (std::vector<std::string>{"three", "Ask"}));
        // Every cell was woken exactly once, even after the reload that added a row.
        for (auto& c : ui.cells(*screen->table)) EXPECT_EQ(std::static_pointer_cast<ItemCell>(c)->awakenings, 1);

        auto third = ui.find<Button>("Ask", ui.findRow({"three"}).cell);
        // Each refusal is checked with a single cause in place, and the previous cause is undone
        // before the next one is applied.
        ProgressHUD::show("Saving");
        EXPECT_REFUSED_BECAUSE(ui.tap(third), "progress overlay");
        ProgressHUD::dismiss();
        third->setEnabled(false);
        EXPECT_REFUSED_BECAUSE(ui.tap(third), "disabled");
        third->setEnabled(true);
        third->setHidden(true);
        EXPECT_REFUSED_BECAUSE(ui.tap(third), "hidden");
        EXPECT_REFUSED(ui.tapRow({"nothing"}));
        // Once the scene is unregistered, instantiating it returns nothing, just as it does for a
        // storyboard name that was never registered.
        Storyboard::unregisterScene("Throwaway", "ItemsScreen");
        EXPECT_FALSE(Storyboard("Throwaway").instantiateViewController("ItemsScreen"));
        EXPECT_FALSE(Storyboard("Nowhere").instantiateViewController("ItemsScreen"));
        Nib::unregisterNib("ItemCell");
    }
    EXPECT_TRUE(weakScreen.expired()) << "the screen, its table and its view model hold no cycle";
    EXPECT_TRUE(weakViewModel.expired());
}
