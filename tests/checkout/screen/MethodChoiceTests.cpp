/*
 * Tests how choosing a payment method on the checkout screen changes the card entry, the
 * saved-card chooser, the voucher and the redeemed points, and what the final charge request
 * carries. Each test routes fake server replies and launches the screen through the
 * CheckoutScreenTest fixture. It then drives the screen through the ui driver the way a person
 * would. Finally it checks the screen text, toasts, the shared LoyaltyInfo state and the recorded
 * POST bodies. Tests that loop over cases dismiss the host and drain the ui after each case, so
 * the next launch starts with no screen presented.
 */
#include <gtest/gtest.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/platform/ui/RadioButton.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/Localized.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// Adds helpers to the screen fixture that several tests here share: canned replies for a customer
// with points and one saved card, reading the displayed total, applying a coupon, and fetching the
// one charge body.
class MethodChoice : public CheckoutScreenTest {
protected:
    // A merchant that takes cards and points (0.1 money a point, at least 100
    // points), and a customer with 1000 points and one saved card.
    void routePointsAndASavedCard() {
        server.route("GET", kMerchantPath,
                     FakeReply::json(200, R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},)"
                                          R"({"code":"Loyalty","name":"Points"}]})"));
        // With a monetary value of 100 for a balance of 1000, redeeming 10.00 costs 100 points,
        // exactly the minimum. Redeeming 5.00 costs 50 points and is below it.
        server.route("GET", kAuthDataPath,
                     FakeReply::json(200, R"({"walletAccounts":[{"accountTypeCode":"LYA","balance":1000,)"
                                          R"("monetaryValue":"100","minRedemptionPoints":"100"}]})"));
        server.route("GET", kCardsPath,
                     FakeReply::json(200, R"({"statusCode":200,"cards":[{"brand":"Visa","lastFourDigits":"4242",)"
                                          R"("token":"tok-4242"}]})"));
    }

    // Scans the table rows for the one whose first cell is Total and returns its last cell, such
    // as 180.00 EGP. An empty string means no Total row is on screen.
    std::string totalShown() {
        for (const auto& row : ui.rowTexts())
            if (!row.empty() && row[0] == "Total") return row.back();
        return "";
    }

    // Waits for the coupon reply, so the discount is already on screen when the caller reads the
    // total.
    void applyCoupon(const std::string& code) {
        EXPECT_ACCEPTED(ui.type("Voucher code", code));
        EXPECT_ACCEPTED(ui.tap("Apply"));
        waitForServer();
    }

    // Records a failure unless exactly one charge was posted. It returns an empty json rather than
    // indexing an empty list, so the test can go on to its other checks.
    nlohmann::ordered_json onlyCharge() {
        auto charges = sent("POST", kChargePath);
        EXPECT_EQ(charges.size(), 1u);
        return charges.empty() ? nlohmann::ordered_json() : charges[0].jsonBody();
    }
};

}  // namespace

