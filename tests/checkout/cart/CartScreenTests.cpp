// The cart screen as a person uses it: the sample cart of the component's
// bundle in mock mode, quantities changed one unit at a time between 1 and
// 10, and the summary following every change.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/HostResources.h"
#include "tests/support/UIDriver.h"
#include "zidedova/checkout/cart/CartDetailsController.h"
#include "zidedova/checkout/cart/CartDetailsViewController.h"
#include "zidedova/checkout/cart/CartItemTableViewCell.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/ChoosePaymentMethodHeader.h"
#include "zidedova/ui-kit/LaunchChannels.h"

using namespace zidedova;

namespace {

// What one product row shows.
struct Line {
    std::string title, price, quantity;
    // The defaulted equality compares title, price and quantity in that order, so a vector of Line
    // can be checked with one EXPECT_EQ. The printer below makes gtest show a failing row as
    // {title, price, quantity}.
    bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << "{" << line.title << ", " << line.price << ", " << line.quantity << "}";
}

// Each test starts from reset shared state with the component's scenes registered and mock mode
// on. A bare host view controller is shown, and every error the launch channels publish is
// collected in hostErrors, so a test can check what the host would have heard.
class CartScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the scenes are registered, so no singleton state from an earlier test
        // reaches this one.
        resetSharedState();
        registerComponentScenes();
        // The component's texts come along; the cart file is each test's own.
        resources.emplace({"en.lproj", "ar.lproj", "Base.lproj"});
        // In mock mode the cart comes from the mockCartList.json that writeCart puts into the
        // resources. The third test runs without that file to get a parse failure.
        SDKInitializeModel::shared().isMock = true;
        host = std::make_shared<ui::ViewController>();
        ui.show(host);
        // The subscription is kept so TearDown can dispose of it. The lambda captures this, so it
        // must stop receiving before the fixture goes away.
        errors = LaunchChannels::shared().error.subscribe(
            [this](const std::shared_ptr<RazuzError>& error) { hostErrors.push_back(error); });
    }
    void TearDown() override {
        // Order matters here: stop listening, close whatever the host presents without animation,
        // run the queued UI work, drop the resources, and only then reset the shared state.
        errors.dispose();
        host->dismiss(false);
        ui.drain();
        resources.reset();
        resetSharedState();
    }

    // Must be called before open(), because the screen reads the cart while it is presented and
    // drained.
    void writeCart(const std::string& text) { resources->write("mockCartList.json", text); }

    // Makes the cart scene from the "Merchant" storyboard registry, presents it animated over the
    // host and drains. The table is therefore filled before the caller reads it. A scene of
    // another type records a failure and yields null.
    std::shared_ptr<CartDetailsViewController> open() {
        auto screen = std::dynamic_pointer_cast<CartDetailsViewController>(
            ui::Storyboard("Merchant").instantiateViewController("CartDetailsViewController"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        host->present(screen, true);
        ui.drain();
        return screen;
    }

    static std::string text(const std::weak_ptr<ui::Label>& label) {
        auto shown = label.lock();
        return shown && shown->text() ? *shown->text() : "<none>";
    }
    // Walks section 0 row by row through the driver's cell lookup. If any row has no product cell,
    // the whole result is empty, so the comparison fails at once rather than on a shifted row.
    std::vector<Line> lines(CartDetailsViewController& screen) {
        std::vector<Line> shown;
        auto table = screen.tableView.lock();
        for (int row = 0; row < table->numberOfRows(0); ++row) {
            auto cell = ui.cell<CartItemTableViewCell>(*table, ui::IndexPath{0, row});
            if (!cell) return {};
            shown.push_back({text(cell->titleLabel), text(cell->priceLabel), text(cell->quantityLabel)});
        }
        return shown;
    }
    // Subtotal, tax and total, as shown.
    std::vector<std::vector<std::string>> summary(CartDetailsViewController& screen) {
        // The last three row texts are subtotal, tax and total. This needs at least three rows,
        // which holds even for an empty cart because the summary rows are not in section 0.
        auto all = ui.rowTexts(*screen.tableView.lock());
        return {all.end() - 3, all.end()};
    }
    // Taps the button with identifier id inside the product cell at row, then drains so labels and
    // totals are updated before the caller reads them. A missing cell comes back as a refused
    // action naming the row.
    ui::ActResult tapOnRow(CartDetailsViewController& screen, int row, const std::string& id) {
        auto cell = ui.cell<CartItemTableViewCell>(*screen.tableView.lock(), ui::IndexPath{0, row});
        if (!cell) return ui::ActResult::refused("no row " + std::to_string(row));
        auto result = ui.tap(ui.find<ui::Button>(id, cell));
        ui.drain();
        return result;
    }

    // Weak pointers to the screen, its controller and the controller's view model are taken before
    // back is tapped. Once the test's own reference is dropped, all three expiring shows that
    // nothing else keeps the cart alive.
    void closeAndExpectFreed(std::shared_ptr<CartDetailsViewController>& screen) {
        std::weak_ptr<CartDetailsViewController> weakScreen = screen;
        std::weak_ptr<CartDetailsController> weakController = screen->controller();
        std::weak_ptr<CartDetailsViewModel> weakModel = screen->controller()->viewModel;
        // An ASSERT in a void helper only returns from this helper; the calling test goes on.
        ASSERT_ACCEPTED(ui.tap("back"));
        // Without this reset the test's own shared_ptr would keep the screen alive and every
        // expiry check would fail.
        screen.reset();
        ui.drain();
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_TRUE(weakScreen.expired());
        EXPECT_TRUE(weakController.expired());
        EXPECT_TRUE(weakModel.expired());
    }

    test::UIDriver ui;
    std::optional<test::HostResources> resources;
    std::shared_ptr<ui::ViewController> host;
    rx::Disposable errors;
    std::vector<std::shared_ptr<RazuzError>> hostErrors;
};

TEST_F(CartScreen, QuantitiesMoveOneUnitWithinOneToTenAndTheTotalsFollow) {
    // Set before open so every amount is formatted in USD; the empty-cart test leaves it unset and
    // sees EGP.
    RazuzSDKConfigurationManager::shared().currency = "USD";
    writeCart(R"({"cartList":[
        {"id":1,"productTitle":"Shirt","productDescription":"Blue","price":10.5,"quantity":2},
        {"id":2,"productTitle":"Bag","price":3,"quantity":1},
        {"id":3,"productTitle":"Gift wrap","quantity":9},
        {"id":4,"productTitle":"Pen","price":2}]})");
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(ui.progressVisible());

    auto header = std::dynamic_pointer_cast<ChoosePaymentMethodHeader>(screen->tableView.lock()->headerView(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(text(header->labelHeader), "Active orders");
    // A line without a price costs nothing; a line without a quantity counts one unit.
    EXPECT_EQ(lines(*screen), (std::vector<Line>{{"Shirt", "21.00 USD", "2"},
                                                 {"Bag", "3.00 USD", "1"},
                                                 {"Gift wrap", "0.00 USD", "9"},
                                                 {"Pen", "2.00 USD", "1"}}));
    using Rows = std::vector<std::vector<std::string>>;
    // Worked totals: Shirt 10.5 × 2 = 21, Bag 3 × 1 = 3, Gift wrap without a price 0, and Pen 2 ×
    // 1 = 2 (no quantity counts as 1). The subtotal is 26.00, tax is 0 and the total equals the
    // subtotal.
    EXPECT_EQ(summary(*screen), (Rows{{"Subtotal", "26.00 USD"}, {"Tax", "0.00 USD"}, {"Total", "26.00 USD"}}));

    // One tap on a row's button, and the quantity label that row must show afterwards.
    struct Step {
        int row;
        const char* button;
        const char* quantityAfter;
    };
    for (const auto& step : std::vector<Step>{{1, "decreaseQuantity", "1"},   // at the floor
                                              {2, "increaseQuantity", "10"},  // 9 -> 10
                                              {2, "increaseQuantity", "10"},  // at the ceiling
                                              {3, "decreaseQuantity", "1"},   // no quantity: stays
                                              {3, "increaseQuantity", "2"},   // no quantity: becomes 2
                                              {0, "decreaseQuantity", "1"}}) {
        ASSERT_ACCEPTED(tapOnRow(*screen, step.row, step.button));
        // The streamed row and button name the failing step, since every step runs on the same
        // line.
        EXPECT_EQ(lines(*screen).at(step.row).quantity, step.quantityAfter) << step.row << " " << step.button;
    }
    EXPECT_EQ(lines(*screen), (std::vector<Line>{{"Shirt", "10.50 USD", "1"},
                                                 {"Bag", "3.00 USD", "1"},
                                                 {"Gift wrap", "0.00 USD", "10"},
                                                 {"Pen", "4.00 USD", "2"}}));
    // After the steps: Shirt 10.50 × 1, Bag 3 × 1, Gift wrap 0 × 10 and Pen 2 × 2 = 4. That gives
    // 10.50 + 3 + 0 + 4 = 17.50, with tax 0.
    EXPECT_EQ(summary(*screen), (Rows{{"Subtotal", "17.50 USD"}, {"Tax", "0.00 USD"}, {"Total", "17.50 USD"}}));

    // Placing the order is not offered yet: nothing changes.
    ASSERT_ACCEPTED(ui.tap("Place order"));
    // The cart is still on top, so the tap presented nothing, and the totals are unchanged.
    EXPECT_EQ(ui.top<CartDetailsViewController>(), screen);
    EXPECT_EQ(summary(*screen), (Rows{{"Subtotal", "17.50 USD"}, {"Tax", "0.00 USD"}, {"Total", "17.50 USD"}}));
    // Across all the taps, no error was published to the host.
    EXPECT_TRUE(hostErrors.empty());
    closeAndExpectFreed(screen);
}

TEST_F(CartScreen, AnEmptyCartShowsItsHeaderAndASummaryOfNothing) {
    // An extra id beside an empty cartList is accepted. The table has no product rows but keeps
    // its header, and the summary shows zeros in the default EGP.
    writeCart(R"({"id":7,"cartList":[]})");
    auto screen = open();
    ASSERT_TRUE(screen);
    auto table = screen->tableView.lock();
    EXPECT_EQ(table->numberOfRows(0), 0);
    EXPECT_TRUE(table->headerView(0));
    EXPECT_EQ(summary(*screen), (std::vector<std::vector<std::string>>{
                                    {"Subtotal", "0.00 EGP"}, {"Tax", "0.00 EGP"}, {"Total", "0.00 EGP"}}));
    closeAndExpectFreed(screen);
}

TEST_F(CartScreen, ACartThatCannotBeHadIsToldToTheCustomerAndTheHost) {
    struct Case {
        bool mock;
        const char* language;
        const char* message;  // what the host gets, in English
        const char* shown;    // what the person reads, in their language
    };
    // The sample cart is missing from the bundle; the live source has no cart to give.
    for (const auto& c :
         {Case{true, "en-gb", "Response could not be parsed", "The server's reply could not be read."},
          Case{false, "en-gb", "Cart details are not available", "Cart details are not available"},
          Case{false, "ar-eg", "Cart details are not available", "تفاصيل السلة غير متاحة"}}) {
        // Mode and language are set before open, because the screen loads the cart and words its
        // toast when presented.
        SDKInitializeModel::shared().isMock = c.mock;
        RazuzSDKConfigurationManager::shared().appLanguage = c.language;
        // Cleared so the size check counts only this case's error.
        hostErrors.clear();
        auto screen = open();
        ASSERT_TRUE(screen);
        EXPECT_FALSE(ui.progressVisible()) << c.message;
        EXPECT_EQ(ui.lastToast(), c.shown);
        ASSERT_EQ(hostErrors.size(), 1u) << c.message;
        EXPECT_EQ(hostErrors[0]->message, c.message);
        EXPECT_EQ(screen->tableView.lock()->numberOfRows(0), 0);
        closeAndExpectFreed(screen);
        // Letting the toast expire means the next case's lastToast is its own, not the one left
        // from this case.
        ui.advance(10);  // the toast goes
        ui.drain();
    }
}

}  // namespace
