// A person pays on the checkout's screens against the sandbox platform: the
// total the screen shows when they tap Confirm is what the host is told was
// paid, for every method, plan, discount and delivery; and the sandbox
// refuses a charge whose parts are not what it offers.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "tests/sandbox/SandboxFixture.h"
#include "tests/support/UIDriver.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/entry/HostScreens.h"
#include "zidedova/loyalty/LoyaltyViewModel.h"
#include "zidedova/loyalty/my-points/MyPointsNewViewController.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/CollectionView.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/records/addresses/Courier.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/services/PaymentInfo.h"

using namespace zidedova;
using test::SandboxTest;

namespace {

// Two shirts and a bag: 620.50 EGP, as in the example host.
struct Launch {
    bool savedCards = false;  // a registered customer who pays with a saved card
    bool allowVoucher = false;
    bool delivery = false;  // delivered to the customer's saved address
    // The person acts as soon as the methods are shown, while the screen may
    // still be finishing its own work; otherwise once everything has arrived.
    bool actAtOnce = false;
    std::optional<ChargeItemList> basket;  // another order than the two shirts and the bag
    std::string language = "en-gb";
};

// Fixture for tests that pay through the component's own screens. open() launches a checkout on
// `host`, the driver `ui` taps and types as a person would, and `completed` and `errors` collect
// what the host's callbacks were handed.
class SandboxMoney : public SandboxTest {
protected:
    // The base SetUp starts the sandbox and points the shared configuration at it. The scenes are
    // registered and a host screen shown only after that, so each open() has something to present
    // the checkout on.
    void SetUp() override {
        SandboxTest::SetUp();
        registerComponentScenes();
        host = std::make_shared<ui::ViewController>();
        ui.show(host);
    }

    // Closes whatever the component left open and lets the driver run what is queued. This happens
    // before the base TearDown resets the server the screens were talking to.
    void TearDown() override {
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
        SandboxTest::TearDown();
    }

    // Each call starts a fresh checkout. `completed` is cleared, so paid() reads only this
    // checkout's outcome, but `errors` is kept across calls. The launch model is built from
    // `options`, round-tripped through JSON, handed to launchAnonymousSDK, and then the method
    // list is waited on.
    void open(const std::string& reference, const Launch& options) {
        completed.clear();
        // The default basket is 2 × 250 + 1 × 120.5 = 620.50, the "Order amount" the receipt test
        // expects.
        ChargeItemList basket = options.basket.value_or(
            ChargeItemList{std::make_shared<ChargeItemsParamsModel>("sku-shirt", "Cotton shirt", 250, 2),
                           std::make_shared<ChargeItemsParamsModel>("sku-bag", "Canvas bag", 120.5, 1)});
        // The customer carries the sandbox token only when savedCards is set. The merchant
        // reference is the caller's, so each checkout in a loop gets its own order.
        auto built = std::make_shared<RazuzLaunchModel>(
            customer(options.savedCards),
            std::make_shared<LaunchMerchantModel>(test::kMerchantCode, reference, test::kSecureKey), basket,
            std::nullopt, options.allowVoucher, options.savedCards);
        // Payment ends on the receipt screen: the tests read its lines after confirm() and then
        // leave it with Done.
        built->skipReceipt = false;
        // The delivery address is part of the launch model's JSON form.
        auto json = nlohmann::ordered_json::parse(built->toJsonText());
        if (options.delivery) {
            json["merchant"]["serviceType"] = "DELIVERY";
            json["shippingAddress"] = {{"id", 1},
                                       {"isDefault", true},
                                       {"address", "12 Abbas El Akkad $#!$ Nasr City $#!$ Cairo"},
                                       {"governorate", {{"id", 1}, {"code", "CAI"}, {"namePrimaryLang", "Cairo"}}}};
        }
        // ASSERT_TRUE returns from this void helper on failure, so a model that does not parse
        // never reaches the launch.
        auto model = RazuzLaunchModel::fromJsonText(json.dump());
        ASSERT_TRUE(model);
        // An item's tax is the host's own field, set on the item it hands over.
        for (size_t i = 0; model->chargeItems() && i < model->chargeItems()->size(); ++i)
            (*model->chargeItems())[i]->tax = basket[i]->tax;
        // Only two callbacks are kept. The error callback appends to `errors`, and the completion
        // appends its value to `completed`, where paid() looks for a PaymentChargeResponse. The
        // status and other error callbacks are ignored.
        FrameworkHelper::shared().launchAnonymousSDK(
            host, true, false, std::nullopt, nullptr, std::make_shared<RazuzLaunchModel>(std::move(*model)),
            server->baseURL(), options.language, "EGP", false, false, [](std::optional<RazuzSDKStatusCode>) {},
            [](std::shared_ptr<RazuzError>) {}, [this](std::shared_ptr<RazuzError> error) { errors.push_back(error); },
            [this](std::any value) { completed.push_back(value); }, [](std::any) {});
        // `return settle();` is allowed because both functions return void. With actAtOnce, the
        // helper instead waits only until the spinner is gone and the outlet method is listed. The
        // test then acts while later work may still be running.
        if (!options.actAtOnce) return settle();
        ASSERT_TRUE(ui.pump().runUntil(
            [this] { return !ui.progressVisible() && ui.screenText().find("Pay at an outlet") != std::string::npos; }));
    }

