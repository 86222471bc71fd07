/*
 * Tests the checkout paths other than the plain card-entry charge: reference-number and wallet
 * charges, applying and removing a coupon, installment plans, points replacing a voucher, and the
 * beneficiary-wallet transfer with its amount parsing. The tests use CheckoutScreenTest directly.
 * They route fake replies, drive the ui, and check the posted charge bodies and the order in which
 * the paymentCompleted and success callbacks arrive. The last test loops over typed amounts.
 * Between cases it clears requests and callbacks and dismisses the screen, so each case is judged
 * only by its own charge, toast and callbacks.
 */
#include <gtest/gtest.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/platform/crypto/Sha256.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/PickerViewController.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

using OtherMethods = CheckoutScreenTest;

// Reply for a reference-number charge. The test reads its referenceNumber back from the success
// callback.
const char* kRefReply = R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-7","paymentMethod":"DirIvUvado"})";
// Reply for a wallet payment request, for which success is reported before paymentCompleted.
const char* kWalletReply = R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"R2P-1","paymentMethod":"MWALLET"})";

}  // namespace

TEST_F(OtherMethods, AReferenceNumberIsReportedBeforeTheComponentCloses) {
    server.route("POST", kChargePath, FakeReply::json(200, kRefReply));
    launch({.skipReceipt = true});
    chooseMethod("Reference number");
    confirm();
    ASSERT_EQ(sent("POST", kChargePath).size(), 1u);
    // The charge names the method by the same code that the reply echoes back.
    EXPECT_EQ(sent("POST", kChargePath)[0].jsonBody().value("paymentMethod", ""), "DirIvUvado");
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
    // The success callback carries the reference number, and the screen is already closed.
    EXPECT_EQ(chargeIn(callbacks.successes[0])->referenceNumber, "REF-7");
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(OtherMethods, AWalletNotificationGoesToTheTypedNumberAndIsReportedAfterTheClose) {
    server.route("POST", kChargePath, FakeReply::json(200, kWalletReply));
    launch({.skipReceipt = true});
    chooseMethod("Wallet");
    EXPECT_ACCEPTED(ui.tap("Confirm Payment"));  // no way of paying chosen yet
    EXPECT_EQ(ui.lastToast(), "Choose how to pay with your wallet.");
    EXPECT_ACCEPTED(ui.choose("Send a payment request to my wallet"));
    // The typed number reaches the charge unchanged, as debitMobileWalletNo.
    EXPECT_ACCEPTED(ui.type("Wallet mobile number", "01012345678"));
    confirm();
    auto charges = sent("POST", kChargePath);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0].jsonBody().value("debitMobileWalletNo", ""), "01012345678");
    // The request to pay is reported after the component closed.
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"success", "paymentCompleted"}));
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(OtherMethods, AnAcceptedCouponDiscountsTheChargeAndARejectedOrMissingOneOnlySaysWhy) {
    server.route("GET", kCardsPath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","cards":[{"brand":"Visa","lastFourDigits":"4242",)"
                                      R"("token":"tok-4242"}]})"));
    // The statusDescription of a 400 reply is what the person sees as the toast.
    server.route("POST", kCouponPath, FakeReply::json(400, R"({"statusDescription":"Unknown coupon"})"));
    launch({.skipReceipt = true, .allowVoucher = true, .customerToken = true});
    chooseMethod("Card");
    waitForServer();
    pickSavedCard();
    // Nothing typed: the person is told to type a code, and nothing is asked.
    EXPECT_ACCEPTED(ui.tap("Apply"));
    waitForServer();
    EXPECT_EQ(ui.lastToast(), "Type a voucher code, then tap Apply.");
    EXPECT_TRUE(sent("POST", kCouponPath).empty());
    EXPECT_ACCEPTED(ui.type("Voucher code", "nope"));
    EXPECT_ACCEPTED(ui.tap("Apply"));
    waitForServer();
    EXPECT_EQ(ui.lastToast(), "Unknown coupon");
    // A rejected coupon neither fires a callback nor closes the checkout.
    EXPECT_TRUE(callbacks.order.empty());
    EXPECT_FALSE(LoyaltyInfo::shared().voucher);
    ASSERT_TRUE(checkoutShown());

    // Routing again replaces the 400 reply, so the next attempt is accepted.
    server.route("POST", kCouponPath, FakeReply::json(200, R"({"discountAmount":20,"giftDescription":"20 off"})"));
    EXPECT_ACCEPTED(ui.replaceText(ui.find<ui::TextField>("Voucher code"), "save20"));
    EXPECT_ACCEPTED(ui.tap("Apply"));
    waitForServer();
    // An accepted voucher offers a Remove button.
    EXPECT_NO_THROW(ui.find<ui::Button>("Remove"));
    ASSERT_TRUE(LoyaltyInfo::shared().voucher);

    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
    EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
    waitForServer();
    auto charges = sent("POST", kChargePath);
    ASSERT_EQ(charges.size(), 1u);
    ASSERT_TRUE(charges[0].jsonBody().contains("couponValidationRequest")) << charges[0].body;
    // The code typed as save20 goes out upper-cased.
    EXPECT_EQ(charges[0].jsonBody()["couponValidationRequest"].value("coupon", ""), "SAVE20");
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
}

