// What single rows show: method balances and the chosen saved card, amounts in
// the configured currency, cart line totals.

#include "tests/checkout/table/TableFixture.h"
#include "zidedova/checkout/cart/CartItemTableViewCell.h"
#include "zidedova/checkout/rows/PaymentBreakupRows.h"
#include "zidedova/ui-kit/NextActionTableViewCell.h"

using namespace zidedova;
using namespace zidedova::test;

TEST_F(CheckoutTableTest, MethodRowsShowBalancesAndTheChosenSavedCard) {
    // With paymentWithCardToken set, choosing the card method opens the saved-card chooser.
    launch(R"({"customer":{"token":"t-1"},"merchant":{"merchantCode":"M1"},"paymentWithCardToken":true,
               "chargeItems":[{"itemId":"i1","price":100,"quantity":2}]})");
    serveMerchant(R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card","balance":150.5},
                      {"code":"MWALLET","name":"Wallet","balance":0},{"code":"DirIvUvado","name":"Outlet","balance":-2}]})");
    SavedCard card;
    card.lastFourDigits = "4242";
    // The saved card is set before opening, but its masked digits appear only once the card method
    // is chosen.
    open([&](PaymentDetailsViewModel& vm) { vm.selectedCard = card; });
    int chooserOpened = 0;
    // The counter is hooked after opening, so it counts only the taps that follow.
    screen->controller->cardOptionsSelected = [&] { ++chooserOpened; };
    EXPECT_EQ(rows(0), (std::vector<std::vector<std::string>>{{"Card", "150.50 EGP"}, {"Wallet"}, {"Outlet"}}));

    // Paid by saved-card token: choosing the card opens the card chooser.
    EXPECT_ACCEPTED(chooseMethod("Card"));
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_EQ(rows(0)[0], (std::vector<std::string>{"Card", "150.50 EGP", "xxxx - 4242", "Use a different card"}));
    EXPECT_ACCEPTED(driver.tap("Use a different card"));
    EXPECT_EQ(chooserOpened, 2);

    // The card shows only on the chosen method's row.
    EXPECT_ACCEPTED(chooseMethod("Wallet"));
    EXPECT_EQ(rows(0)[0], (std::vector<std::string>{"Card", "150.50 EGP"}));
    // After moving to the wallet, the card row loses its chooser link, so this tap finds nothing
    // to tap.
    EXPECT_REFUSED(driver.tap("Use a different card"));
}

TEST_F(CheckoutTableTest, LinesAndCourierFeesUseTheConfiguredCurrency) {
    launch(R"({"merchant":{"merchantCode":"M1"},"chargeItems":[{"itemId":"i1","price":12.5,"quantity":1}]})");
    serveMerchant(R"({"paymentMethods":[]})");
    // The currency is set in the shared configuration before opening. Lines, fees and totals all
    // read it.
    RazuzSDKConfigurationManager::shared().currency = "USD";
    auto option = std::make_shared<DeliveryDataModel>();
    option->shippingFees = 30;
    open([&](PaymentDetailsViewModel& vm) {
        vm.anonymousMode = true;
        // In anonymous mode with an address, the courier row comes first in section 0 and shows
        // its name and fee.
        vm.controllerType = ControllerType::paymentWithAddress;
        vm.courier = std::make_shared<Courier>("C", "Bike", std::vector<std::shared_ptr<DeliveryDataModel>>{option});
    });
    EXPECT_EQ(rows(0)[0][1], "Bike");
    EXPECT_EQ(rows(0)[0].back(), "30.00 USD");
    // 12.50 for the item plus the 30 courier fee gives 42.50.
    EXPECT_EQ(breakup(), (std::vector<std::string>{"Subtotal 12.50 USD", "Total 42.50 USD"}));
}

TEST(CartLine, ALineWithoutAPriceAddsNothing) {
    struct Case {
        std::optional<double> price;
        std::optional<int64_t> quantity;
        double total;
    };
    // 20 × 3 = 60. A missing quantity counts as one, giving 20. A missing price gives 0 whatever
    // the quantity.
    for (const auto& c : std::vector<Case>{{20.0, 3, 60}, {20.0, std::nullopt, 20}, {std::nullopt, 3, 0}}) {
        CartItemCellViewModel line;
        line.item = CartItems{};
        line.item->price = c.price;
        line.item->quantity = c.quantity;
        EXPECT_EQ(line.totalPrice(), c.total);
    }
    // A line with no item at all also totals 0.
    EXPECT_EQ(CartItemCellViewModel().totalPrice(), 0);
}

TEST(NextActionRow, ShowsItsTextsAndRunsItsActionWhenTapped) {
    UIDriver driver;
    // Registers the checkout scenes so the named nib can be instantiated.
    registerCheckoutScenes();
    auto views = ui::Nib("NextActionTableViewCell").instantiate();
    ASSERT_EQ(views.size(), 1u);
    auto cell = std::dynamic_pointer_cast<NextActionTableViewCell>(views.front());
    ASSERT_TRUE(cell);
    auto row = std::make_shared<NextActionCellViewModel>();
    row->title = "Deliver somewhere else";
    cell->setup(row);
    driver.showOnScreen(cell);
    EXPECT_EQ(ui::shownTexts(*cell), (std::vector<std::string>{"Deliver somewhere else"}));
    // The button accepts the tap even when didSelect is unset.
    EXPECT_ACCEPTED(driver.tap(driver.byId<ui::Button>("nextAction")));  // no action: nothing happens

    int taps = 0;
    row->didSelect = [&] { ++taps; };
    EXPECT_ACCEPTED(driver.tap(driver.byId<ui::Button>("nextAction")));
    EXPECT_EQ(taps, 1);
}

TEST(CheckoutTableRows, ARowOfAnUnexpectedTypeIsAProgrammingError) {
    auto controller = PaymentDetailsController::create(PaymentDetailsViewModel::create());
    // A breakup row maps to its cell name. The next check shows an unknown row type does not.
    EXPECT_EQ(controller->cellIdentifier(std::make_shared<PaymentBreakupCellViewModel>("total", 1.0, false)),
              "PaymentBreakUpTableViewCell");
    // Debug builds stop; release builds give no cell name, so the row shows nothing.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(controller->cellIdentifier(std::make_shared<NextActionCellViewModel>()), ""),
                       "Unexpected view model type");
}