    // Pumps until nothing waits on the platform.
    void settle() {
        // The loop runs a fixed twenty rounds rather than stopping at the first quiet moment. Work
        // that one round's advance(0.5) sets off gets drained and waited on in the next round.
        for (int round = 0; round < 20; ++round) {
            ui.drain();
            ASSERT_TRUE(ui.pump().runUntil([this] { return !ui.progressVisible(); }));
            ui.advance(0.5);
        }
        ui.drain();
    }

    // Returns the second cell of the first row whose first cell equals `title`, or "" when there
    // is none. An absent Tax or Discount line on both the checkout and the receipt therefore still
    // compares equal.
    std::string line(const std::string& title) {
        for (const auto& row : ui.rowTexts())
            if (row.size() >= 2 && row[0] == title) return row[1];
        return "";
    }
    std::string total() { return line("Total"); }

    // The receipt's amount lines, a discount counted off, less its total: 0 when they add up.
    double receiptShortfall() {
        double sum = 0, shownTotal = 0;
        for (const auto& row : ui.rowTexts()) {
            // Only two-cell rows with an amount in EGP count. strtod reads the leading number and
            // stops at " EGP".
            if (row.size() != 2 || row[1].find(" EGP") == std::string::npos) continue;
            double amount = std::strtod(row[1].c_str(), nullptr);
            if (row[0] == "Total") {
                shownTotal = amount;
            } else {
                sum += row[0] == "Discount" ? -amount : amount;
            }
        }
        // Rounding to cents keeps floating-point leftovers such as 1e-13 from failing an exact
        // comparison with 0.
        return std::round((sum - shownTotal) * 100) / 100;
    }

    // The button is searched for inside the matched row's cell, so the tap selects that method and
    // not the first selectPaymentMethod button on screen.
    void chooseMethod(const std::string& name) {
        auto row = ui.findRow({name});
        ASSERT_TRUE(row.cell) << name;
        ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>("selectPaymentMethod", row.cell)));
        settle();
    }

    // The saved card ending 1111, from the chooser the card method opens.
    void chooseSavedCard() {
        chooseMethod("Card");
        auto row = ui.findRow({"xxxx-1111"});
        ASSERT_TRUE(row.cell);
        ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>("select_card", row.cell)));
        settle();
        ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close")));
        settle();
    }

    // The plan tiles are taken to be the first visible collection view with more than one item in
    // section 0. In the bounds test that is the full amount plus three plans, so item 1 is the
    // first plan.
    std::shared_ptr<ui::CollectionView> planTiles() {
        for (const auto& tiles : ui.visible<ui::CollectionView>())
            if (tiles->numberOfItems(0) > 1) return tiles;
        return nullptr;
    }

    // Taps Confirm (answering the CVV prompt when one comes) and returns the total it showed.
    std::string confirm() {
        std::string shown = total();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        settle();
        if (ui.alert()) {
            EXPECT_ACCEPTED(ui.answerAlert("OK", {"123"}));
            settle();
        }
        return shown;
    }

    // The amount the host was told was paid, as the screen writes amounts.
    std::string paid() {
        for (const auto& value : completed) {
            // The pointer form of any_cast yields null for any other stored type, so other
            // completion values are skipped.
            if (auto charge = std::any_cast<std::shared_ptr<PaymentChargeResponse>>(&value); charge && *charge) {
                char text[32];
                std::snprintf(text, sizeof text, "%.2f EGP", (*charge)->paymentAmount.value_or(-1));
                return text;
            }
        }
        // Without a charge the result is "nothing", or the most recent error, which may come from
        // an earlier open() since `errors` is never cleared.
        return errors.empty() ? "nothing" : "error: " + errors.back()->message.value_or("");
    }

    test::UIDriver ui;
    std::shared_ptr<ui::ViewController> host;
    std::vector<std::any> completed;
    std::vector<std::shared_ptr<RazuzError>> errors;
};

}  // namespace