TEST_F(OtherMethods, ARemovedVoucherIsNotChargedAndItsDiscountLeavesTheTotal) {
    server.route("POST", kCouponPath, FakeReply::json(200, R"({"discountAmount":20})"));
    launch({.skipReceipt = true, .allowVoucher = true, .customerToken = true});
    // The same scan as totalShown in the MethodChoice fixture. It is kept local because this suite
    // uses the bare fixture.
    auto totalShown = [&] {
        for (const auto& row : ui.rowTexts())
            if (!row.empty() && row[0] == "Total") return row.back();
        return std::string();
    };
    auto before = totalShown();
    EXPECT_ACCEPTED(ui.type("Voucher code", "save20"));
    EXPECT_ACCEPTED(ui.tap("Apply"));
    waitForServer();
    EXPECT_NE(totalShown(), before);
    // Removing clears the shared voucher, restores the total and brings back the code field.
    EXPECT_ACCEPTED(ui.tap("Remove"));
    EXPECT_FALSE(LoyaltyInfo::shared().voucher);
    EXPECT_EQ(totalShown(), before);
    EXPECT_NO_THROW(ui.find<ui::TextField>("Voucher code"));

    server.route("POST", kChargePath, FakeReply::json(200, kRefReply));
    // A charge made after the removal must not carry the coupon.
    chooseMethod("Reference number");
    confirm();
    auto charges = sent("POST", kChargePath);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_FALSE(charges[0].jsonBody().contains("couponValidationRequest")) << charges[0].body;
}

TEST_F(OtherMethods, AChosenInstallmentPlanIsChargedWithTheSavedCard) {
    server.route("GET", kMerchantPath,
                 FakeReply::json(200, R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},)"
                                      R"({"code":"Installment","name":"Installments"}]})"));
    server.route("GET", kCardsPath,
                 FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","cards":[{"brand":"Visa","lastFourDigits":"4242",)"
                                      R"("token":"tok-4242"}]})"));
    // One plan entry. The charge must send the inner plan id 5, not the entry's id 1.
    server.route("GET", kPlansPath,
                 FakeReply::json(200, R"([{"id":1,"installmentPlan":{"id":5,"noOfMonths":6,"interestRate":0}}])"));
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch({.skipReceipt = true, .customerToken = true});
    chooseMethod("Card");
    waitForServer();
    pickSavedCard();
    // Exactly one plans request has gone out by the time the saved card is picked.
    ASSERT_EQ(sent("GET", kPlansPath).size(), 1u);
    auto tiles = installmentTiles();
    ASSERT_TRUE(tiles) << ui.screenText();
    EXPECT_ACCEPTED(ui.tapItem(*tiles, ui::IndexPath::forItem(1, 0)));  // after the full-amount tile

    EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
    EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
    waitForServer();
    auto charges = sent("POST", kChargePath);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0].jsonBody().value("installmentPlanId", 0), 5);
    EXPECT_EQ(charges[0].jsonBody().value("cardToken", ""), "tok-4242");
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
}

