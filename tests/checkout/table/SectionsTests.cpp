// Which sections and rows the checkout shows for a merchant reply and a launch
// state, read from the table as a person reads it.

#include "tests/checkout/table/TableFixture.h"
#include "zidedova/platform/foundation/Locale.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// Merchant reply with four methods in a fixed order. Only the card carries a fixed fee of 5, which
// turns into a fee line once the card is chosen. The VALU entry never appears among the method
// rows the tests read, so the shown list is three rows long.
const char* kMerchant = R"({"paymentMethods":[
    {"code":"PayUsingCC","name":"Card","fixedFees":5},
    {"code":"VALU","name":"valU"},
    {"code":"DirIvUvado","name":"Pay at outlet"},
    {"code":"MWALLET","name":"Mobile wallet"}],"statusCode":200})";

// Launch state with a branch, a PICKUP service type, one item priced 100 bought twice (subtotal 2
// × 100 = 200.00) and vouchers allowed, so the voucher section is built.
const char* kLaunch = R"({"customer":{"customerName":"Mona","customerMobile":"01000000000"},
    "merchant":{"merchantCode":"M1","secureKey":"k","branch":"Zamalek","serviceType":"PICKUP"},
    "chargeItems":[{"itemId":"i1","price":100,"quantity":2}],"allowVoucher":true})";

// Builds a courier with a single delivery option named "Express" whose shipping fee and tax are
// the given numbers; the courier row and the fee and tax lines of the breakup read them back.
std::shared_ptr<Courier> courier(double fee, double tax) {
    auto option = std::make_shared<DeliveryDataModel>();
    option->name = "Express";
    option->shippingFees = fee;
    option->tax = tax;
    return std::make_shared<Courier>("C1", "Fast Couriers", std::vector<std::shared_ptr<DeliveryDataModel>>{option});
}

}  // namespace

// Rows keep the server's order with VALU left out. The headers show the methods section, the
// voucher section and two sections without a header. Before any choice there is no fee line, so
// the total equals the subtotal of 200.
TEST_F(CheckoutTableTest, MethodRowsKeepTheHandledMethodsInTheServersOrder) {
    launch(kLaunch);
    serveMerchant(kMerchant);
    open();
    EXPECT_EQ(methodRows(), (std::vector<std::string>{"Card", "Pay at outlet", "Mobile wallet"}));
    EXPECT_EQ(headers(), (std::vector<std::string>{"Choose Payment Method", "Add Voucher", "", ""}));
    EXPECT_EQ(breakup(), (std::vector<std::string>{"Branch Zamalek", "Discount 0.00 EGP", "Service Pick-up",
                                                   "Subtotal 200.00 EGP", "Total 200.00 EGP"}));

    // Choosing the card adds its fee before the total.
    EXPECT_ACCEPTED(chooseMethod("Card"));
    // "●" marks the row whose selection image is the chosen one, as methodRows reads it; only the
    // card row changes.
    EXPECT_EQ(methodRows(), (std::vector<std::string>{"Card ●", "Pay at outlet", "Mobile wallet"}));
    // The card's fixed fee of 5 enters between subtotal and total: 200 + 5 = 205.
    EXPECT_EQ(breakup(), (std::vector<std::string>{"Branch Zamalek", "Discount 0.00 EGP", "Service Pick-up",
                                                   "Subtotal 200.00 EGP", "Razuz Fees 5.00 EGP", "Total 205.00 EGP"}));
}

