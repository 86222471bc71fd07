// Redeeming points and applying a voucher on the checkout, typed and tapped as
// a customer does, with the discount read from the fee lines.

#include "tests/checkout/table/TableFixture.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// The customer has a token, vouchers are allowed, and one item costs 100 with quantity 2, so the
// order totals 200. Every discount, limit and remaining total below is measured against that 200.
const char* kPointsLaunch = R"({"customer":{"customerName":"Mona","token":"t-1"},
    "merchant":{"merchantCode":"M1"},"allowVoucher":true,
    "chargeItems":[{"itemId":"i1","price":100,"quantity":2}]})";

// Three methods: the card, a cash method that dims the voucher entry, and points, which the
// loyaltyMethod helper selects directly.
const char* kPointsMerchant = R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},
    {"code":"DirIvUvado","name":"Pay at outlet"},{"code":"Loyalty","name":"Points"}]})";

// Same code and name as the merchant's points method. Setting it as selectedPaymentMethod before
// opening makes the checkout pay the whole total in points.
std::shared_ptr<PaymentMethods> loyaltyMethod() {
    auto method = std::make_shared<PaymentMethods>();
    method->code = "Loyalty";
    method->name = "Points";
    return method;
}

}  // namespace

// Each test opens the checkout through openWithAccount, then reads the points row and the fee
// lines. VoucherAtCheckout builds on this fixture.
class PointsAtCheckout : public CheckoutTableTest {
protected:
    // Opens the checkout for a customer with this points account and chooses the card.
    void openWithAccount(const std::string& account, std::function<void(PaymentDetailsViewModel&)> before = {}) {
        launch(kPointsLaunch);
        serveMerchant(kPointsMerchant);
        // The caller passes only the account's fields. They are spliced in after the type code,
        // and the closing braces are added here.
        server.route("GET", kAuthDataPath,
                     FakeReply::json(200, R"({"walletAccounts":[{"accountTypeCode":"LYA",)" + account + "}]}"));
        // This is read before `before` is moved into open(), because a moved-from std::function
        // cannot be relied on to still be empty.
        bool choosesCard = !before;
        open(std::move(before));
        // The card is chosen only when no setup was given. A setup that picks a method keeps its
        // own choice.
        if (choosesCard) {
            EXPECT_ACCEPTED(chooseMethod("Card"));
        }
        // Every test reads this section, so a missing section stops the test here.
        ASSERT_GE(sectionTitled("Redeem Points"), 0);
    }

    std::shared_ptr<ui::TextField> entry() { return driver.find<ui::TextField>("Amount to redeem"); }

    std::vector<std::string> pointsRow() { return rows(sectionTitled("Redeem Points")).front(); }

    // Replaces the whole text, then ends editing, so the amount is committed. Plain typing only
    // previews it.
    void enter(const std::string& amount) {
        ASSERT_ACCEPTED(driver.replaceText(entry(), amount));
        driver.endEditing(screen->view());
    }
};

TEST_F(PointsAtCheckout, TypedMoneyIsPreviewedInPointsAndCheckedAgainstTheMinimum) {
    // 15 money for 150 points: 0.1 a point; at least 100 points.
    openWithAccount(R"("balance":150,"monetaryValue":"15","minRedemptionPoints":"100")");
    // Typing only previews the amount: 5 at 0.1 per point is 50 points, and nothing is committed
    // yet.
    ASSERT_ACCEPTED(driver.type(entry(), "5"));
    EXPECT_EQ(pointsRow(), (std::vector<std::string>{"5", "50 pts"}));

    // Ending the edit commits. 50 points is below the 100-point minimum, so the row resets and no
    // money is held.
    driver.endEditing(screen->view());
    EXPECT_EQ(driver.lastToast(), "Minimum redemption amount is 100 points");
    EXPECT_EQ(pointsRow(), (std::vector<std::string>{"0", "0"}));
    EXPECT_FALSE(LoyaltyInfo::shared().loyaltyPointsMonetary);

    // 10 is 100 points, exactly the minimum, so it is accepted. That leaves 150 − 100 = 50 points,
    // worth 5.00. The total drops from 200 to 190.
    enter("10");
    EXPECT_EQ(pointsRow(),
              (std::vector<std::string>{"10", "100 pts", "Left after this: 50 points, worth 5.00 EGP"}));
    EXPECT_EQ(LoyaltyInfo::shared().loyaltyPoints, 100);
    EXPECT_EQ(LoyaltyInfo::shared().loyaltyPointsMonetary, 10);
    EXPECT_EQ(breakup(), (std::vector<std::string>{"Discount 10.00 EGP", "Subtotal 200.00 EGP", "Total 190.00 EGP"}));
}

