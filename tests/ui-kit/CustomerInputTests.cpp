/*
 * Drives the customer input screen, which is loaded from the Merchant storyboard and presented on
 * the fixture's root. SetUp seeds the shared SDKInitializeModel with a customer and a Style whose
 * header colour is set, and makes the screen the LaunchChannels base controller. TearDown clears
 * all three so no shared state reaches later tests. The tests fill the Email and Mobile Number
 * fields, tap Continue, and read the latest toast and the loginBtnAction counter to tell a refused
 * entry from an accepted one. Further tests call the e-mail and mobile checks directly and cover
 * the checkout header's stage markers and addShadow.
 */
#include <gtest/gtest.h>

#include "tests/ui-kit/UIKitFixture.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/CheckoutHeaderView.h"
#include "zidedova/ui-kit/CustomerInputViewController.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/Toast.h"
#include "zidedova/ui-kit/ViewStyling.h"

namespace zidedova {
namespace {

// Returns the first label's text in the most recently shown toast on the window. It returns
// nothing when no toast is shown or the newest toast has no label.
std::optional<std::string> lastToast(ui::View& window) {
    auto toasts = activeToasts(window);
    if (toasts.empty()) return std::nullopt;
    for (const auto& view : toasts.back()->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) return label->text();
    return std::nullopt;
}

class CustomerInputTest : public test::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        auto& state = SDKInitializeModel::shared();
        state.customer = std::make_shared<LaunchCustomerModel>(std::string("Mona"), std::string("old@example.com"),
                                                               std::string("01000000000"));
        state.style = Style();
        state.style->headerColorHex = "#112233";
        screen = std::dynamic_pointer_cast<CustomerInputViewController>(
            ui::Storyboard("Merchant").instantiateViewController("CustomerInputViewController"));
        ASSERT_TRUE(screen);
        // Counts each continuation, which is how the tests tell an accepted entry from a refused
        // one.
        screen->loginBtnAction = [this] { ++continued; };
        LaunchChannels::shared().baseController = screen;
        root->present(screen, false);
    }
    void TearDown() override {
        LaunchChannels::shared().baseController.reset();
        SDKInitializeModel::shared().customer.reset();
        SDKInitializeModel::shared().style.reset();
        UIKitFixture::TearDown();
    }

    // Finds both fields by their visible titles, replaces their text and taps Continue. Each step
    // must be accepted by the UI driver.
    void enter(const std::string& email, const std::string& mobile) {
        EXPECT_ACCEPTED(ui.replaceText(ui.find<ui::TextField>("Email"), email));
        EXPECT_ACCEPTED(ui.replaceText(ui.find<ui::TextField>("Mobile Number"), mobile));
        EXPECT_ACCEPTED(ui.tap("Continue"));
    }

    std::shared_ptr<CustomerInputViewController> screen;
    int continued = 0;
};

// The header colour #112233 set in SetUp becomes rgb 0x11, 0x22, 0x33 on the header background,
// the login label and the button.
TEST_F(CustomerInputTest, TheHeaderTakesTheMerchantsHeaderColour) {
    const auto color = ui::Color::rgb255(0x11, 0x22, 0x33);
    EXPECT_EQ(screen->headerView.lock()->backgroundColor(), color);
    EXPECT_EQ(screen->loginLabel.lock()->textColor(), color);
    EXPECT_EQ(screen->loginBtn.lock()->backgroundColor(), color);
}

