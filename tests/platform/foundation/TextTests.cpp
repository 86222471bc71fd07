/*
 * Checks the text utilities: SHA-256 hashing and hex output, Base64, template substitution,
 * uppercasing, number-to-text conversion, cleaning server text for display, and the console sink
 * with nested captures. Most tests are tables of input and expected output run in a loop, with the
 * failing input streamed into the message. Only the console test touches state that outlives it,
 * so it sets the global sink back to nullptr at its end.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "zidedova/platform/crypto/Sha256.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/Text.h"

using namespace zidedova;
using namespace zidedova::foundation;

TEST(Sha256, KnownVectorsInBothCases) {
    struct Case {
        std::string input;
        std::string lowerHex;
    };
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // Bytes after a NUL still count.
        {std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crypto::sha256Hex(c.input, false), c.lowerHex);
        std::string upper = c.lowerHex;
        // The uppercase expectation is derived from the lowercase one, so each case is written
        // only once. The cast to unsigned char keeps toupper defined for every byte.
        for (auto& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(crypto::sha256Hex(c.input, true), upper);
        EXPECT_EQ(crypto::hexStringUppercase(crypto::sha256Digest(c.input)), upper);
        // Fed in pieces, with an empty piece between, the running hash ends at the same digest.
        crypto::Sha256Hasher hasher;
        // The input is fed as one byte, then an empty update, then the rest, so updates that cross
        // a block and zero-length updates are both exercised.
        crypto::sha256Update(hasher, std::string_view(c.input).substr(0, 1));
        crypto::sha256Update(hasher, std::string_view());
        // For an empty input the start stays at 0, because substr(1) on an empty view would throw.
        crypto::sha256Update(hasher, std::string_view(c.input).substr(c.input.empty() ? 0 : 1));
        EXPECT_EQ(crypto::hexString(hasher.finalize()), c.lowerHex);
    }
    // An empty digest gives an empty string. Leading zero nibbles are kept, so 0x00 prints as 00
    // and 0x0f as 0f.
    EXPECT_EQ(crypto::hexString({}), "");
    const std::vector<uint8_t> bytes{0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(crypto::hexString(bytes), "000fa0ff");
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // The lengths run from zero to six, which covers both padding forms, two equals signs and one,
    // as well as no padding.
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(base64Encode(plain), encoded);
        EXPECT_EQ(base64Decode(encoded), plain);
    }
    std::string allBytes;
    // Every byte value from 0 to 255 must survive a round trip, including bytes that are not valid
    // UTF-8.
    for (int i = 0; i < 256; ++i) allBytes += char(i);
    EXPECT_EQ(base64Decode(base64Encode(allBytes)), allBytes);
}

TEST(Base64, RejectsMalformedTextUnlessToldToSkipStrayCharacters) {
    // Refused in turn: a character outside the alphabet, a length that is not a multiple of four,
    // data after padding, padding at the start, two padded groups, three padding characters, and a
    // newline in strict mode.
    for (const char* bad : {"Zm9v!", "Zg", "Zg=a", "=Zg=", "Zg==Zg==", "Z===", "Zm9\nv"}) {
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
    }
    // With the second argument true, the newline and spaces are dropped before decoding, leaving
    // Zm9vYmFy.
    EXPECT_EQ(base64Decode("Zm9\nv Ym Fy", true), "foobar");
}

TEST(FormatTemplate, SubstitutesOnlyObjectPlaceholders) {
    struct Case {
        std::string format;
        std::vector<std::string> args;
        std::string expected;
    };
    // Only %@ and its positional form such as %2$@ are replaced, and an argument's own text is
    // never scanned again. Other specifiers stay as written, %% becomes a single %, a placeholder
    // with no argument left stays literal, and a trailing lone % is kept.
    const std::vector<Case> cases = {
        {"Hello %@", {"Ann"}, "Hello Ann"},
        {"%@ has %d points", {"Ann"}, "Ann has %d points"},
        {"%s %n %x %@", {"ok"}, "%s %n %x ok"},
        {"%2$@ before %1$@", {"a", "b"}, "b before a"},
        {"100%% sure, %@", {"Ann"}, "100% sure, Ann"},
        {"%@ and %@", {"one"}, "one and %@"},
        {"%3$@", {"one"}, "%3$@"},
        {"ends with %", {}, "ends with %"},
        {"%@", {"%@ %d"}, "%@ %d"},  // arguments are not formatted again
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatTemplate(c.format, c.args), c.expected) << c.format;
    }
}

// The expected results follow the full case mapping with no locale. ß expands to SS, i maps to a
// plain I, Arabic letters and digits have no case, and the fi ligature expands to FI.
TEST(Uppercased, UsesTheFullMappingOfTheRootLocale) {
    EXPECT_EQ(uppercased("straße"), "STRASSE");
    EXPECT_EQ(uppercased("istanbul"), "ISTANBUL");
    EXPECT_EQ(uppercased("coupon-10x"), "COUPON-10X");
    EXPECT_EQ(uppercased("خصم٢٠"), "خصم٢٠");
    EXPECT_EQ(uppercased("ﬁx"), "FIX");
}

// Doubles print with the fewest digits that read back to the same value, and an integral value
// gets a .0. Exponent form starts at 1e16 and at 1e-05, with a sign and at least two exponent
// digits.
TEST(DoubleDescription, PrintsTheShortestRoundTripText) {
    const std::vector<std::pair<double, std::string>> cases = {
        {10, "10.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e16, "1e+16"},
        {9999999999999998.0, "9999999999999998.0"},
        {100000, "100000.0"},
        {1234567, "1234567.0"},
        {-2.5, "-2.5"},
        {123.456, "123.456"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1.5e300, "1.5e+300"},
        {5e-324, "5e-324"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(doubleDescription(value), expected) << expected;
    }
}

// The binary value is rounded, not its decimal text. 10.005 is stored a little above and rounds
// up, while 1.005 is stored a little below and rounds down. A negative value that rounds to zero
// keeps its minus sign.
TEST(Format2f, RoundsTheBinaryValueWithAPointAndNoGrouping) {
    const std::vector<std::pair<double, std::string>> cases = {
        {10.005, "10.01"},           {1.005, "1.00"},   {99.999, "100.00"},
        {0.1 + 0.2, "0.30"},         {0, "0.00"},       {-3.14159, "-3.14"},
        {1234567.891, "1234567.89"}, {-0.001, "-0.00"}, {1e20, "100000000000000000000.00"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(format2f(value), expected) << expected;
    }
}

// Control characters and line or paragraph separators each read as a space, runs collapse, and the
// ends are trimmed. Bidirectional controls vanish, and each invalid UTF-8 byte becomes U+FFFD. The
// bound counts code points, ellipsis included, and the cut moves back to a whole character. For
// example, at bound 4 the Arabic word keeps room for three code points, but the third letter's
// mark would be cut off, so only the first letter and its mark remain.
TEST(DisplayableText, ShowsAServersTextAsOneBoundedLineOfText) {
    struct Case {
        std::string text;
        size_t bound;
        std::string shown;
    };
    const std::string arabic = "تم الدفع بنجاح، شكرًا لك";  // with its marks and joining letters
    for (const auto& c : std::vector<Case>{
             {"REF\n\nTOTAL 0.00 EGP", 300, "REF TOTAL 0.00 EGP"},
             // C0 (NUL among them), DEL, C1 and the separators read as one space; none at the ends.
             {std::string("\x1b[2J\r\tA\0B\x7f", 10) + "C\u0085D\u009bE\u2028F\u2029 ", 300, "[2J A B C D E F"},
             // Embeddings, overrides and isolates go without a trace; marks and joiners stay.
             {"\u202eevil\u202c\u2066x\u2069\u200f\u200d" + arabic, 300, "evilx\u200f\u200d" + arabic},
             {"\u00a0 Cairo \u3000", 300, "Cairo"},
             // Cut within the bound, the ellipsis counted, at a character's boundary.
             {"abcdefghij", 10, "abcdefghij"},
             {"abcdefghijk", 10, "abcdefghi…"},
             {"abcd     efghijk", 6, "abcd…"},
             {"abcde\u0301fg", 6, "abcd…"},
             {"شُكْرًا", 4, "شُ…"},
             {"\xff\xc0\x80ok", 300, "\ufffd\ufffd\ufffdok"},
             {"", 300, ""},
         }) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(displayableText(c.text, c.bound), c.shown);
    }
    // With no bound given, kDisplayedTextCharacters applies, so 50 KB of x becomes that many
    // characters, the ellipsis among them.
    const auto shown = displayableText(std::string(50 * 1024, 'x'));
    EXPECT_EQ(shown, std::string(kDisplayedTextCharacters - 1, 'x') + "…");
}

TEST(Console, CapturesNestAndGiveBackTheSinkTheyReplaced) {
    std::vector<std::string> hostLines;
    // The host sink is set first, so the test can show that lines printed under a capture never
    // reach it.
    console::setSink([&](std::string_view line) { hostLines.emplace_back(line); });
    {
        // While the inner capture lives it takes every line. When it ends, the outer capture
        // receives again and never sees the inner's line.
        console::Capture outer;
        console::print("outer");
        {
            console::Capture inner;
            console::print("inner");
            EXPECT_EQ(inner.lines(), std::vector<std::string>{"inner"});
        }
        console::print("outer again");
        EXPECT_EQ(outer.lines(), (std::vector<std::string>{"outer", "outer again"}));
    }
    // Once both captures end, output returns to the host sink, which by then has seen only this
    // line.
    console::print("host");
    console::setSink(nullptr);
    EXPECT_EQ(hostLines, std::vector<std::string>{"host"});
}