TEST_F(MethodChoice, AMethodIsChosenByItsRowOrItsRadioButtonNamedAfterIt) {
    launch({.skipReceipt = true});
    // A guest typing a card has the card method chosen for them; each radio reads with its method's name.
    auto screen = ui.screenText();
    // A radio row reads as "- (•) Name" when chosen and "- ( ) Name" otherwise. The trailing
    // newline makes the match cover the whole name.
    EXPECT_NE(screen.find("- ( ) Reference number\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("- (•) Card\n"), std::string::npos) << screen;

    // Tapping the method's row, not its radio, must switch the choice.
    EXPECT_ACCEPTED(ui.tapRow({"Wallet"}));
    screen = ui.screenText();
    EXPECT_NE(screen.find("- (•) Wallet\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("- ( ) Card\n"), std::string::npos) << screen;
    EXPECT_NO_THROW(
        ui.find<ui::RadioButton>("Send a payment request to my wallet"));  // the wallet's own options follow

    // Choosing by the radio's name is the second way to switch. The wallet's own options must go
    // away with the wallet, so finding their radio now throws.
    EXPECT_ACCEPTED(ui.choose("Reference number"));
    screen = ui.screenText();
    EXPECT_NE(screen.find("- (•) Reference number\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("- ( ) Wallet\n"), std::string::npos) << screen;
    EXPECT_THROW(ui.find<ui::RadioButton>("Send a payment request to my wallet"), ui::DriverError);
}

TEST_F(MethodChoice, ConfirmWithACardMethodButNoCardTellsThePerson) {
    // The launch says nothing of card tokens: no card row and no chooser.
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "registered customer" : "guest");
        auto model = launchModel({.customerToken = registered});
        // With the setting unset, neither the card-entry row nor the saved-card chooser appears,
        // so Card can be chosen with no card to pay by.
        model->paymentWithCardToken = std::nullopt;
        launch({}, model);
        chooseMethod("Card");
        EXPECT_THROW(ui.find<ui::TextField>("Card number"), ui::DriverError);
        // Confirm is refused with a toast, no charge is posted and the checkout stays up.
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        EXPECT_EQ(ui.lastToast(), Localized::string("select_card_for_payment"));
        EXPECT_TRUE(sent("POST", kChargePath).empty());
        EXPECT_TRUE(checkoutShown());
        // Closing the screen and draining the ui lets the next pass launch a new screen.
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
    }
}

TEST_F(MethodChoice, ChoosingCardOffersWhatTheLaunchAsksForWhetherOrNotTheCustomerHasAToken) {
    server.route("GET", kCardsPath,
                 FakeReply::json(200, R"({"statusCode":200,"cards":[{"brand":"Visa","lastFourDigits":"4242","token":"tok-4242"}]})"));
    // token is whether the customer has a token, and byToken is the paymentWithCardToken setting.
    // The expected rows depend on byToken alone: absent shows neither, false shows card entry, and
    // true shows the chooser.
    struct Case {
        bool token;
        std::optional<bool> byToken;
        bool cardRow;  // the card-entry row follows the card method
        bool chooser;  // the saved cards to choose from
    };
    for (const Case& c : {Case{false, std::nullopt, false, false}, Case{true, std::nullopt, false, false},
                          Case{false, false, true, false}, Case{true, false, true, false},
                          Case{false, true, false, true}, Case{true, true, false, true}}) {
        SCOPED_TRACE(std::string(c.token ? "token" : "no token") + ", setting " +
                     (c.byToken ? (*c.byToken ? "true" : "false") : "absent"));
        auto model = launchModel({.customerToken = c.token});
        model->paymentWithCardToken = c.byToken;
        launch({}, model);
        // Going to another method and back makes the person, not the launch, choose Card.
        chooseMethod("Reference number");
        chooseMethod("Card");
        // Lets the card list reply arrive before the chooser is checked.
        waitForServer();
        EXPECT_NE(ui.screenText().find("- (•) Card\n"), std::string::npos) << ui.screenText();
        // Finding a field that is not there throws DriverError, which counts here as no card row.
        bool cardRow = true;
        try {
            ui.find<ui::TextField>("Card number");
        } catch (const ui::DriverError&) {
            cardRow = false;
        }
        EXPECT_EQ(cardRow, c.cardRow);
        EXPECT_EQ(screen()->chooseCardView != nullptr, c.chooser);
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
    }
}

TEST_F(MethodChoice, TheChargeCarriesTheVoucherOnlyWhenTheScreenCountsIt) {
    server.route("GET", kCardsPath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","cards":[{"brand":"Visa","lastFourDigits":"4242",)"
                                      R"("token":"tok-4242"}]})"));
    server.route("POST", kCouponPath, FakeReply::json(200, R"({"discountAmount":20})"));
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    for (bool changesMethod : {false, true}) {
        SCOPED_TRACE(changesMethod ? "another method before paying" : "paid with the coupon's method");
        server.clearRequests();
        launch({.skipReceipt = true, .allowVoucher = true, .customerToken = true});
        // Read before any method or coupon is chosen, this is the undiscounted total that the
        // method-change case must return to.
        const std::string undiscounted = totalShown();
        chooseMethod("Card");
        waitForServer();
        pickSavedCard();
        applyCoupon("save20");
        // A discount of 20 on 200.00 gives 180.00.
        EXPECT_EQ(totalShown(), "180.00 EGP");
        if (changesMethod) {
            chooseMethod("Wallet");
            // The new method starts without the discount, and the person learns the voucher went;
            // a wallet's charge carries no coupon, so none can be applied meanwhile.
            EXPECT_EQ(ui.lastToast(), Localized::string("voucher_removed_method_changed"));
            EXPECT_FALSE(LoyaltyInfo::shared().voucher);
            // EXPECT_REFUSED shows that the Voucher code field takes no typing while Wallet is
            // chosen.
            EXPECT_REFUSED(ui.type("Voucher code", "save20"));
            chooseMethod("Card");
            waitForServer();
            pickSavedCard();
        }
        const std::string shown = totalShown();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        // Taps OK on the alert with 987 typed into its field, which lets the charge go out.
        EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
        waitForServer();
        auto charge = onlyCharge();
        if (!changesMethod) {
            ASSERT_TRUE(charge.contains("couponValidationRequest")) << charge.dump();
            // The code typed as save20 is sent upper-cased.
            EXPECT_EQ(charge["couponValidationRequest"].value("coupon", ""), "SAVE20");
            // The coupon was checked for the amount the charge sends.
            EXPECT_EQ(charge["couponValidationRequest"].value("purchaseAmount", 0.0), charge.value("amount", 0.0));
            EXPECT_EQ(shown, "180.00 EGP");
        } else {
            EXPECT_FALSE(charge.contains("couponValidationRequest")) << charge.dump();
            // After the method change, the confirmed total is the undiscounted one again.
            EXPECT_EQ(shown, undiscounted);
        }
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
    }
}

TEST_F(MethodChoice, AVoucherIsNotOfferedWithATypedCardWhoseChargeCannotCarryIt) {
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "registered customer" : "guest");
        auto model = launchModel({.skipReceipt = true, .allowVoucher = true, .customerToken = registered});
        // The setting is false, so Card is chosen at launch with the card-entry row.
        model->paymentWithCardToken = false;
        launch({}, model);
        EXPECT_NE(ui.screenText().find("- (•) Card\n"), std::string::npos);
        // The field refuses input, so no coupon request is ever sent.
        EXPECT_REFUSED(ui.type("Voucher code", "save20"));
        EXPECT_TRUE(sent("POST", kCouponPath).empty());
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
    }
}

TEST_F(MethodChoice, ANewMethodForgetsRedeemedPointsSoTheChargeDoesNotSpendThem) {
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch({.skipReceipt = true});
    chooseMethod("Wallet");
    // Points the person redeemed before changing their mind about the method.
    auto& loyalty = LoyaltyInfo::shared();
    // Sets the shared state directly to stand for 100 redeemed points worth 10.
    loyalty.loyaltyPoints = 100;
    loyalty.loyaltyPointsMonetary = 10;
    // Switching method must clear that state and announce it with a toast.
    chooseMethod("Card");
    EXPECT_EQ(ui.lastToast(), Localized::string("points_cleared_method_changed"));
    EXPECT_FALSE(loyalty.loyaltyPointsMonetary);
    typeCard();
    confirm();
    auto charge = onlyCharge();
    // The typed card's number reaches the charge, but neither points field does.
    EXPECT_EQ(charge.value("cardNumber", ""), "4111111111111111");
    EXPECT_FALSE(charge.contains("loyaltyPointsMonetary")) << charge.dump();
    EXPECT_FALSE(charge.contains("loyaltyPoints")) << charge.dump();
}

TEST_F(MethodChoice, TheChargeSpendsOnlyThePointsTheScreenStillShows) {
    routePointsAndASavedCard();
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    // total is the screen after the second entry. points and money are the charge's expected
    // values, and an absent value means that field must be missing.
    struct Case {
        const char* what;
        const char* then;  // typed over an accepted 10.00
        const char* total;
        std::optional<double> points, money;
    };
    // At 0.1 a point, 5.00 is 50 points, below the minimum of 100. It is refused, and the earlier
    // 10.00 goes too, so the total is 200.00. An empty entry clears the points. 12.00 is 120
    // points, giving 188.00.
    for (const Case& c : {Case{"refused: below the minimum", "5", "200.00 EGP", std::nullopt, std::nullopt},
                          Case{"cleared", "", "200.00 EGP", std::nullopt, std::nullopt},
                          Case{"replaced", "12", "188.00 EGP", 120.0, 12.0}}) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        launch({.skipReceipt = true, .customerToken = true});
        chooseMethod("Card");
        waitForServer();
        pickSavedCard();
        auto points = ui.find<ui::TextField>("Amount to redeem");
        EXPECT_ACCEPTED(ui.replaceText(points, "10"));
        // Ending the edit applies the typed amount to the total.
        ui.endEditing(screen()->view());
        // 10.00 of points is 100 points, the minimum, and takes 200.00 down to 190.00.
        EXPECT_EQ(totalShown(), "190.00 EGP");
        EXPECT_ACCEPTED(ui.replaceText(points, c.then));
        ui.endEditing(screen()->view());
        EXPECT_EQ(totalShown(), c.total);

        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
        waitForServer();
        auto charge = onlyCharge();
        EXPECT_EQ(charge.contains("loyaltyPoints"), c.points.has_value()) << charge.dump();
        EXPECT_EQ(charge.contains("loyaltyPointsMonetary"), c.money.has_value()) << charge.dump();
        if (c.points) EXPECT_EQ(charge.value("loyaltyPoints", 0.0), *c.points);
        if (c.money) EXPECT_EQ(charge.value("loyaltyPointsMonetary", 0.0), *c.money);
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
    }
}

