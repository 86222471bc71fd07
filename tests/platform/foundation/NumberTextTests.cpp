// The numbers the component writes for a machine and reads back from text are
// the same whatever C or C++ locale the host process set: under de_DE printf,
// strtod and streams write and read "0,5".
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/HostLocale.h"
#include "tests/support/TempDirectory.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/UserDefaults.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {
namespace {

// The text is computed only when the lambda is called, so it sees the host locale in force at that
// time.
struct NumberTextCase {
    const char* what;
    std::function<std::string()> text;
    std::string expected;
};

// Values are shown through doubleDescription so that the shown text itself stays locale-free, and
// a missing value prints "none".
std::string shown(const std::optional<double>& value) { return value ? foundation::doubleDescription(*value) : "none"; }

const std::vector<NumberTextCase>& numberTextCases() {
    using namespace foundation;
    // In "no decimals", 2.5 printed with no decimals gives "2", so an exact tie rounds to even
    // rather than up.
    static const std::vector<NumberTextCase> cases{
        {"a coordinate", [] { return fixedText(30.0594, 6) + "," + fixedText(31.3375, 6); }, "30.059400,31.337500"},
        {"a negative coordinate", [] { return fixedText(-33.8688, 6); }, "-33.868800"},
        {"no decimals", [] { return fixedText(2.5, 0); }, "2"},
        {"money", [] { return format2f(629.805); }, "629.80"},
        {"a large sum, ungrouped", [] { return format2f(1234567.891); }, "1234567.89"},
        {"seconds", [] { return generalText(0.3) + " " + generalText(30) + " " + generalText(1e6); }, "0.3 30 1e+06"},
        {"the platform's description", [] { return doubleDescription(12.5) + " " + doubleDescription(1e-5); },
         "12.5 1e-05"},
        {"a whole text read", [] { return shown(strictDouble("12.5")) + " " + shown(strictDouble("+.5")); },
         "12.5 0.5"},
        {"a comma is no point", [] { return shown(strictDouble("12,5")); }, "none"},
        {"a leading number read", [] { return shown(leadingDouble(" 3.75 EGP")); }, "3.75"},
        {"a stored text as a number",
         [] {
             // Each call gets a fresh directory, so values stored in one pass do not carry over
             // into the next.
             test::TempDirectory directory;
             foundation::UserDefaults defaults(directory.path());
             defaults.set("rate", "12.5");
             // The padded value shows that doubleValue accepts leading whitespace.
             defaults.set("padded", " 2.5");
             return shown(defaults.doubleValue("rate")) + " " + shown(defaults.doubleValue("padded"));
         },
         "12.5 2.5"},
        {"JSON written and read",
         [] {
             // "unread" marks a failed parse, so it cannot be mistaken for a wrong number.
             auto parsed = json::parseText(R"({"amount":629.81})");
             return json::Json{{"amount", 0.5}}.dump() + " " +
                    (parsed ? shown((*parsed)["amount"].get<double>()) : std::string("unread"));
         },
         R"({"amount":0.5} 629.81)"},
    };
    return cases;
}

TEST(NumberText, IsTheSameUnderACommaDecimalLocaleOfTheHost) {
    for (const auto& c : numberTextCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text(), c.expected);
    }
    // The locale is switched only after the first pass, so any difference between the two passes
    // points at the locale.
    test::CommaDecimalLocale german;
    ASSERT_TRUE(german.active());
    // The locale is in force: printf follows it.
    char printed[16];
    // snprintf with the same value shows the C locale really uses a comma now.
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    ASSERT_STREQ(printed, "0,5");
    // Every case must give exactly the same text as in the first pass.
    for (const auto& c : numberTextCases()) {
        SCOPED_TRACE(std::string(c.what) + ", under " + test::CommaDecimalLocale::name);
        EXPECT_EQ(c.text(), c.expected);
    }
}

}  // namespace
}  // namespace zidedova