TEST_F(SandboxMoney, TheTotalAtConfirmIsWhatIsPaidForEveryMethodPlanDiscountAndDelivery) {
    struct Case {
        const char* name;
        Launch launch;
        std::function<void()> choose;
        const char* total;  // at Confirm, and paid
    };
    auto typedCard = [this] {
        // The card method is already chosen for a person who types a card.
        ASSERT_ACCEPTED(ui.type("Card number", "4111111111111111"));
        ASSERT_ACCEPTED(ui.type("MM/YY", "1230"));
        ASSERT_ACCEPTED(ui.type("CVV", "123"));
    };
    auto wallet = [this](const char* option) {
        chooseMethod("Mobile wallet");
        ASSERT_ACCEPTED(ui.choose(option));
        settle();
    };
    // Each case opens its own checkout with a reference numbered from `order`, and ends by tapping
    // Done on the receipt before the next opens.
    const Case cases[] = {
        {"typed card at once, its tier's fee", {.actAtOnce = true}, typedCard, "629.81 EGP"},
        {"wallet notification, the wallet's own fee",
         {},
         [&] {
             wallet("Send a payment request to my wallet");
             ASSERT_ACCEPTED(ui.type("Wallet mobile number", test::kCustomerMobile));
         },
         "627.71 EGP"},
        {"wallet QR code", {}, [&] { wallet("Scan a QR code"); }, "627.71 EGP"},
        {"pay at an outlet", {}, [&] { chooseMethod("Pay at an outlet"); }, "623.50 EGP"},
        {"bank installments: the plan's method fee",
         {.savedCards = true},
         [&] {
             chooseSavedCard();
             auto tiles = planTiles();
             ASSERT_TRUE(tiles);
             // Item 0 is the full amount, so item 1 is the first plan, which the next check finds
             // marked as 6 Months.
             ASSERT_ACCEPTED(ui.tapItem(*tiles, ui::IndexPath{0, 1}));
             settle();
             // The tile is marked and the fee is the plan's.
             EXPECT_NE(ui.screenText().find("(•) 6 Months"), std::string::npos) << ui.screenText();
             EXPECT_EQ(line("Razuz Fees"), "18.61 EGP");
         },
         "639.11 EGP"},
        {"coupon", {.savedCards = true, .allowVoucher = true},
         [&] {
             chooseSavedCard();
             ASSERT_ACCEPTED(ui.type("Voucher code", "SAVE10"));
             ASSERT_ACCEPTED(ui.tap("Apply"));
             settle();
         },
         "619.81 EGP"},
        {"redeemed points",
         {.savedCards = true},
         [&] {
             chooseSavedCard();
             ASSERT_ACCEPTED(ui.type("Amount to redeem", "100"));
             ui.endEditing(ui.topViewController()->view());
             settle();
             EXPECT_EQ(line("Discount"), "100.00 EGP");
         },
         "529.81 EGP"},
        {"delivery with the courier's fee and tax",
         {.delivery = true},
         [&] {
             typedCard();
             EXPECT_EQ(line("Tax"), "6.30 EGP");
         },
         "681.11 EGP"},
    };
    int order = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open("order-money-" + std::to_string(++order), c.launch);
        c.choose();
        // Tax and discount are read on the checkout screen before paying, so they can be compared
        // with the receipt's lines afterwards.
        const std::string tax = line("Tax");
        const std::string discount = line("Discount");
        std::string shown = confirm();
        EXPECT_EQ(shown, c.total);
        EXPECT_EQ(paid(), shown);
        // The receipt's lines are the checkout's: the same tax, discount and
        // total, and they add up to what was paid.
        EXPECT_EQ(total(), shown);
        EXPECT_EQ(line("Tax"), tax);
        EXPECT_EQ(line("Discount"), discount);
        EXPECT_EQ(receiptShortfall(), 0) << ui.screenText();
        ASSERT_ACCEPTED(ui.tap("Done"));
        settle();
    }

    // The points left the customer's account as the charge carried them: 1000 at 0.10 each.
    auto info = await<std::optional<CustomerLoyaltyInfo>>(
        [](auto done) { LoyaltyInfo::shared().getCustomerAuthData(done); });
    ASSERT_TRUE(info.record && info.record->loyaltyAccount());
    EXPECT_EQ(info.record->loyaltyAccount()->balance, 4000.0);
}