TEST_F(CustomerInputTest, ChecksTheEmailFirstThenTheMobileNumber) {
    struct Case {
        const char* email;
        const char* mobile;
        const char* toast;  // null: accepted
    } cases[] = {
        {"a@b.co", "01234567890", nullptr},
        {"a@b.c", "01234567890", "Please enter valid email"},
        {"ab.co", "01234567890", "Please enter valid email"},
        {" a@b.co ", "01234567890", "Please enter valid email"},
        {"", "01234567890", "Please enter valid email"},
        {"x", "1", "Please enter valid email"},                       // both wrong: only the e-mail message
        {"first.last+tag@mail.example.org", "abcdefghijk", nullptr},  // any 11 characters pass
        {"a@b.co", "0123456789", "Please enter valid mobile number"},
        {"a@b.co", "012345678901", "Please enter valid mobile number"},
    };
    for (const auto& c : cases) {
        pump.advance(4);  // earlier toasts are gone
        continued = 0;
        enter(c.email, c.mobile);
        // Draining the queue lets any toast raised by Continue appear before lastToast reads it.
        pump.drain();
        EXPECT_EQ(lastToast(*window), c.toast ? std::optional<std::string>(c.toast) : std::nullopt)
            << c.email << " / " << c.mobile;
        EXPECT_EQ(continued, c.toast ? 0 : 1) << c.email;
        // A refused entry keeps what was typed.
        EXPECT_EQ(ui.find<ui::TextField>("Email")->textOrEmpty(), c.email);
    }
}

// While the progress overlay is up, taps and typing are refused. Once it is dismissed, the same
// entry goes through.
TEST_F(CustomerInputTest, UnderTheProgressOverlayNothingCanBeTapped) {
    ui::ProgressHUD::show();
    EXPECT_REFUSED_BECAUSE(ui.tap("Continue"), "progress overlay");
    EXPECT_REFUSED_BECAUSE(ui.type("Email", "a"), "progress overlay");
    ui::ProgressHUD::dismiss();
    enter("new@example.com", "01111111111");
    EXPECT_EQ(continued, 1);
}

// Continuing overwrites the seeded customer's e-mail and mobile with the typed values.
TEST_F(CustomerInputTest, ContinuingStoresTheEntriesInTheLaunchCustomer) {
    enter("new@example.com", "01111111111");
    EXPECT_EQ(continued, 1);
    const auto& customer = SDKInitializeModel::shared().customer;
    EXPECT_EQ(customer->customerEmail, "new@example.com");
    EXPECT_EQ(customer->customerMobile, "01111111111");
}

// The mobile text mixes two sets of Arabic-script digits. It is expected to pass the 11-character
// check and be stored as ASCII digits.
TEST_F(CustomerInputTest, AMobileNumberTypedOnAnArabicKeyboardIsCheckedAndStoredAsDigits) {
    enter("new@example.com", "٠١١١١١١۱۱۱۱");
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(SDKInitializeModel::shared().customer->customerMobile, "01111111111");
}

// With no customer in the shared model there is nothing to store into, yet Continue still calls
// loginBtnAction.
TEST_F(CustomerInputTest, WithoutACustomerTheCheckoutStillContinues) {
    SDKInitializeModel::shared().customer.reset();
    enter("new@example.com", "01111111111");
    EXPECT_EQ(continued, 1);
}

// With no loginBtnAction the seeded customer keeps its old e-mail, so storing happens only when
// there is a continuation.
TEST_F(CustomerInputTest, WithoutTheContinuationNothingIsStored) {
    screen->loginBtnAction = nullptr;
    enter("new@example.com", "01111111111");
    EXPECT_EQ(SDKInitializeModel::shared().customer->customerEmail, "old@example.com");
}

TEST_F(CustomerInputTest, CancelClosesTheScreenAndContinuesNothing) {
    // The screen dump shows both fields empty, even though the seeded customer has an e-mail and a
    // mobile number.
    EXPECT_EQ(ui.screenText(),
              "Screen\n"
              "  Login\n"
              "  Field \"Email\": \n"
              "  Field \"Mobile Number\": \n"
              "  [Continue]\n"
              "  [Cancel]\n");
    EXPECT_ACCEPTED(ui.tap("Cancel"));
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(continued, 0);
}