TEST_F(MethodChoice, ARefusedPointsEntryLeavesTheAppliedVoucherOnScreenAndInTheCharge) {
    routePointsAndASavedCard();
    server.route("POST", kCouponPath, FakeReply::json(200, R"({"discountAmount":20})"));
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch({.skipReceipt = true, .allowVoucher = true, .customerToken = true});
    chooseMethod("Card");
    waitForServer();
    pickSavedCard();
    applyCoupon("save20");
    EXPECT_EQ(totalShown(), "180.00 EGP");

    // 5.00 is 50 points, below the minimum of 100, so this entry is refused.
    EXPECT_ACCEPTED(ui.type("Amount to redeem", "5"));
    ui.endEditing(screen()->view());
    EXPECT_EQ(ui.lastToast(), "Minimum redemption amount is 100 points");
    // A refused entry must leave the voucher in place. Accepted points, by contrast, replace it,
    // as the OtherMethods suite shows.
    EXPECT_TRUE(LoyaltyInfo::shared().voucher);
    EXPECT_EQ(totalShown(), "180.00 EGP");

    EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
    EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
    waitForServer();
    auto charge = onlyCharge();
    ASSERT_TRUE(charge.contains("couponValidationRequest")) << charge.dump();
    EXPECT_EQ(charge["couponValidationRequest"].value("coupon", ""), "SAVE20");
    EXPECT_FALSE(charge.contains("loyaltyPointsMonetary")) << charge.dump();
    // A card payment reports paymentCompleted before success.
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
}