// With the plan, the total is 620.50 + 18.61 = 639.11. Going to the wallet and back to the card
// must drop the plan mark and return to the card's 629.81.
TEST_F(SandboxMoney, AnotherMethodClearsTheChosenPlanAndTheScreenSaysSo) {
    open("order-plan-1", {.savedCards = true});
    chooseSavedCard();
    ASSERT_ACCEPTED(ui.tapItem(*planTiles(), ui::IndexPath{0, 1}));
    settle();
    EXPECT_EQ(total(), "639.11 EGP");

    EXPECT_NE(ui.screenText().find("(•) 6 Months"), std::string::npos);
    // Choosing another method between two card selections is what should clear the plan. Choosing
    // the card twice in a row would not exercise that.
    chooseMethod("Mobile wallet");
    chooseSavedCard();  // the card again
    EXPECT_EQ(ui.screenText().find("(•) 6 Months"), std::string::npos) << ui.screenText();
    EXPECT_EQ(total(), "629.81 EGP");
    std::string shown = confirm();
    EXPECT_EQ(paid(), shown);
}

// Both ways of leaving are tried. Each time the same customer's next checkout with the card must
// show the plain 629.81, not the 619.81 the abandoned coupon gave.
TEST_F(SandboxMoney, ACouponLeftBehindIsNotChargedOnTheNextCheckout) {
    // Left with Back, or closed by the host.
    const std::function<void()> leave[] = {[this] { ASSERT_ACCEPTED(ui.tap("Back")); },
                                           [this] { host->dismiss(false); }};
    int order = 0;
    for (const auto& away : leave) {
        open("order-left-" + std::to_string(++order), {.savedCards = true, .allowVoucher = true});
        chooseSavedCard();
        ASSERT_ACCEPTED(ui.type("Voucher code", "SAVE10"));
        ASSERT_ACCEPTED(ui.tap("Apply"));
        settle();
        EXPECT_EQ(total(), "619.81 EGP");
        away();
        settle();

        // The next checkout reuses `order` unchanged. Its reference differs from the abandoned one
        // only by the "next" prefix.
        open("order-next-" + std::to_string(order), {.savedCards = true, .allowVoucher = true});
        chooseSavedCard();
        std::string shown = confirm();
        EXPECT_EQ(shown, "629.81 EGP");
        EXPECT_EQ(paid(), shown);
        ASSERT_ACCEPTED(ui.tap("Done"));
        settle();
    }
}