TEST_F(CheckoutTableTest, AWalletAsksForTheMobileNumberOnlyWhenPaidByNotification) {
    launch(kLaunch);
    serveMerchant(kMerchant);
    open();
    EXPECT_ACCEPTED(chooseMethod("Mobile wallet"));
    EXPECT_EQ(methodRows(), (std::vector<std::string>{"Card", "Pay at outlet", "Mobile wallet ●"}));
    // The wallet choice adds its own section right after the methods, which pushes the voucher,
    // spacer and breakup sections down by one.
    EXPECT_EQ(table().numberOfSections(), 5);  // methods, wallet options, voucher, spacer, lines
    // Both wallet options share one row in section 1; until one is chosen there is no field for a
    // mobile number.
    EXPECT_EQ(rows(1),
              (std::vector<std::vector<std::string>>{{"Send a payment request to my wallet", "Scan a QR code"}}));
    EXPECT_TRUE(driver.findAll<ui::TextField>("Wallet mobile number").empty());

    // Picking the notification option adds a sixth section that holds the mobile number field.
    EXPECT_ACCEPTED(driver.choose("Send a payment request to my wallet"));
    EXPECT_EQ(table().numberOfSections(), 6);
    EXPECT_TRUE(driver.find<ui::RadioButton>("Send a payment request to my wallet")->isOn());
    EXPECT_ACCEPTED(driver.type("Wallet mobile number", "01012345678"));

    // Switching to the QR option removes that section again and turns the other radio off, so the
    // two options behave as one group.
    EXPECT_ACCEPTED(driver.choose("Scan a QR code"));
    EXPECT_EQ(table().numberOfSections(), 5);
    EXPECT_TRUE(driver.find<ui::RadioButton>("Scan a QR code")->isOn());
    EXPECT_FALSE(driver.find<ui::RadioButton>("Send a payment request to my wallet")->isOn());
    EXPECT_TRUE(driver.findAll<ui::TextField>("Wallet mobile number").empty());
}

TEST_F(CheckoutTableTest, ARebuildWhileTypingKeepsTheTypedMobileNumber) {
    launch(kLaunch);
    serveMerchant(kMerchant);
    open();
    EXPECT_ACCEPTED(chooseMethod("Mobile wallet"));
    EXPECT_ACCEPTED(driver.choose("Send a payment request to my wallet"));
    EXPECT_ACCEPTED(driver.type("Wallet mobile number", "0101"));
    // The reload count taken here lets the later assertion prove that a full rebuild happened
    // while the field held only part of the number.
    int reloads = table().reloadDataCount();

    // The customer's record arrives in the background and the table is built again.
    screen->viewModel->customerInfo.setValue(CustomerLoyaltyInfo());
    // Runs the rebuild queued by the customerInfo change, which the fixture binds to
    // buildSections.
    driver.drain();
    ASSERT_GT(table().reloadDataCount(), reloads);

    // Typing resumes on the rebuilt field: the earlier "0101" plus the new digits give the full
    // number, so the text survived the rebuild.
    EXPECT_ACCEPTED(driver.type("Wallet mobile number", "2345678"));
    EXPECT_EQ(driver.find<ui::TextField>("Wallet mobile number")->textOrEmpty(), "01012345678");
    // The controller's row view model must exist and carry the same text, so both the shown field
    // and the stored value are checked.
    ASSERT_TRUE(screen->controller->mobileNumberRowVM);
    EXPECT_EQ(screen->controller->mobileNumberRowVM->inputValue, "01012345678");
}

// Every case uses the same courier fee 25 and tax 3, so the total is always 200 + 25 + 3 = 228.
// Only the labels change: DELIVERY names the fee "Delivery fees", PICKUP and DINING_IN name it
// "Pick-up fees", an unknown type shows no fee line, and no type drops the service line as well.
TEST_F(CheckoutTableTest, DeliveryLinesFollowTheServiceType) {
    struct Case {
        const char* serviceType;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"DELIVERY",
         {"Service Delivery", "Subtotal 200.00 EGP", "Delivery fees 25.00 EGP", "Tax 3.00 EGP", "Total 228.00 EGP"}},
        {"PICKUP",
         {"Service Pick-up", "Subtotal 200.00 EGP", "Pick-up fees 25.00 EGP", "Tax 3.00 EGP", "Total 228.00 EGP"}},
        {"DINING_IN",
         {"Service Dining in", "Subtotal 200.00 EGP", "Pick-up fees 25.00 EGP", "Tax 3.00 EGP", "Total 228.00 EGP"}},
        // A type the component does not know reads as sent, with no fee line.
        {"TAKEAWAY", {"Service TAKEAWAY", "Subtotal 200.00 EGP", "Tax 3.00 EGP", "Total 228.00 EGP"}},
        // No line for the fee, but the customer still pays it.
        {"", {"Subtotal 200.00 EGP", "Tax 3.00 EGP", "Total 228.00 EGP"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serviceType);
        // An empty service type leaves the key out of the merchant object entirely rather than
        // sending an empty string.
        std::string service = *c.serviceType ? std::string(R"(,"serviceType":")") + c.serviceType + "\"" : "";
        launch(R"({"merchant":{"merchantCode":"M1")" + service +
               R"(},"chargeItems":[{"itemId":"i1","price":100,"quantity":2}]})");
        serveMerchant(kMerchant);
        // Anonymous mode with the address-style controller and a courier. The launch omits
        // allowVoucher, which launch() fills in as false.
        open([](PaymentDetailsViewModel& vm) {
            vm.anonymousMode = true;
            vm.controllerType = ControllerType::paymentWithAddress;
            vm.courier = courier(25, 3);
        });
        EXPECT_EQ(breakup(), c.lines);
        // Section 0 is the courier row: the courier's name, the option's name and its shipping
        // fee, whatever the service type.
        EXPECT_EQ(rows(0), (std::vector<std::vector<std::string>>{{"Courier", "Fast Couriers", "Delivery type",
                                                                   "Express", "Shipping fees", "25.00 EGP"}}));
        // Each case drops the screen and clears the window's root before the next open. That way
        // the next launch, merchant reply and screen start fresh.
        screen.reset();
        driver.window()->setRootViewController(nullptr);
        driver.drain();
    }
}