TEST_F(PointsAtCheckout, EntriesAreFilteredAndLimitedToTheTotal) {
    // More money in points than the order costs.
    openWithAccount(R"("balance":3000,"monetaryValue":"300")");
    auto field = entry();
    driver.type(field, "3a5.");
    EXPECT_EQ(field->textOrEmpty(), "35.");  // letters never reach the field, and the person is told
    EXPECT_EQ(driver.lastToast(), "Only digits can be typed here.");
    // The last digit would pass what the account is worth: the field holds the
    // most it is worth, and says so, rather than a number nobody typed.
    ASSERT_ACCEPTED(driver.replaceText(field, "301"));
    EXPECT_EQ(field->textOrEmpty(), "300.00");
    EXPECT_EQ(driver.lastToast(), "You can use at most 300.00 EGP of your points.");

    // 250 is within the 300 the points are worth but above the 200 total. Committing it is
    // refused, and both the field and the discount go back to zero.
    enter("250");
    EXPECT_EQ(driver.lastToast(), "Entered number can't be more than total amount");
    EXPECT_EQ(field->textOrEmpty(), "0");
    EXPECT_EQ(breakup().front(), "Discount 0.00 EGP");
}

// Each digit past what the points are worth is the same refusal: said once.
TEST_F(PointsAtCheckout, DigitsPastTheBalanceAreRefusedInOneMessage) {
    openWithAccount(R"("balance":5000,"monetaryValue":"500")");
    auto field = entry();
    // "9" and "99" fit under 500. From the third digit on, each digit would pass the cap, so the
    // field holds the cap instead.
    driver.type(field, "99999");
    EXPECT_EQ(field->textOrEmpty(), "500.00");
    // toasts() returns every message shown. A single entry proves the refusal was not repeated for
    // each digit.
    EXPECT_EQ(driver.toasts(), std::vector<std::string>{"You can use at most 500.00 EGP of your points."});
}

TEST_F(PointsAtCheckout, AnAccountWorthMoneyWithoutPointsGrantsNothing) {
    openWithAccount(R"("balance":0,"monetaryValue":"15")");
    ASSERT_ACCEPTED(driver.type(entry(), "5"));
    // With no points, the preview counts 0 points for any amount.
    EXPECT_EQ(pointsRow(), (std::vector<std::string>{"5", "0 pts"}));
    driver.endEditing(screen->view());
    EXPECT_EQ(driver.lastToast(), "You don't have enough balance");
    EXPECT_FALSE(LoyaltyInfo::shared().loyaltyPointsMonetary);
    EXPECT_EQ(breakup().front(), "Discount 0.00 EGP");
}

TEST_F(PointsAtCheckout, PayingInPointsCommitsTheWholeTotalOnce) {
    openWithAccount(R"("balance":3000,"monetaryValue":"300")",
                    [](PaymentDetailsViewModel& vm) { vm.selectedPaymentMethod = loyaltyMethod(); });
    // The whole 200 total is filled in on opening.
    EXPECT_EQ(entry()->textOrEmpty(), "200.00");
    EXPECT_REFUSED(driver.type(entry(), "1"));  // the amount is fixed
    // At 300 for 3000 points, each point is worth 0.1, so 200 is 2000 points.
    EXPECT_EQ(LoyaltyInfo::shared().loyaltyPointsMonetary, 200);
    EXPECT_EQ(LoyaltyInfo::shared().loyaltyPoints, 2000);
    EXPECT_EQ(breakup(), (std::vector<std::string>{"Discount 200.00 EGP", "Subtotal 200.00 EGP", "Total 0.00 EGP"}));

    // Showing the row again in fresh cells (another table over the same
    // checkout) shows the amount without committing it again.
    LoyaltyInfo::shared().voucher = std::make_shared<PromoCodeParams>("KEEP", "646849", 200.0);
    // The first table's reload count is taken now and compared after the second table is drawn. An
    // unchanged count means the first table was not reloaded.
    int reloads = table().reloadDataCount();
    auto second = ui::make<ui::TableView>(ui::Rect(0, 0, 390, 4000));
    PaymentDetailsController::registerCells(*second);
    // Same cell registrations, data source and delegate as the screen's own table, so the
    // controller hands this table the same rows.
    second->setDataSource(screen->controller);
    second->setDelegate(screen->controller);
    screen->view()->addSubview(second);
    // Laying out the table and draining the driver make the second table create its cells.
    second->layoutSubviews();
    driver.drain();
    auto fresh =
        std::dynamic_pointer_cast<PointsToRedeemTableViewCell>(second->cellForRow({sectionTitled("Redeem Points"), 0}));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->textFieldRedeemPoints.lock()->textOrEmpty(), "200.00");
    EXPECT_TRUE(LoyaltyInfo::shared().voucher);
    EXPECT_EQ(table().reloadDataCount(), reloads);
    second->removeFromSuperview();
}

// 100 points worth 10 cannot cover the 200 total. The refusal comes on opening, and the field
// stays empty and locked.
TEST_F(PointsAtCheckout, PayingInPointsNeedsEnoughPoints) {
    openWithAccount(R"("balance":100,"monetaryValue":"10")",
                    [](PaymentDetailsViewModel& vm) { vm.selectedPaymentMethod = loyaltyMethod(); });
    EXPECT_EQ(driver.lastToast(), "You don't have enough balance");
    EXPECT_EQ(entry()->textOrEmpty(), "");
    EXPECT_REFUSED(driver.type(entry(), "1"));
    EXPECT_FALSE(LoyaltyInfo::shared().loyaltyPointsMonetary);
}