// The points are typed but editing never ends, so the total still reads 629.81. The first Confirm
// must stop with a toast instead of charging. Only the second Confirm pays 529.81.
TEST_F(SandboxMoney, PointsTypedJustBeforeConfirmShowTheirTotalBeforeAnythingIsCharged) {
    open("order-points-late", {.savedCards = true});
    chooseSavedCard();
    ASSERT_ACCEPTED(ui.type("Amount to redeem", "100"));
    EXPECT_EQ(total(), "629.81 EGP");
    ASSERT_ACCEPTED(ui.tap("Confirm Payment"));
    // A single drain rather than settle() lets the toast and the absence of a CVV alert be checked
    // before the driver advances.
    ui.drain();
    EXPECT_EQ(ui.lastToast(), "The total has changed. Check it, then tap Confirm Payment again.");
    EXPECT_FALSE(ui.alert());
    settle();
    EXPECT_TRUE(completed.empty());

    std::string shown = confirm();
    EXPECT_EQ(shown, "529.81 EGP");
    EXPECT_EQ(paid(), shown);

    // The history's newest line is the redemption: 1000 points, worth the 100 EGP they took off.
    auto history = await<std::optional<CustomerPointsHistoryModel>>(
        [](auto done) { LoyaltyInfo::shared().getCustomerPoints(0, done); });
    ASSERT_TRUE(history.record && history.record->loyaltyTransactionModels);
    ASSERT_FALSE(history.record->loyaltyTransactionModels->empty());
    // front() is taken as the newest line. It should show 1000 points and 100 EGP going out, both
    // as negatives.
    const auto& newest = history.record->loyaltyTransactionModels->front();
    EXPECT_EQ(newest.points, -1000.0);
    EXPECT_EQ(newest.amount, -100.0);
}

// The charge is made directly through PaymentInfo, with no screens, so each part of it can be set
// wrong on purpose. launch(..., true) resets the order to one 250 item and gives the customer the
// token.
TEST_F(SandboxMoney, TheSandboxRefusesAChargeWhosePartsAreNotItsOwn) {
    SavedCard visa;
    visa.token = "tok_sandbox_visa_1111";
    visa.lastFourDigits = "1111";
    // The plan argument 0 is used for a charge with no installment plan. Each case passes its own
    // amount, where 250 matches the launched item.
    auto payCard = [&](double amount, int64_t plan) {
        return await<std::shared_ptr<PaymentChargeResponse>>([&](auto done) {
            PaymentInfo::shared().payWithSelectedCard(visa, "123", plan, amount, false, nullptr, done);
        });
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        double amount;
        int64_t plan;
        const char* code;
    };
    // Builds a chosen courier with a single option: fee 45, and the given tax on the courier code.
    auto courier = [](double tax) {
        auto option = std::make_shared<DeliveryDataModel>();
        option->name = "Next day", option->code = "NEXT_DAY", option->courierCode = "SBX-EXPRESS";
        option->shippingFees = 45.0, option->tax = tax;
        auto chosen = std::make_shared<Courier>();
        chosen->deliveryDataModelObjects = std::vector<std::shared_ptr<DeliveryDataModel>>{option};
        return chosen;
    };
    // Points: 10 points at the 0.10 rate quoted above are worth 1.00, not the 100 claimed.
    // Courier: a 1.0 tax against the 6.3 the delivered charge below is accepted with. Plan: 600
    // lies inside the bank's 500 to 50000 bounds, so only the plan number 99 is wrong.
    const Case cases[] = {
        {"an amount below the items'", [] {}, 200, 0, "AMOUNT_MISMATCH"},
        {"points worth less than they claim",
         [] {
             LoyaltyInfo::shared().loyaltyPoints = 10;
             LoyaltyInfo::shared().loyaltyPointsMonetary = 100;
         },
         250, 0, "POINTS_MISMATCH"},
        {"a courier's tax that is not the courier's",
         [&] {
             SDKInitializeModel::shared().merchant->serviceType = "DELIVERY";
             ShippingInfo::shared().selectedCourier = courier(1.0);
         },
         250, 0, "DELIVERY_MISMATCH"},
        {"a plan the bank does not offer", [] { orderOf(600); }, 600, 99, "INSTALLMENT_PLAN_MISMATCH"},
    };
    int order = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launch("order-refused-" + std::to_string(++order), true);
        c.arrange();
        auto outcome = payCard(c.amount, c.plan);
        EXPECT_FALSE(outcome.record);
        ASSERT_TRUE(outcome.error);
        // Every refusal must arrive as an error with code 409 and no charge record.
        EXPECT_EQ(outcome.error->errorCode, 409);
        // The shared loyalty and shipping state outlives a case, so it is cleared before the next
        // case's arrange runs.
        LoyaltyInfo::shared().loyaltyPoints.reset();
        LoyaltyInfo::shared().loyaltyPointsMonetary.reset();
        ShippingInfo::shared().selectedCourier = nullptr;
    }
    // The courier's own fee and tax are charged.
    launch("order-delivered", true);
    SDKInitializeModel::shared().merchant->serviceType = "DELIVERY";
    ShippingInfo::shared().selectedCourier = courier(6.3);
    auto delivered = payCard(250, 0);
    ASSERT_TRUE(delivered.record);
    EXPECT_EQ(delivered.record->taxes, 6.3);
    // Expected amount: 250 + 45 + 6.3 plus whatever fee the sandbox reported, so the fee itself is
    // not pinned here.
    EXPECT_EQ(delivered.record->paymentAmount, 250 + 45 + 6.3 + delivered.record->razuzFees.value_or(0));
    ShippingInfo::shared().selectedCourier = nullptr;
}