// Parts of 200,000 characters each still get an answer. An all-dots domain, a digit in the
// top-level part and a doubled @ are refused. The mobile check counts characters, so 11
// Arabic-Indic digits pass even though each takes two bytes in UTF-8.
TEST(EmailCheck, LongEntriesAreCheckedWithoutTrouble) {
    std::string local(200000, 'a');
    EXPECT_TRUE(isValidEmail(local + "@" + std::string(200000, 'b') + ".com"));
    EXPECT_FALSE(isValidEmail(local + "@" + std::string(200000, '.')));
    EXPECT_FALSE(isValidEmail("a@b.c0m"));
    EXPECT_FALSE(isValidEmail("a@@b.com"));
    EXPECT_TRUE(isValidMobileNumber("٠١٢٣٤٥٦٧٨٩٠"));  // characters, not bytes
}

class CheckoutHeaderTest : public test::UIKitFixture {
protected:
    // The style is shared, so clearing it keeps the default Style set in one test out of
    // WithoutAStyleTheMarkersHaveNoColour.
    void TearDown() override {
        SDKInitializeModel::shared().style.reset();
        UIKitFixture::TearDown();
    }
};

// With a default Style, the payment stage shows the first tick and the address stage hides it,
// while the second tick stays hidden in both. The second marker's corner radius is half its
// height, so it is drawn as a circle. CheckoutStage also converts to and from its raw string.
TEST_F(CheckoutHeaderTest, ThePaymentStageTicksTheFirstStageOnly) {
    SDKInitializeModel::shared().style = Style();
    struct Case {
        CheckoutStage stage;
        double firstTick;
    } cases[] = {{CheckoutStage::payment, 1.0}, {CheckoutStage::address, 0.0}};
    for (const auto& c : cases) {
        auto header = CheckoutHeaderView::loadFromNib(c.stage);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->stageOneTick.lock()->alpha(), c.firstTick);
        EXPECT_EQ(header->stageTwoTick.lock()->alpha(), 0.0);
        const auto primary = ui::Color::rgb255(1, 104, 145);
        EXPECT_EQ(header->stageOneView.lock()->backgroundColor(), primary);
        EXPECT_EQ(header->stageTwoTitle.lock()->textColor(), primary);
        auto marker = header->stageTwoView.lock();
        EXPECT_EQ(marker->layer().cornerRadius, marker->frame().height() / 2);
    }
    EXPECT_EQ(rawValue(CheckoutStage::address), "Address");
    EXPECT_EQ(fromRawValue<CheckoutStage>("Payment"), CheckoutStage::payment);
}

TEST_F(CheckoutHeaderTest, WithoutAStyleTheMarkersHaveNoColour) {
    auto header = CheckoutHeaderView::loadFromNib(CheckoutStage::payment);
    ASSERT_TRUE(header);
    // Without a style the marker's background colour is left unset rather than given a fallback.
    EXPECT_FALSE(header->stageOneView.lock()->backgroundColor());
}

// Without a style, addShadow sets opacity 0.5, radius 2 and a zero offset but no colour. With a
// default Style it also sets the shadow colour. The style is reset at the end because this plain
// TEST has no fixture TearDown.
TEST(AddShadow, UsesTheMerchantsTertiaryColourWhenThereIsAStyle) {
    ui::View view(ui::Rect(0, 0, 10, 10));
    SDKInitializeModel::shared().style.reset();
    addShadow(view);
    EXPECT_FALSE(view.layer().shadowColor);
    EXPECT_EQ(view.layer().shadowOpacity, 0.5f);
    EXPECT_EQ(view.layer().shadowRadius, 2.0);
    EXPECT_EQ(view.layer().shadowOffset, (ui::Size{0, 0}));
    SDKInitializeModel::shared().style = Style();
    addShadow(view);
    EXPECT_EQ(view.layer().shadowColor, ui::Color::rgb255(1, 104, 145));
    SDKInitializeModel::shared().style.reset();
}

}  // namespace
}  // namespace zidedova