TEST_F(CheckoutTableTest, AddressCourierAndScheduledTimeLeadTheTable) {
    // The time zone and locale are pinned so the scheduled time formats the same on every machine;
    // both are reset at the end so later tests do not inherit them.
    foundation::TimeZone::setCurrent("UTC");
    foundation::Locale::setCurrent("en_US");
    launch(R"({"merchant":{"merchantCode":"M1","serviceType":"DELIVERY"},"scheduledTime":818502300,
               "chargeItems":[{"itemId":"i1","price":100,"quantity":2}]})");
    serveMerchant(kMerchant);
    auto address = std::make_shared<AddressList>();
    // The row shows the address parts split on "$#!$" and joined with ", ", and the receiver name
    // and mobile on a second line.
    address->address = "12 Nile St$#!$Zamalek$#!$Cairo";
    address->receiverName = "Mona";
    address->receiverMobile = "0100";
    int changes = 0;
    open([&](PaymentDetailsViewModel& vm) {
        vm.controllerType = ControllerType::paymentWithAddress;
        vm.address = address;
        vm.courier = courier(25, 0);
    });
    screen->controller->didSelectChangeAddress = [&] { ++changes; };
    // With an address and a courier, the address leads in section 0, the courier follows in
    // section 1, the scheduled time comes in section 2, and the methods header moves to section 3.
    EXPECT_EQ(rows(0), (std::vector<std::vector<std::string>>{
                           {"Delivery address", "Change", "12 Nile St, Zamalek, Cairo", "Mona, 0100"}}));
    EXPECT_EQ(rows(1)[0][1], "Fast Couriers");
    EXPECT_EQ(rows(2), (std::vector<std::vector<std::string>>{{"Scheduled Time", "Wed, 09 Dec 2026 09:45 AM"}}));
    EXPECT_EQ(headers()[3], "Choose Payment Method");
    // Tapping Change calls the controller's didSelectChangeAddress handler exactly once.
    EXPECT_ACCEPTED(driver.tap("Change"));
    EXPECT_EQ(changes, 1);

    // The methods-only checkout shows neither address nor courier; the time stays.
    screen->viewModel->controllerType = ControllerType::paymentMethods;
    screen->controller->buildSections();
    driver.drain();
    EXPECT_EQ(headers()[1], "Choose Payment Method");
    EXPECT_EQ(rows(0)[0][0], "Scheduled Time");
    foundation::TimeZone::setCurrent("");
    foundation::Locale::setCurrent("");
}