// The receipt must show the 100.00 discount that the points bought. A points screen opened
// afterwards must show 4000 left, not the 5000 the checkout read.
TEST_F(SandboxMoney, PaidPartlyInPointsTheReceiptShowsTheDiscountAndThePointsScreenTheBalanceLeft) {
    open("order-points-balance", {.savedCards = true});
    chooseSavedCard();
    EXPECT_NE(ui.screenText().find("You have 5000 points, worth 500.00 EGP"), std::string::npos) << ui.screenText();
    ASSERT_ACCEPTED(ui.type("Amount to redeem", "100"));
    ui.endEditing(ui.topViewController()->view());
    settle();
    std::string shown = confirm();
    EXPECT_EQ(paid(), shown);
    std::vector<std::string> lines;
    for (const auto& row : ui.rowTexts())
        if (row.size() == 2 && row[1].find(" EGP") != std::string::npos) lines.push_back(row[0] + " " + row[1]);
    EXPECT_EQ(lines, (std::vector<std::string>{"Order amount 620.50 EGP", "Razuz Fees 9.31 EGP",
                                               "Discount 100.00 EGP", "Total 529.81 EGP"}));
    ASSERT_ACCEPTED(ui.tap("Done"));
    settle();

    // The points screen the host opens next shows what is left, not what the checkout read.
    auto launch = std::make_shared<RazuzLaunchModel>(
        customer(true),
        std::make_shared<LaunchMerchantModel>(test::kMerchantCode, "order-points-after", test::kSecureKey),
        std::nullopt, std::nullopt);
    auto points = std::dynamic_pointer_cast<MyPointsNewViewController>(
        presentScreen(host, HostScreens::myPoints, false, launch, server->baseURL(), "en-gb", "EGP", {}));
    ASSERT_TRUE(points);
    // Its requests answer in any order: waits for the balance, whichever it is, and both histories.
    ui.pump().runUntil([&] {
        auto shown = ui.screenText();
        bool balance = shown.find("4000.0") != std::string::npos || shown.find("5000.0") != std::string::npos;
        auto model = points->viewModel();
        return balance && !model->isPointsFetchInProgress && !model->isVouchersFetchInProgress;
    });
    settle();
    const std::string screen = ui.screenText();
    EXPECT_NE(screen.find("4000"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("5000"), std::string::npos) << screen;
    ASSERT_ACCEPTED(ui.tap("Back"));
    settle();
}

// Each mug carries a tax of 14, so two mugs give a subtotal of 200.00 and a tax of 28.00. The
// charge must be 228 plus the fee shown on screen.
TEST_F(SandboxMoney, AnItemsTaxIsInWhatIsChargedAndWhatTheHostIsToldWasPaid) {
    auto mugs = std::make_shared<ChargeItemsParamsModel>("sku-mug", "Mug", 100, 2);
    mugs->tax = 14;
    open("order-taxed", {.savedCards = true, .basket = ChargeItemList{mugs}});
    chooseSavedCard();
    EXPECT_EQ(line("Subtotal"), "200.00 EGP");
    EXPECT_EQ(line("Tax"), "28.00 EGP");
    // The fee is read from the screen rather than fixed, so only the tax's place in the sum is
    // checked.
    const double fee = std::strtod(line("Razuz Fees").c_str(), nullptr);
    std::string shown = confirm();
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f EGP", 228 + fee);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(paid(), shown);
    // The receipt reads the same lines, and they add up to what was paid.
    EXPECT_EQ(line("Tax"), "28.00 EGP");
    EXPECT_EQ(total(), shown);
    EXPECT_EQ(receiptShortfall(), 0) << ui.screenText();
}

// Bounds are inclusive and count the item's tax. 450 + 50 reaches exactly 500 and is offered,
// while 499.99 and 50000.01 are not. At 50000 the plans are only checked for, not paid.
TEST_F(SandboxMoney, OnlyPlansWhoseBoundsHoldTheAmountAreOfferedAndAnOfferedOneIsPaid) {
    // The sandbox bank's three plans take 500.00 to 50000.00.
    struct Case {
        const char* name;
        double price;
        std::optional<double> tax;
        bool offered;
        bool pay;  // a plan is chosen and paid
    };
    const Case cases[] = {
        {"below the minimum", 200, std::nullopt, false, false},
        {"a cent below the minimum", 499.99, std::nullopt, false, false},
        {"at the minimum", 500, std::nullopt, true, true},
        {"at the minimum with the item's tax", 450, 50, true, true},
        {"at the maximum", 50000, std::nullopt, true, false},
        {"a cent above the maximum", 50000.01, std::nullopt, false, false},
    };
    int order = 0;
    for (const auto& c : cases) {
        // Checkouts that end unpaid leave with Back. Paid ones end on the receipt with Done.
        SCOPED_TRACE(c.name);
        // A checkout left unpaid is closed before the next one opens: a launch
        // while one is open is refused.
        auto leave = [this] {
            ASSERT_ACCEPTED(ui.tap("Back"));
            settle();
        };
        auto item = std::make_shared<ChargeItemsParamsModel>("sku-sofa", "Sofa", c.price, 1);
        item->tax = c.tax;
        open("order-bounds-" + std::to_string(++order), {.savedCards = true, .basket = ChargeItemList{item}});
        chooseSavedCard();
        auto tiles = planTiles();
        ASSERT_EQ(tiles != nullptr, c.offered) << ui.screenText();
        if (!c.offered) {
            EXPECT_EQ(ui.screenText().find("Months"), std::string::npos) << ui.screenText();
            leave();
            continue;
        }
        // The four tiles are the full amount and the three plans.
        EXPECT_EQ(tiles->numberOfItems(0), 4);  // the full amount and the three plans
        if (!c.pay) {
            leave();
            continue;
        }
        ASSERT_ACCEPTED(ui.tapItem(*tiles, ui::IndexPath{0, 1}));
        settle();
        std::string shown = confirm();
        EXPECT_EQ(paid(), shown);
        ASSERT_ACCEPTED(ui.tap("Done"));
        settle();
    }
}

// Card, expiry and CVV digits come from both Arabic-Indic and Extended Arabic-Indic digit sets.
// Each field must show ASCII digits in its own format: the card grouped in fours, the expiry as
// 12/30. The payment must still match the total shown.
TEST_F(SandboxMoney, DigitsTypedOnAnArabicKeyboardAreReadAsDigitsInEveryNumericFieldAndPaid) {
    struct Typed {
        const char* field;
        const char* typed;
        const char* shown;
    };
    struct Case {
        const char* name;
        Launch launch;
        std::function<void()> reach;
        std::vector<Typed> fields;
    };
    const Case cases[] = {
        {"a typed card",
         {.actAtOnce = true},
         [] {},
         {{"Card number", "٤١١١١١١١١١١١١١١١", "4111 1111 1111 1111"},
          {"MM/YY", "۱۲۳۰", "12/30"},
          {"CVV", "١٢٣", "123"}}},
        {"a wallet number",
         {},
         [this] {
             chooseMethod("Mobile wallet");
             ASSERT_ACCEPTED(ui.choose("Send a payment request to my wallet"));
             settle();
         },
         {{"Wallet mobile number", "٠١٠٠١٢٣٤٥٦٧", "01001234567"}}},
        // The CVV is then asked for at Confirm, and typed in Arabic too.
        {"points, with a saved card",
         {.savedCards = true},
         [this] { chooseSavedCard(); },
         {{"Amount to redeem", "۱۰۰", "100"}}},
    };
    int order = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open("order-digits-" + std::to_string(++order), c.launch);
        c.reach();
        for (const auto& typed : c.fields) {
            SCOPED_TRACE(typed.field);
            auto field = ui.find<ui::TextField>(typed.field);
            ASSERT_TRUE(field);
            ASSERT_ACCEPTED(ui.type(field, typed.typed));
            EXPECT_EQ(field->textOrEmpty(), typed.shown);
        }
        // Ending editing commits the last typed field before the total is read and Confirm is
        // tapped.
        ui.endEditing(ui.topViewController()->view());
        settle();
        std::string shown = total();
        ASSERT_ACCEPTED(ui.tap("Confirm Payment"));
        settle();
        if (ui.alert()) {
            // The CVV prompt is answered in Arabic digits too, so the prompt is covered as well as
            // the checkout's fields.
            ASSERT_ACCEPTED(ui.answerAlert("OK", {"١٢٣"}));
            settle();
        }
        EXPECT_EQ(paid(), shown);
        ASSERT_ACCEPTED(ui.tap("Done"));
        settle();
    }

    // A keystroke that is no digit at all is refused in words.
    open("order-digits-letter", {.actAtOnce = true});
    auto number = ui.find<ui::TextField>("Card number");
    // Only the non-digit is dropped. The 4 before it stays and the toast explains why.
    ASSERT_ACCEPTED(ui.type(number, "4x"));
    EXPECT_EQ(number->textOrEmpty(), "4");
    EXPECT_EQ(ui.lastToast(), "Only digits can be typed here.");
}

