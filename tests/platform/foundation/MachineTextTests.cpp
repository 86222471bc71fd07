// What the component reads and writes for a machine (header names, schemes,
// hosts, markup, keys) is the same whatever C or C++ locale the host process
// set: under tr_TR, tolower('I') is 'I', and under de_DE a stream writes
// "1.000".
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/HostLocale.h"
#include "zidedova/addresses/form/PlaceNames.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/net/HTTPTypes.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/web/WebRequest.h"
#include "zidedova/platform/web/WebRequestSettings.h"
#include "zidedova/platform/web/WebViewDocument.h"

namespace zidedova {
namespace {

// The text is computed only when the lambda is called, so it runs under whichever host locale is
// in force at that moment; what names the case in the failure trace.
struct MachineTextCase {
    const char* what;
    std::function<std::string()> text;
    std::string expected;
};

std::string yesNo(bool value) { return value ? "yes" : "no"; }

// The classes of a few bytes, one letter each: a(lpha), d(igit), x (hex), s(pace), - (none).
std::string classes(std::string_view bytes) {
    using namespace foundation;
    std::string out;
    for (char c : bytes) {
        // Each byte gives two letters: its class from this chain, then x if it is a hex digit, '.'
        // if it is alphanumeric but not hex, and '_' otherwise. For example 'f' gives "ax", a
        // space gives "s_", and 0xA0 gives "-_", since no ASCII test accepts bytes above 0x7F.
        out += isAsciiAlpha(c)   ? (isAsciiUpper(c)   ? 'A'
                                    : isAsciiLower(c) ? 'a'
                                                      : '?')
               : isAsciiDigit(c) ? 'd'
               : isAsciiSpace(c) ? 's'
                                 : '-';
        out += isAsciiHexDigit(c) ? 'x' : isAsciiAlnum(c) ? '.' : '_';
    }
    return out;
}

const std::vector<MachineTextCase>& machineTextCases() {
    using namespace foundation;
    // The cases are built once, but their lambdas run again on each pass, so every pass reads the
    // locale current at that time.
    static const std::vector<MachineTextCase> cases{
        {"case of one letter",
         [] {
             // 'I' must lower to 'i' even under Turkish rules, and a byte above 0x7F passes
             // through unchanged.
             return std::string{asciiLower('I'), asciiUpper('i'), asciiLower('\xC4')};
         },
         "iI\xC4"},
        {"case of a text", [] { return asciiLowercased("LOCATION İ") + " " + asciiUppercased("signin ı"); },
         "location İ SIGNIN ı"},
        {"classes", [] { return classes("Ii9fG \v\xE9\xA0_"); }, "A.a.dxaxA.s_s_-_-_-_"},
        {"hex values", [] { return std::to_string(asciiHexValue('F')) + " " + std::to_string(asciiHexValue('g')); },
         "15 -1"},
        {"equal ignoring case",
         [] {
             // Texts of different lengths never match, and a two-byte non-ASCII sequence never
             // equals the ASCII 'i'.
             return yesNo(asciiEqualIgnoringCase("LOCATION", "Location")) + " " +
                    yesNo(asciiEqualIgnoringCase("LOCATION", "LOCATIONS")) + " " +
                    yesNo(asciiEqualIgnoringCase("\xC4\xB0", "i"));
         },
         "yes no no"},
        {"a header named in capitals",
         [] {
             // The lookup ignores case, so a header stored in capitals is found under its usual
             // spelling.
             return net::HTTPHeaders{{"LOCATION", "/next"}}.value("Location").value_or("none");
         },
         "/next"},
        {"a content type in capitals",
         [] {
             // Both parts come back lowercased, and the charset parameter after the ';' is split
             // off into the encoding name.
             net::HTTPURLResponse response{200, {{"CONTENT-TYPE", "TEXT/HTML; CHARSET=ISO-8859-1"}}};
             return response.mimeType().value_or("none") + " " + response.textEncodingName().value_or("none");
         },
         "text/html iso-8859-1"},
        {"an address's scheme and host",
         [] { return ui::resolveWebAddress("https://pay.test/a/b", "HTTPS://SIGNIN.TEST/Issuer"); },
         "https://signin.test/Issuer"},
        {"a page's origin", [] { return ui::webOriginOf("HTTPS://SIGNIN.TEST/x").value_or("none"); },
         "https://signin.test:443"},
        {"a scheme the host declared", [] { return yesNo(ui::Application::shared().canOpenURL("APP-SETTINGS:")); },
         "yes"},
        {"a page's form in capitals",
         [] {
             // Tag and attribute names in capitals still parse, and the method and type values
             // come back lowercased.
             auto document = ui::WebViewDocument::parse("<FORM METHOD=POST><INPUT NAME=pin TYPE=HIDDEN></FORM>");
             // Returning "none" makes a parse miss fail the comparison instead of indexing past
             // the end.
             if (document.forms.size() != 1 || document.forms[0].inputs.size() != 1) return std::string("none");
             return document.forms[0].method + " " + document.forms[0].inputs[0].type;
         },
         "post hidden"},
        {"a maps service's place name in capitals",
         [] { return comparablePlaceName("MINIA GOVERNORATE") + " " + comparablePlaceName("Abbas\u00A0El-Akkad St."); },
         "minia abbas\u00A0el akkad"},
    };
    return cases;
}

// The suffix names the host locale in every trace, so a failure shows which pass it came from.
void expectCases(const std::string& under) {
    for (const auto& c : machineTextCases()) {
        SCOPED_TRACE(std::string(c.what) + under);
        EXPECT_EQ(c.text(), c.expected);
    }
}

// All cases run first under the default locale, then inside each scoped host locale; each guard
// object is destroyed at the end of its block, before the next one is created.
TEST(MachineText, IsTheSameUnderTheHostsTurkishAndGermanLocales) {
    expectCases("");
    {
        test::TurkishCaseLocale turkish;
        // If the host lacks the locale, the test stops here instead of passing without having
        // tested anything.
        ASSERT_TRUE(turkish.active());
        // The locale is in force: <cctype> keeps the capital I.
        ASSERT_EQ(std::tolower('I'), 'I');
        expectCases(std::string(", under ") + test::TurkishCaseLocale::name);
    }
    {
        test::CommaDecimalLocale german;
        ASSERT_TRUE(german.active());
        std::ostringstream grouped;
        grouped << 1000;
        // Grouping in force proves the stream locale really changed.
        ASSERT_EQ(grouped.str(), "1.000");
        expectCases(std::string(", under ") + test::CommaDecimalLocale::name);
    }
}

}  // namespace
}  // namespace zidedova