TEST_F(CheckoutTableTest, AnAddressGivenAtLaunchCannotBeChanged) {
    launch(R"({"merchant":{"merchantCode":"M1"},"shippingAddress":{"address":"Home"}})");
    serveMerchant(kMerchant);
    open([](PaymentDetailsViewModel& vm) {
        vm.controllerType = ControllerType::paymentWithAddress;
        vm.address = SDKInitializeModel::shared().shippingAddress;
    });
    // The second text is the receiver name and mobile joined with ", ", both empty here. The
    // Change button is refused because the address came from the launch state.
    EXPECT_EQ(rows(0), (std::vector<std::vector<std::string>>{{"Delivery address", "Home", ", "}}));
    EXPECT_REFUSED(driver.tap("Change"));
}

// kTypedCardLaunch sets paymentWithCardToken to false, so the card is chosen on open and its entry
// row adds a fourth row to section 0.
TEST_F(CheckoutTableTest, TypedCardsChooseTheCardMethodAtOnce) {
    launch(kTypedCardLaunch);
    serveMerchant(kMerchant);
    open();
    EXPECT_EQ(methodRows(), (std::vector<std::string>{"Card ●", "Pay at outlet", "Mobile wallet"}));
    // The card entry row follows the card method.
    EXPECT_EQ(rows(0).size(), 4u);
    ASSERT_ACCEPTED(driver.type("Card number", "4242"));
    // Ending editing commits the typed digits before the rebuild that follows.
    driver.endEditing(screen->view());

    // A rebuild keeps what was typed.
    screen->controller->buildSections();
    driver.drain();
    EXPECT_EQ(driver.find<ui::TextField>("Card number")->textOrEmpty(), "4242");

    // With the token rule absent nothing is chosen for the customer.
    screen.reset();
    driver.window()->setRootViewController(nullptr);
    driver.drain();
    SDKInitializeModel::shared().paymentWithCardToken.reset();
    open();
    EXPECT_EQ(methodRows(), (std::vector<std::string>{"Card", "Pay at outlet", "Mobile wallet"}));
    EXPECT_EQ(rows(0).size(), 3u);
}

TEST_F(CheckoutTableTest, ChoosingTheCardDuringABuildThatReplacesTheMethodsIsSafe) {
    launch(kTypedCardLaunch);
    serveMerchant(kMerchant);
    open([](PaymentDetailsViewModel& vm) { vm.merchant.setValueChanged({}); });
    // A handler that also swaps the merchant's method list while the rows are made.
    auto screenChoice = screen->controller->didSelectPaymentMethod;
    auto& vm = *screen->viewModel;
    // The wrapper cuts the merchant's list down to the chosen method before forwarding. A choice
    // made while rows are being built therefore replaces the list that build is walking.
    screen->controller->didSelectPaymentMethod = [&vm, screenChoice](const std::shared_ptr<PaymentMethods>& method) {
        vm.merchantInfo->paymentMethods = std::vector<std::shared_ptr<PaymentMethods>>{method};
        screenChoice(method);
    };
    // The typed-card launch makes the build choose the card by itself, which calls the wrapper in
    // the middle of the build.
    screen->controller->buildSections();
    driver.drain();
    // The outer build, made over the list it started with, is what is shown.
    EXPECT_EQ(methodRows(), (std::vector<std::string>{"Card ●", "Pay at outlet", "Mobile wallet"}));
    screen->controller->didSelectPaymentMethod = screenChoice;
}

