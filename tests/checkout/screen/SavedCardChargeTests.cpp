/*
 * Pays with a card picked from the customer's saved cards, once for the full amount and once on an
 * installment plan, and checks the charge request. The fake server offers card and installment
 * methods, one saved card with its token, and one six-month plan. The launch model turns on
 * paymentWithCardToken while the customer has no token. Confirm Payment first asks for the CVV in
 * an alert, and only the answer sends the one charge.
 */
#include <gtest/gtest.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

using SavedCardCharge = CheckoutScreenTest;

}  // namespace

// A customer who has no token of their own may still pay with a card saved
// under their profile: the card picked has no number, only its token.
TEST_F(SavedCardCharge, APickedCardIsChargedByItsTokenAfterItsCVVWithoutTheCustomersToken) {
    struct Case {
        const char* name;
        // planId is the installmentPlanId the charge must carry: 0 for the full amount, and 5 for
        // the plan, which is the nested installmentPlan id and not the outer id 1.
        bool pickPlan;  // a plan tile rather than the full amount
        int64_t planId;
    };
    const Case cases[] = {
        {"the full amount", false, 0},
        {"a plan of six months", true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears the callbacks and the recorded requests so that its counts are its own.
        callbacks = {};
        server.clearRequests();
        server.route("GET", kMerchantPath,
                     FakeReply::json(200, R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},)"
                                          R"({"code":"Installment","name":"Installments"}]})"));
        server.route("GET", kCardsPath,
                     FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","cards":[{"brand":"Visa",)"
                                          R"("lastFourDigits":"1111","token":"tok-1111","cardExpiryMonth":"12",)"
                                          R"("cardExpiryYear":"30"}]})"));
        server.route("GET", kPlansPath,
                     FakeReply::json(200, R"([{"id":1,"installmentPlan":{"id":5,"noOfMonths":6,"interestRate":0}}])"));
        server.route("POST", kChargePath, FakeReply::json(200, kPaid));
        auto model = launchModel({});
        model->paymentWithCardToken = true;
        // Precondition of the case: the customer's token is absent or empty.
        ASSERT_TRUE(model->customer()->token.value_or("").empty());
        launch({}, model);

        chooseMethod("Card");
        waitForServer();
        pickSavedCard();
        EXPECT_NO_THROW(ui.find<ui::Label>("xxxx - 1111"));
        if (c.pickPlan) {
            auto tiles = installmentTiles();
            ASSERT_TRUE(tiles) << ui.screenText();
            // Item 1 of section 0, because item 0 is the full-amount tile.
            EXPECT_ACCEPTED(ui.tapItem(*tiles, ui::IndexPath::forItem(1, 0)));  // after the full-amount tile
        }

        // Nothing goes before the card's CVV is given.
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        auto alert = ui.alert();
        ASSERT_TRUE(alert) << ui.screenText();
        EXPECT_EQ(alert->message(), "Enter the CVV of the card you chose.");
        // While the CVV alert is open, nothing has been charged yet.
        EXPECT_TRUE(sent("POST", kChargePath).empty());
        EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
        waitForServer();

        auto charges = sent("POST", kChargePath);
        ASSERT_EQ(charges.size(), 1u);
        auto body = charges[0].jsonBody();
        EXPECT_EQ(body.value("cardToken", ""), "tok-1111") << charges[0].body;
        EXPECT_EQ(body.value("cvv", ""), "987");
        EXPECT_EQ(body.value("customerProfileId", ""), "C1");
        EXPECT_FALSE(body.contains("cardNumber")) << charges[0].body;
        // Read with a default of 0, so the full-amount case passes whether the key is absent or 0.
        EXPECT_EQ(body.value("installmentPlanId", int64_t{0}), c.planId);
        EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
        EXPECT_FALSE(host->presentedViewController());
        // The host already shows nothing after success; one more tick and drain lets the checkout
        // itself be freed.
        ui.advance(1);
        ui.drain();
        EXPECT_TRUE(checkout.expired());
    }
}