TEST_F(OtherMethods, PointsRedeemedOverAVoucherReplaceItAndKeepTheirDiscount) {
    server.route("GET", kMerchantPath,
                 FakeReply::json(200, R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},)"
                                      R"({"code":"Loyalty","name":"Points"}]})"));
    server.route("GET", "/zidedova-api/api/customers/auth-data",
                 FakeReply::json(200, R"({"walletAccounts":[{"accountTypeCode":"LYA","balance":1000,)"
                                      R"("monetaryValue":"100","minRedemptionPoints":"0"}]})"));
    server.route("POST", kCouponPath, FakeReply::json(200, R"({"discountAmount":20})"));
    auto model = launchModel({.allowVoucher = true, .customerToken = true});
    model->paymentWithCardToken = std::nullopt;
    launch({.allowVoucher = true, .customerToken = true}, model);
    auto total = [&] {
        for (const auto& row : ui.rowTexts())
            if (!row.empty() && row[0] == "Total") return row.back();
        return std::string();
    };
    chooseMethod("Card");
    EXPECT_EQ(total(), "200.00 EGP");
    EXPECT_ACCEPTED(ui.type("Voucher code", "save20"));
    EXPECT_ACCEPTED(ui.tap("Apply"));
    waitForServer();
    // 200.00 less the 20 voucher is 180.00.
    EXPECT_EQ(total(), "180.00 EGP");

    auto points = ui.find<ui::TextField>("Amount to redeem");
    EXPECT_ACCEPTED(ui.replaceText(points, "10"));
    ui.endEditing(screen()->view());
    EXPECT_EQ(ui.lastToast(), "Voucher cleared, You can't use Loyalty and Voucher together");
    EXPECT_FALSE(LoyaltyInfo::shared().voucher);
    // The points entry stays, worth 10, although the voucher it replaced is cleared.
    EXPECT_EQ(LoyaltyInfo::shared().loyaltyPointsMonetary, 10);
    // Replacing the voucher with 10.00 of points gives 190.00, not the undiscounted 200.00.
    EXPECT_EQ(total(), "190.00 EGP");  // the points' discount, not none
}

TEST_F(OtherMethods, ABeneficiaryWalletTransferTakesTheTypedAmountSenderAndPickedPurpose) {
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch({.skipReceipt = true, .beneficiaryWallet = true});
    EXPECT_THROW(ui.findRow({"Wallet"}), ui::DriverError);  // cards only
    EXPECT_ACCEPTED(ui.type("Sender name", "Ali"));
    EXPECT_ACCEPTED(ui.type("Amount", "150"));
    // Tapping the purpose field opens a picker. Advancing and draining lets it finish presenting
    // before top looks for it.
    EXPECT_ACCEPTED(ui.tap(ui.find<ui::TextField>("Transfer purpose")));
    ui.advance(1);
    ui.drain();
    auto picker = ui.top<PickerViewController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selectableOptions.size(), 4u);
    // Spins to row 1 of the four options, the purpose read back from the field below.
    ASSERT_ACCEPTED(ui.spin(picker->picker.lock(), 1));
    ASSERT_ACCEPTED(ui.tap("Close"));
    ui.advance(1);
    ui.drain();
    EXPECT_EQ(ui.find<ui::TextField>("Transfer purpose")->text(), "Business to provide");

    typeCard();
    confirm();
    auto charges = sent("POST", kChargePath);
    ASSERT_EQ(charges.size(), 1u);
    auto body = charges[0].jsonBody();
    EXPECT_EQ(body.value("amount", 0.0), 150);
    // customProperties carries the sender name first and the transfer purpose second.
    EXPECT_EQ(body["customProperties"][0].value("value", ""), "Ali") << charges[0].body;
    EXPECT_EQ(body["customProperties"][1].value("value", ""), "Business to provide");
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
}

TEST_F(OtherMethods, ACardNumberTypedStraightAfterTheTransferAmountKeepsEveryDigit) {
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch({.skipReceipt = true, .beneficiaryWallet = true});
    EXPECT_ACCEPTED(ui.type("Sender name", "Ali"));
    EXPECT_ACCEPTED(ui.type("Amount", "150"));
    // Stepping into the card number ends the amount's edit, which rebuilds the table around it.
    EXPECT_ACCEPTED(ui.type("Card number", "4111111111111111"));
    // The number is shown in groups of four but sent as plain digits.
    EXPECT_EQ(ui.find<ui::TextField>("Card number")->text(), "4111 1111 1111 1111");
    EXPECT_ACCEPTED(ui.type("MM/YY", "1230"));
    EXPECT_ACCEPTED(ui.type("CVV", "123"));
    confirm();
    auto charges = sent("POST", kChargePath);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0].jsonBody().value("cardNumber", ""), "4111111111111111");
    EXPECT_EQ(charges[0].jsonBody().value("amount", 0.0), 150);
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
}