// The balance caps the redemption. Typing 600 leaves the field at 500.00, and the total becomes
// 629.81 − 500.00 = 129.81.
TEST_F(SandboxMoney, PointsBeyondTheBalanceAreToldInWordsAndTheFieldHoldsTheMostThatIsThenPaid) {
    // 5000 points worth 500.00 EGP, on a 629.81 EGP order.
    open("order-points-most", {.savedCards = true});
    chooseSavedCard();
    auto field = ui.find<ui::TextField>("Amount to redeem");
    ASSERT_TRUE(field);
    ASSERT_ACCEPTED(ui.type(field, "600"));
    EXPECT_EQ(ui.lastToast(), "You can use at most 500.00 EGP of your points.");
    EXPECT_EQ(field->textOrEmpty(), "500.00");
    ui.endEditing(ui.topViewController()->view());
    settle();
    EXPECT_EQ(line("Discount"), "500.00 EGP");
    std::string shown = confirm();
    EXPECT_EQ(shown, "129.81 EGP");
    EXPECT_EQ(paid(), shown);
}

// Points and a voucher are not used together. Committing points after SAVE10 clears the voucher
// with a toast, empties its field and leaves only the 100.00 points discount.
TEST_F(SandboxMoney, PointsThatClearACouponLeaveTheVoucherFieldReadingWhatApplies) {
    open("order-coupon-then-points", {.savedCards = true, .allowVoucher = true});
    chooseSavedCard();
    ASSERT_ACCEPTED(ui.type("Voucher code", "SAVE10"));
    ASSERT_ACCEPTED(ui.tap("Apply"));
    settle();
    ASSERT_ACCEPTED(ui.type("Amount to redeem", "100"));
    ui.endEditing(ui.topViewController()->view());
    // A drain, not settle(), so the toast is read before later rounds could replace it.
    ui.drain();
    EXPECT_EQ(ui.lastToast(), "Voucher cleared, You can't use Loyalty and Voucher together");
    settle();
    auto code = ui.find<ui::TextField>("Voucher code");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->textOrEmpty(), "");
    EXPECT_EQ(line("Discount"), "100.00 EGP");
    std::string shown = confirm();
    EXPECT_EQ(paid(), shown);
}
