// What the example host prints of the screens: a value it typed as a secret
// shows as dots in whatever field shows it, and is still found anywhere else.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "examples/host/Redaction.h"

namespace zidedova::host {
namespace {

TEST(ExampleHostRedaction, ATypedSecretIsDotsInAnyFieldThatShowsIt) {
    const std::vector<std::string> typed = {"123456", "987"};
    struct Case {
        std::string printed, shown;
    };
    for (const auto& c : std::vector<Case>{
             // An issuer's code field that is a plain text field, whole and as a changed line.
             {"Web page \"3-D Secure\"\n  Field \"Code\": 123456\n  [Submit]\n",
              "Web page \"3-D Secure\"\n  Field \"Code\": ••••••\n  [Submit]\n"},
             {"  ~     Field \"Code\": 123456", "  ~     Field \"Code\": ••••••"},
             {"  ~   Field: 987 (disabled)", "  ~   Field: ••• (disabled)"},
             // Only the value whole: a longer number that holds it is another value.
             {"Field \"Reference\": 91234567", "Field \"Reference\": 91234567"},
             // Not a field: left for the secret scan to find.
             {"Receipt\n  Code 123456\n", "Receipt\n  Code 123456\n"},
         }) {
        SCOPED_TRACE(c.printed);
        auto shown = dotsForTypedSecrets(c.printed, typed);
        EXPECT_EQ(shown, c.shown);
    }
    EXPECT_TRUE(showsSecret(dotsForTypedSecrets("Receipt: code 123456", typed), "123456"));
    EXPECT_FALSE(showsSecret(dotsForTypedSecrets("Field \"Code\": 123456", typed), "123456"));
}

TEST(ExampleHostRedaction, WhatTheHostReceivedIsPrintedWithItsControlCharactersVisible) {
    struct Case {
        std::string received, printed, printedAsLines;
    };
    const std::string arabic = "تم الدفع";
    for (const auto& c : std::vector<Case>{
             {std::string("REF\n\nTOTAL\r\0\x1b[2J\t\x7f", 18), "REF\\n\\nTOTAL\\r\\0\\x1b[2J\\t\\x7f",
              "REF\n\nTOTAL\\r\\0\\x1b[2J\\t\\x7f"},
             {"a\u009bb\u2028c\u202ed", "a\\u009bb\\u2028c\\u202ed", "a\\u009bb\\u2028c\\u202ed"},
             {"bad \xff\xc0\x80 bytes", "bad \\xff\\xc0\\x80 bytes", "bad \\xff\\xc0\\x80 bytes"},
             {arabic + " \u200f•••• 4242", arabic + " \u200f•••• 4242", arabic + " \u200f•••• 4242"},
         }) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(escapedControls(c.received), c.printed);
        EXPECT_EQ(escapedControls(c.received, true), c.printedAsLines);
        // Whatever the host prints goes through the same escaping.
        EXPECT_EQ(redacted(c.received), c.printedAsLines);
    }
}

}  // namespace
}  // namespace zidedova::host