TEST_F(OtherMethods, ATransferAmountIsWholeCentsFromAnyDigitsAndARefusalSaysWhatIsWrong) {
    const std::string kNotAboveZero = "Enter the amount to transfer: a number above zero.";
    const std::string kUnreadable = "The amount to transfer is not a number: type digits, with one point before the decimals.";
    // amount is the expected text in the field, the Subtotal row, the charge and the signature. A
    // refused case instead expects refusal as its toast.
    struct Case {
        const char* typed;
        bool pasted;
        const char* amount;  // shown, sent, signed and paid; none: no charge goes out
        std::string refusal;
    };
    // Arabic-Indic and Persian digits count as digits, surrounding spaces are trimmed, and amounts
    // round to cents. So 150.999 becomes 151.00 and 0.005 becomes 0.01, while 0.001 becomes 0.00
    // and is refused. The cap is 999999999.99. An exponent, a comma or a second point makes the
    // entry unreadable.
    for (const Case& c : {
             Case{"١٥٠", false, "150.00", ""},
             Case{"۲۵۰.۵", false, "250.50", ""},
             Case{"١٥٠٫٢٥", true, "150.25", ""},  // the Arabic decimal separator is the point
             Case{"150٫5", false, "150.50", ""},
             Case{" 150 ", true, "150.00", ""},
             Case{"150.999", false, "151.00", ""},
             Case{"0.005", false, "0.01", ""},
             Case{"999999999.99", false, "999999999.99", ""},
             Case{"0.001", false, nullptr, "The amount to transfer rounds to 0.00: the smallest transfer is 0.01."},
             Case{"99999999999999999999", false, nullptr, "The amount to transfer can be at most 999999999.99."},
             Case{"1000000000", false, nullptr, "The amount to transfer can be at most 999999999.99."},
             Case{"", false, nullptr, kNotAboveZero},
             Case{"0", false, nullptr, kNotAboveZero},
             Case{"-5", false, nullptr, kNotAboveZero},
             Case{"1.2.3", false, nullptr, kUnreadable},
             Case{"1e5", false, nullptr, kUnreadable},
             Case{"150,50", false, nullptr, kUnreadable},
             Case{"nan", false, nullptr, kUnreadable},
         }) {
        SCOPED_TRACE(c.typed);
        server.clearRequests();
        // Resets the callbacks so that each case checks only its own order.
        callbacks = {};
        // The platform reports the payment of what it was asked for, in whole cents.
        server.route("POST", kChargePath,
                     FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-1",)"
                                          R"("paymentMethod":"CARD","orderStatus":"PAID","paymentAmount":)" +
                                              std::string(c.amount ? c.amount : "0") + "}"));
        launch({.skipReceipt = true, .beneficiaryWallet = true});
        EXPECT_ACCEPTED(ui.type("Sender name", "Ali"));
        auto amountField = ui.find<ui::TextField>("Amount");
        // The empty case types nothing and leaves the field blank.
        if (*c.typed) EXPECT_ACCEPTED(c.pasted ? ui.paste(amountField, c.typed) : ui.type(amountField, c.typed));
        ui.endEditing(screen()->view());  // the amount reaches the checkout as its field is left
        // Reads the last cell of the Subtotal row, which must show the parsed amount.
        std::string subtotal;
        for (const auto& row : ui.rowTexts())
            if (row.size() >= 2 && row[0] == "Subtotal") subtotal = row.back();
        const std::string field = ui.find<ui::TextField>("Amount")->textOrEmpty();
        typeCard();
        confirm();
        auto charges = sent("POST", kChargePath);
        if (c.amount) {
            EXPECT_EQ(field, c.amount);  // what is transferred
            EXPECT_EQ(subtotal, std::string(c.amount) + " EGP");
            EXPECT_EQ(charges.size(), 1u);
            auto body = charges.empty() ? nlohmann::ordered_json::object() : charges[0].jsonBody();
            EXPECT_EQ(body.value("amount", 0.0), std::stod(c.amount)) << body.dump();
            // The signature must be the SHA-256 hex of the fixed prefix, the two-decimal amount
            // text, the card number, expiry year and month, the cvv, kReturn3DS and the key. So
            // the amount is signed exactly as it is sent.
            EXPECT_EQ(body.value("signature", ""),
                      crypto::sha256Hex("M1R1C1CARD" + std::string(c.amount) + body.value("cardNumber", "") +
                                            body.value("cardExpiryYear", "") + body.value("cardExpiryMonth", "") +
                                            body.value("cvv", "") + kReturn3DS + "key-9",
                                        true));
            EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
        } else {
            // A refused entry sends no charge and fires no callback, and the checkout stays up
            // with the reason as its last toast.
            EXPECT_TRUE(charges.empty()) << charges[0].body;
            EXPECT_EQ(ui.lastToast(), c.refusal);
            EXPECT_TRUE(callbacks.order.empty());
            EXPECT_TRUE(checkoutShown());
        }
        // Closing and draining before the next case lets it launch a new screen.
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
    }
}
