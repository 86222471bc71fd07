// The checkout of a host that launches the component in Arabic: a person reads
// every title, button and message in Arabic, on screens that read right to left.

#include <gtest/gtest.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"

namespace zidedova {
namespace {

using ArabicCheckout = test::CheckoutScreenTest;

TEST_F(ArabicCheckout, ReadsRightToLeftAndTellsWhatIsMissingInArabic) {
    test::LaunchOptions options;
    options.language = "ar-eg";
    launch(options);
    const auto screen = ui.screenText();
    EXPECT_EQ(screen.substr(0, screen.find('\n')), "Screen (right to left)");
    EXPECT_NE(screen.find("  الدفع\n"), std::string::npos) << screen;  // the title
    EXPECT_NE(screen.find("Section 1: اختر طريقة الدفع"), std::string::npos) << screen;

    chooseMethod("Card");
    EXPECT_ACCEPTED(ui.type("رقم البطاقة", "4111 1111 1111 123"));
    EXPECT_ACCEPTED(ui.type("شهر/سنة", "1230"));
    EXPECT_ACCEPTED(ui.type("رمز CVV", "123"));
    EXPECT_ACCEPTED(ui.tap("إتمام الدفع"));
    waitForServer();
    EXPECT_EQ(ui.lastToast(), "أدخل رقم بطاقة صحيحًا.");
    EXPECT_TRUE(sent("POST", test::kChargePath).empty());
}

}  // namespace
}  // namespace zidedova