class VoucherAtCheckout : public PointsAtCheckout {
protected:
    void SetUp() override {
        PointsAtCheckout::SetUp();
        // Every coupon request gets back a flat 50 discount.
        server.route("POST", kCouponPath, FakeReply::json(200, R"({"discountAmount":50,"statusCode":200})"));
        // By default the customer has no wallet accounts. Tests that call openWithAccount route
        // this path again and still find the points section, so the later route is the one served.
        server.route("GET", kAuthDataPath, FakeReply::json(200, R"({"walletAccounts":[]})"));
    }
    void apply(const std::string& code) {
        // Types the code, taps Apply, then settles so the coupon reply is handled before anything
        // is checked.
        ASSERT_ACCEPTED(driver.type("Voucher code", code));
        ASSERT_ACCEPTED(driver.tap("Apply"));
        settle();
    }
};

TEST_F(VoucherAtCheckout, AnAppliedVoucherShowsItsDiscountUntilRemoved) {
    launch(kPointsLaunch);
    serveMerchant(kPointsMerchant);
    open();
    apply("SAVE50");
    int voucher = sectionTitled("Add Voucher");
    EXPECT_EQ(rows(voucher), (std::vector<std::vector<std::string>>{{"Voucher applied with 50.0 OFF", "Remove"}}));
    // The 50 comes from the coupon reply: 200 − 50 = 150.
    EXPECT_EQ(breakup(), (std::vector<std::string>{"Discount 50.00 EGP", "Subtotal 200.00 EGP", "Total 150.00 EGP"}));
    // The coupon POST is the last request sent, and its body carries the typed code under
    // "coupon".
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body).value("coupon", ""), "SAVE50");

    // The entry row is back, empty: the code it held no longer applies.
    EXPECT_ACCEPTED(driver.tap("Remove"));
    EXPECT_EQ(rows(voucher), (std::vector<std::vector<std::string>>{{"Voucher code", "Apply"}}));
    EXPECT_EQ(breakup().front(), "Discount 0.00 EGP");
}

TEST_F(VoucherAtCheckout, CashMethodsDimTheVoucherEntry) {
    launch(kPointsLaunch);
    serveMerchant(kPointsMerchant);
    open();
    EXPECT_ACCEPTED(driver.type("Voucher code", "SAVE"));
    // Choosing the cash method empties the typed code and locks the field. The section header's
    // first subview drops to alpha 0.2.
    EXPECT_ACCEPTED(chooseMethod("Pay at outlet"));
    EXPECT_REFUSED(driver.type("Voucher code", "X"));
    EXPECT_EQ(driver.find<ui::TextField>("Voucher code")->textOrEmpty(), "");
    auto header = table().headerView(sectionTitled("Add Voucher"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->subviews().front()->alpha(), 0.2);

    // Going back to the card unlocks the entry again.
    EXPECT_ACCEPTED(chooseMethod("Card"));
    EXPECT_ACCEPTED(driver.type("Voucher code", "X"));
}

TEST_F(VoucherAtCheckout, RedeemingPointsReplacesTheVoucherAndKeepsThePointsDiscount) {
    openWithAccount(R"("balance":150,"monetaryValue":"15")");
    apply("SAVE50");
    EXPECT_EQ(breakup().front(), "Discount 50.00 EGP");

    // Committing 10 in points removes the voucher with a message. The discount becomes the points
    // alone: 10, not 60.
    enter("10");
    EXPECT_EQ(driver.lastToast(), "Voucher cleared, You can't use Loyalty and Voucher together");
    EXPECT_FALSE(LoyaltyInfo::shared().voucher);
    EXPECT_EQ(rows(sectionTitled("Add Voucher")), (std::vector<std::vector<std::string>>{{"Voucher code", "Apply"}}));
    EXPECT_EQ(breakup(), (std::vector<std::string>{"Discount 10.00 EGP", "Subtotal 200.00 EGP", "Total 190.00 EGP"}));
}

TEST_F(VoucherAtCheckout, WithAVoucherThePointsRowIsEmptyAndLeavingItKeepsTheVoucher) {
    openWithAccount(R"("balance":150,"monetaryValue":"15")");
    apply("SAVE50");
    // Nothing redeemed: the row reads as before anything was typed.
    EXPECT_EQ(pointsRow(), (std::vector<std::string>{"Amount to redeem"}));

    // Stepping into the field and out again redeems nothing and drops nothing.
    ASSERT_ACCEPTED(driver.tap(entry()));
    // Ending the edit with nothing typed commits nothing, so the voucher and its 50 discount stay.
    driver.endEditing(screen->view());
    EXPECT_TRUE(LoyaltyInfo::shared().voucher);
    EXPECT_EQ(rows(sectionTitled("Add Voucher")),
              (std::vector<std::vector<std::string>>{{"Voucher applied with 50.0 OFF", "Remove"}}));
    EXPECT_EQ(breakup(), (std::vector<std::string>{"Discount 50.00 EGP", "Subtotal 200.00 EGP", "Total 150.00 EGP"}));
}