// The points section needs an LYA account with a balance of zero or more and a chosen method that
// takes points. A negative or missing balance, an SDA account, or "Pay at outlet" each hide it.
TEST_F(CheckoutTableTest, ThePointsSectionNeedsAPointsAccountAndAMethodThatTakesPoints) {
    struct Case {
        const char* account;
        const char* method;
        bool shown;
    };
    const std::vector<Case> cases = {
        {R"({"accountTypeCode":"LYA","balance":150,"monetaryValue":"15"})", "Card", true},
        {R"({"accountTypeCode":"LYA","balance":0,"monetaryValue":"0"})", "Card", true},
        {R"({"accountTypeCode":"LYA","balance":-1,"monetaryValue":"0"})", "Card", false},
        {R"({"accountTypeCode":"LYA","monetaryValue":"15"})", "Card", false},
        {R"({"accountTypeCode":"SDA","balance":150})", "Card", false},
        {R"({"accountTypeCode":"LYA","balance":150,"monetaryValue":"15"})", "Pay at outlet", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " " + c.method);
        // The customer token matters here: the fixture's merchant handler asks for the loyalty
        // record only when the merchant lists Loyalty and the token is non-empty.
        launch(R"({"customer":{"token":"t-1"},"merchant":{"merchantCode":"M1"},
                   "chargeItems":[{"itemId":"i1","price":100,"quantity":2}]})");
        serveMerchant(
            R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},{"code":"DirIvUvado","name":"Pay at outlet"},
                          {"code":"Loyalty","name":"Points"}]})");
        server.route("GET", kAuthDataPath,
                     FakeReply::json(200, std::string(R"({"walletAccounts":[)") + c.account + "]}"));
        // Clearing the shared customer record makes each case read its own account from the fake
        // server.
        LoyaltyInfo::shared().customerInfo.reset();
        open();
        EXPECT_ACCEPTED(chooseMethod(c.method));
        // sectionTitled matches by prefix, because the points header also carries the balance
        // after " | ".
        int points = sectionTitled("Redeem Points");
        EXPECT_EQ(points >= 0, c.shown);
        // The wording is checked only for the 150-point account: 150 points with monetaryValue
        // "15" read as "15.00 EGP".
        if (c.shown && std::string(c.account).find("150") != std::string::npos) {
            EXPECT_EQ(headers()[points], "Redeem Points | You have 150 points, worth 15.00 EGP");
        }
        screen.reset();
        driver.window()->setRootViewController(nullptr);
        driver.drain();
    }
}

TEST_F(CheckoutTableTest, TheVoucherSectionNeedsTheLaunchToAllowIt) {
    launch(R"({"merchant":{"merchantCode":"M1"},"allowVoucher":false})");
    serveMerchant(kMerchant);
    open();
    // Written out as false, allowVoucher leaves no section with the voucher header.
    EXPECT_EQ(sectionTitled("Add Voucher"), -1);
}

// avlMode trims the merchant's own list to the card and shows a "User data" section where the
// voucher would be. The purpose field is filled with its first value.
TEST_F(CheckoutTableTest, ABeneficiaryWalletCheckoutOffersTheCardAndAsksForTheTransfer) {
    launch(R"({"merchant":{"merchantCode":"M1","branch":"Zamalek"},"allowVoucher":true,"avlFees":5,
               "chargeItems":[{"itemId":"i1","price":100,"quantity":2}]})");
    serveMerchant(kMerchant);
    open([](PaymentDetailsViewModel& vm) { vm.avlMode = true; });
    auto& vm = *screen->viewModel;
    EXPECT_EQ(methodRows(), (std::vector<std::string>{"Card"}));
    ASSERT_TRUE(vm.merchantInfo->paymentMethods);
    EXPECT_EQ(vm.merchantInfo->paymentMethods->size(), 1u);  // the merchant keeps only the card
    EXPECT_EQ(headers(), (std::vector<std::string>{"Choose Payment Method", "User data", "", ""}));
    EXPECT_EQ(driver.find<ui::TextField>("Transfer purpose")->textOrEmpty(), "Fund my own wallet");
    EXPECT_EQ(vm.avlTransactionPurpose.value(), "Fund my own wallet");

    // Amount and sender name reach the view model once editing ends. The breakup then uses the
    // typed amount as subtotal plus avlFees: 250.75 + 5 = 255.75.
    EXPECT_ACCEPTED(driver.type("Amount", "250.75"));
    driver.endEditing(screen->view());
    EXPECT_ACCEPTED(driver.type("Sender name", "Omar"));
    driver.endEditing(screen->view());
    EXPECT_EQ(vm.avlAmount, 250.75);
    EXPECT_EQ(vm.avlSenderName, "Omar");
    EXPECT_EQ(breakup(), (std::vector<std::string>{"Subtotal 250.75 EGP", "Razuz Fees 5.00 EGP", "Total 255.75 EGP"}));

    // The purpose field opens the screen's picker instead of a keyboard.
    EXPECT_ACCEPTED(driver.tap(driver.find<ui::TextField>("Transfer purpose")));
    EXPECT_TRUE(vm.transactionPurposesTapped.value());
    EXPECT_FALSE(driver.find<ui::TextField>("Transfer purpose")->isEditing());
}
