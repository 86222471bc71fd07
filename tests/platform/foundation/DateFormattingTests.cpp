/*
 * Tests formatDate and parseDate against one fixed instant, across patterns, locales and time
 * zones, and checks that empty locale or zone arguments fall back to the process-wide Locale and
 * TimeZone settings. The fixture resets both settings after every test, so a test that sets the
 * Arabic locale or the Cairo zone cannot leak into the next one. dateFromMilliseconds is tried at
 * the epoch, just before it, and at NaN and out-of-range inputs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "zidedova/platform/foundation/DateFormatting.h"
#include "zidedova/platform/foundation/Locale.h"

using namespace zidedova::foundation;

namespace {

// 2024-03-03 12:05:09.120 UTC (14:05:09.120 in Cairo, UTC+2 then).
const Date kInstant = dateFromMilliseconds(1709467509120.0);

// Every test here uses this fixture, so any change to the device's locale or zone is undone when
// the test ends.
class DeviceSettings : public ::testing::Test {
protected:
    // Empty identifiers restore the device's own settings, which the last steps of
    // EmptyIdentifiersUseTheDevicesLocaleAndTimeZone rely on.
    void TearDown() override {
        Locale::setCurrent("");
        TimeZone::setCurrent("");
    }
};

}  // namespace

TEST_F(DeviceSettings, FormatsWithPatternLocaleAndTimeZone) {
    struct Case {
        const char* pattern;
        const char* locale;
        const char* zone;
        const char* expected;
    };
    // Tokyo at UTC+9 turns 12:05 UTC into 21:05, and the a marker still prints PM beside a 24-hour
    // HH. Kiritimati at UTC+14 carries the instant past midnight into Monday 4 March.
    const std::vector<Case> cases = {
        {"dd MMM yyyy, hh:mm a", "en_US", "Africa/Cairo", "03 Mar 2024, 02:05 PM"},
        {"yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", "en_US_POSIX", "UTC", "2024-03-03T12:05:09.120Z"},
        {"dd MM yyyy HH:mm a", "en_US", "Asia/Tokyo", "03 03 2024 21:05 PM"},
        {"EEEE d MMMM", "en_US", "Pacific/Kiritimati", "Monday 4 March"},
        {"dd/MM/yyyy", "en_US", "UTC", "03/03/2024"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDate(kInstant, c.pattern, c.locale, c.zone), c.expected) << c.pattern;
    }
    // An empty pattern gives an empty string, not some default format.
    EXPECT_EQ(formatDate(kInstant, "", "en_US", "UTC"), "");
}

TEST_F(DeviceSettings, MillisecondsKeepTheirFractionFromTheEpoch) {
    EXPECT_EQ(formatDate(dateFromMilliseconds(0), "dd/MM/yyyy", "en_US", "UTC"), "01/01/1970");
    EXPECT_EQ(formatDate(dateFromMilliseconds(1500), "HH:mm:ss.SSS", "en_US", "UTC"), "00:00:01.500");
    // Minus one millisecond rounds toward the earlier second, so it shows .999 of the day before
    // rather than truncating toward zero.
    EXPECT_EQ(formatDate(dateFromMilliseconds(-1), "yyyy-MM-dd HH:mm:ss.SSS", "en_US", "UTC"),
              "1969-12-31 23:59:59.999");
    // Times from a body that no date can hold stay at the ends of the range.
    EXPECT_GT(dateFromMilliseconds(1e300), dateFromMilliseconds(9e12));
    EXPECT_LT(dateFromMilliseconds(-1e300), dateFromMilliseconds(-9e12));
    // NaN maps to the epoch itself.
    EXPECT_EQ(dateFromMilliseconds(std::nan("")), dateFromMilliseconds(0));
}

TEST_F(DeviceSettings, EmptyIdentifiersUseTheDevicesLocaleAndTimeZone) {
    Locale::setCurrent("ar_EG");
    TimeZone::setCurrent("Africa/Cairo");
    EXPECT_EQ(Locale::current(), "ar_EG");
    EXPECT_EQ(TimeZone::current(), "Africa/Cairo");
    // The device's Arabic locale brings Arabic-Indic digits; an explicit en_US keeps Latin ones.
    EXPECT_EQ(formatDate(kInstant, "dd/MM/yyyy"), "٠٣/٠٣/٢٠٢٤");
    // The locale is given but the zone is not, so the device's Cairo zone applies: 12:05 UTC
    // prints as 14:05.
    EXPECT_EQ(formatDate(kInstant, "dd MM yyyy HH:mm a", "en_US"), "03 03 2024 14:05 PM");

    // Changing only the zone moves the same instant back to 12:05.
    TimeZone::setCurrent("UTC");
    EXPECT_EQ(formatDate(kInstant, "HH:mm", "en_US"), "12:05");
    Locale::setCurrent("");
    TimeZone::setCurrent("");
    // After the reset, current() reports the platform's real settings, which must not be empty.
    EXPECT_FALSE(Locale::current().empty());
    EXPECT_FALSE(TimeZone::current().empty());
}

TEST_F(DeviceSettings, ParsesWholeTextsOnly) {
    auto parsed = parseDate("2024-03-03T12:05:09.120Z", "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", "en_US_POSIX", "UTC");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, kInstant);

    auto local = parseDate("03 Mar 2024, 02:05 PM", "dd MMM yyyy, hh:mm a", "en_US", "Africa/Cairo");
    ASSERT_TRUE(local.has_value());
    // The Cairo wall time 02:05 PM converts back to 12:05 UTC.
    EXPECT_EQ(formatDate(*local, "yyyy-MM-dd HH:mm", "en_US", "UTC"), "2024-03-03 12:05");

    // A text that is too short, one with trailing words, one with an out-of-range month and day,
    // and an empty one must each give no value, not a partial or adjusted date.
    for (const char* bad : {"2024-03-03", "2024-03-03T12:05:09.120Z trailing", "2024-13-45T12:05:09.120Z", ""}) {
        EXPECT_FALSE(parseDate(bad, "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", "en_US_POSIX", "UTC").has_value()) << bad;
    }
}
