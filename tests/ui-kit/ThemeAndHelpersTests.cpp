/*
 * Tests the theme colour accessors and their fallbacks, hex colour parsing, date formatting from
 * millisecond time stamps, data-URI image decoding, dictionary value text, localized lookups with
 * templates and plural forms, and the report for an unexpected row model. Several tests change
 * shared state (the theme manager's style, the configuration manager's launch language, the
 * current time zone and locale, the missing-text record), and each sets that state back before it
 * ends, either in TearDown or in its last lines, so that the tests do not depend on the order they
 * run in.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/foundation/Locale.h"
#include "zidedova/platform/foundation/LocalizedText.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SectionViewModel.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/ThemeManager.h"
#include "zidedova/ui-kit/ThemeStyle.h"

namespace zidedova {
namespace {

ui::Color rgb(int r, int g, int b) { return ui::Color::rgb255(r, g, b); }

// Each expected colour reads the digits as one number and takes bits 16–23 as red, 8–15 as green
// and 0–7 as blue. For example "FFF" is 0xFFF, so red is 0, green 0x0F = 15 and blue 0xFF = 255.
TEST(HexColor, ParsesTextAsThePlatformScannerDoes) {
    struct Case {
        const char* text;
        ui::Color expected;
    } cases[] = {
        {"#44B0A0", rgb(68, 176, 160)},
        {"44B0A0", rgb(68, 176, 160)},
        {"  #44b0a0\n", rgb(68, 176, 160)},
        {"\u00A0# 44B0A0\u2028", rgb(68, 176, 160)},  // Unicode blanks around and after "#" too
        {"#ccccc", rgb(12, 204, 204)},                // five digits: one number, red from its first digit only
        {"FFF", rgb(0, 15, 255)},                     // no length test
        {"FF0000FF", rgb(0, 0, 255)},                 // eight digits lose their first two
        {"44B0A0zz", rgb(68, 176, 160)},              // scanning stops at the first non-digit
        {"", rgb(0, 0, 0)},
        {"   ", rgb(0, 0, 0)},
        {"#", rgb(0, 0, 0)},
        {"zebra", rgb(0, 0, 0)},
        {"FFFFFFFFFFFFFFFFFFFF", rgb(255, 255, 255)},  // overflow gives the largest value
    };
    // Alpha is 1.0 for every input, including the ones that parse to black.
    for (const auto& c : cases) {
        auto color = colorWithHexString(c.text);
        EXPECT_EQ(color, c.expected) << "\"" << c.text << "\"";
        EXPECT_EQ(color.alpha, 1.0) << c.text;
    }
}

class ThemeTest : public ::testing::Test {
protected:
    // The theme style is shared, so clearing it here lets the next test see the fallback colours
    // again.
    void TearDown() override { ThemeManager::shared().themeStyle.reset(); }
};

TEST_F(ThemeTest, AccessorsFallBackWithoutATheme) {
    EXPECT_EQ(themeColor(), rgb(68, 176, 160));
    EXPECT_EQ(lightBorderColor(), rgb(240, 240, 240));
    EXPECT_EQ(darkBorderColor(), rgb(196, 198, 198));
    // This fallback is the same colour that the "#ccccc" case above parses to.
    EXPECT_EQ(shadowColor(), rgb(12, 204, 204));
    EXPECT_EQ(darkBackgroundColor(), rgb(255, 255, 255));
    EXPECT_EQ(lightBackgroundColor(), rgb(249, 249, 249));
    EXPECT_EQ(intermidiateBackgroundColor(), rgb(204, 204, 153));
    EXPECT_EQ(customDarkTextColor(), rgb(0, 0, 0));
    EXPECT_EQ(customLightTextColor(), rgb(204, 204, 204));
    EXPECT_EQ(intermidiateTextColor(), rgb(137, 137, 137));
    EXPECT_EQ(affirmationColor(), rgb(68, 176, 160));
    EXPECT_EQ(negationColor(), rgb(255, 51, 0));
}

TEST_F(ThemeTest, SetFieldsOfALaterThemeWinUnsetOnesFallBack) {
    EXPECT_EQ(shadowColor(), rgb(12, 204, 204));
    const auto red = rgb(255, 0, 0);
    // Of the twelve optional arguments, only the fourth is set, and it is the one shadowColor
    // reads. The other fields stay empty, so negationColor keeps its fallback.
    ThemeManager::shared().themeStyle = std::make_shared<ThemeStyle>(
        std::nullopt, std::nullopt, std::nullopt, red, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(shadowColor(), red);
    EXPECT_EQ(negationColor(), rgb(255, 51, 0));
}

TEST(SectionViewModel, DimmedIsAbsentUnlessTheSecondInitialiserGivesIt) {
    // This six-argument initialiser leaves dimmed empty. The seven-argument form at the next
    // initialiser is the only one that sets it.
    SectionViewModel plain({}, true, 32, std::nullopt, SectionType::textOnly, nullptr);
    EXPECT_FALSE(plain.dimmed.has_value());
    EXPECT_TRUE(plain.rowViewModels.empty());
    SectionViewModel dimmed({}, false, 0, std::nullopt, std::nullopt, nullptr, false);
    ASSERT_TRUE(dimmed.dimmed.has_value());
    EXPECT_FALSE(*dimmed.dimmed);
    // The second model passes no section type, so its type differs from textOnly.
    EXPECT_NE(plain.sectionType, dimmed.sectionType);
}

class DateTextTest : public ::testing::Test {
protected:
    // Pinning the zone to UTC makes the expected times independent of the machine that runs the
    // tests.
    void SetUp() override { foundation::TimeZone::setCurrent("UTC"); }
    // Clears both the time zone and the locale that the tests change, so that later tests see
    // neither.
    void TearDown() override {
        foundation::TimeZone::setCurrent("");
        foundation::Locale::setCurrent("");
    }
};

TEST_F(DateTextTest, MillisecondTimeStampsUseEnglishWhateverTheDeviceLanguage) {
    foundation::Locale::setCurrent("ar_EG");
    EXPECT_EQ(formatDate(0, "dd/MM/yyyy"), "01/01/1970");
    EXPECT_EQ(formatDate(1500, "HH:mm:ss.SSS"), "00:00:01.500");  // milliseconds, not seconds
    // 1.5e12 ms is 1,500,000,000 s, which is 14 July 2017 at 02:40 UTC. Adding 13 hours gives
    // 15:40, and "a" still prints the English "PM" under ar_EG.
    EXPECT_EQ(formatDate(1.5e12 + 13 * 3600e3, "dd MM yyyy HH:mm a"), "14 07 2017 15:40 PM");
    EXPECT_EQ(formatDate(0, ""), "");
}

TEST_F(DateTextTest, FollowsTheDeviceTimeZone) {
    foundation::TimeZone::setCurrent("Africa/Cairo");
    // Cairo was two hours ahead of UTC in 1970, so the epoch reads as 02:00.
    EXPECT_EQ(formatDate(0, "dd/MM/yyyy HH:mm"), "01/01/1970 02:00");
}

TEST(Base64Image, DecodesTheSecondPartOfADataURI) {
    // The length argument is needed because the header holds NUL bytes, which would end a plain
    // C-string construction early.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const auto encoded = foundation::base64Encode(png);
    // A line break inside the base64 text is tolerated.
    auto image = imageFromBase64DataURI("data:image/png;base64," + encoded.substr(0, 8) + "\n" + encoded.substr(8));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->data(), png);
    // When a second comma follows, only the text between the first and second commas is decoded.
    auto middle = imageFromBase64DataURI("data:image/png;base64," + encoded + ",trailing");
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->data(), png);

    EXPECT_FALSE(imageFromBase64DataURI(encoded));                                       // no comma
    EXPECT_FALSE(imageFromBase64DataURI("data:,%%%"));                                   // not base64
    // This text decodes as base64 but is not image data, so no image is returned.
    EXPECT_FALSE(imageFromBase64DataURI("data:," + foundation::base64Encode("hello")));  // not an image
}

TEST(DictionaryText, RendersValuesAndTreatsNullAsEmpty) {
    auto dictionary = nlohmann::ordered_json::parse(R"({"n": 5, "d": 2.5, "s": "text", "null": null, "b": true})");
    // Numbers print without trailing zeros, and true prints as "1". Both a null value and a
    // missing key give an empty string.
    EXPECT_EQ(stringValue(dictionary, "n"), "5");
    EXPECT_EQ(stringValue(dictionary, "d"), "2.5");
    EXPECT_EQ(stringValue(dictionary, "s"), "text");
    EXPECT_EQ(stringValue(dictionary, "null"), "");
    EXPECT_EQ(stringValue(dictionary, "missing"), "");
    EXPECT_EQ(stringValue(dictionary, "b"), "1");
}

TEST(LocalizedText, FollowsTheLaunchLanguageElseTheDevices) {
    struct Case {
        std::optional<std::string> launchLanguage;
        std::string device, cancel;
        bool rightToLeft;
    };
    // The launch language is matched without regard to case or region and takes precedence over
    // the device locale. Without a launch language, the device locale decides.
    for (const auto& c : std::vector<Case>{{std::nullopt, "ar_EG", "إلغاء", true},
                                           {std::nullopt, "en_US", "Cancel", false},
                                           {"ar-eg", "en_US", "إلغاء", true},
                                           {"AR-EG", "en_US", "إلغاء", true},
                                           {"EN", "ar_EG", "Cancel", false},
                                           {"en-gb", "ar_EG", "Cancel", false},
                                           {"fr", "ar_EG", "Cancel", false}}) {  // no French table: Base
        SCOPED_TRACE(c.launchLanguage.value_or("(none)") + " on " + c.device);
        RazuzSDKConfigurationManager::shared().appLanguage = c.launchLanguage;
        foundation::Locale::setCurrent(c.device);
        EXPECT_EQ(Localized::string("Cancel"), c.cancel);
        EXPECT_EQ(Localized::isRightToLeft(), c.rightToLeft);
    }
    RazuzSDKConfigurationManager::shared().appLanguage.reset();
    foundation::Locale::setCurrent("");
    // None of these lookups should have recorded a missing text.
    EXPECT_TRUE(foundation::MissingTexts::take().empty());
}

TEST(LocalizedText, AMissingKeyShowsAsItselfAndIsRecordedOncePerLanguage) {
    // Takes whatever earlier tests left in the record, so the later comparison sees only this
    // test's entries.
    foundation::MissingTexts::take();
    console::Capture console;
    RazuzSDKConfigurationManager::shared().appLanguage = "ar-eg";
    EXPECT_EQ(Localized::string("no_such_key_anywhere"), "no_such_key_anywhere");
    EXPECT_EQ(Localized::string("no_such_key_anywhere"), "no_such_key_anywhere");
    RazuzSDKConfigurationManager::shared().appLanguage = "EN";
    EXPECT_EQ(Localized::string("no_such_key_anywhere"), "no_such_key_anywhere");
    RazuzSDKConfigurationManager::shared().appLanguage.reset();
    // The two Arabic lookups produce a single record. The language is recorded as its bare code
    // ("ar"), not as the launch value "ar-eg". take() also empties the record, as the next check
    // shows.
    EXPECT_EQ(foundation::MissingTexts::take(),
              (std::vector<foundation::MissingText>{{"no_such_key_anywhere", "ar"}, {"no_such_key_anywhere", "en"}}));
    EXPECT_TRUE(foundation::MissingTexts::recorded().empty());
#ifndef NDEBUG
    // The console line is checked only in debug builds.
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"Missing text for key \"no_such_key_anywhere\" (ar)",
                                                         "Missing text for key \"no_such_key_anywhere\" (en)"}));
#endif
}

TEST(LocalizedText, ATemplateEntryTakesItsArgumentsWhereItsLanguagePutsThem) {
    RazuzSDKConfigurationManager::shared().appLanguage = "ar-eg";
    EXPECT_EQ(Localized::withName("thank_you_for_choosing_us", "زارفي"), "شكرًا لاختيارك زارفي");
    EXPECT_EQ(Localized::counted("you_have", "150.0", {"15.0", "EGP"}), "لديك 150.0 نقطة بقيمة 15.0 EGP");
    // A count of 1 picks the Arabic singular form, which leaves the number out.
    EXPECT_EQ(Localized::counted("you_have", "1", {"0.10", "EGP"}), "لديك نقطة واحدة بقيمة 0.10 EGP");
    // A plain entry, one that is not a template, gives no value.
    EXPECT_FALSE(Localized::filledIfTemplate("points", {"1"}));  // a plain word: the caller joins it
    RazuzSDKConfigurationManager::shared().appLanguage = "EN";
    // Passing true puts the name before the English text.
    EXPECT_EQ(Localized::withName("order_number", "Razuz", true), "Razuz order number");
    // "%%" comes out as a literal percent sign.
    EXPECT_EQ(Localized::format("%@%% OFF", {"15.0"}), "15.0% OFF");
    EXPECT_EQ(Localized::counted("you_have", "1", {"0.10", "EGP"}), "You have 1 point, worth 0.10 EGP");
    // In English a decimal count such as 1.5 takes the plural "points".
    EXPECT_EQ(Localized::counted("you_have", "1.5", {"0.15", "EGP"}), "You have 1.5 points, worth 0.15 EGP");
    EXPECT_EQ(Localized::counted("order_number", "2"), "2 order number");  // an entry without forms is taken whole
    RazuzSDKConfigurationManager::shared().appLanguage.reset();
}

}  // namespace
}  // namespace zidedova

namespace zidedova {
namespace {

TEST(UnexpectedRowModel, StopsDebugBuildsAndPrintsOneLineOtherwise) {
    console::Capture capture;
    // In debug builds the call must end the process with this message. In release builds it
    // returns, and the next check reads its one console line.
    EXPECT_DEBUG_DEATH(reportUnexpectedViewModelType("QRCodeCellViewModel"), "Unexpected view model type");
#ifdef NDEBUG
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Unexpected view model type: QRCodeCellViewModel"});
#endif
}

}  // namespace
}  // namespace zidedova
